// Writers and sources for the batch encoder's own tests: they build nothing,
// log the calls they get, answer as a script says and, when a segment
// starts, post the script's graph events for it.
#pragma once

#include "BEBatchEncoder.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace betest {

struct Script
{
    std::mutex lock;
    std::vector<std::string> calls;
    // Graph events for the segment starts, in order; none left: EC_COMPLETE.
    std::deque<std::vector<long>> segmentEvents;
    // BuildPass's answers, in order; none left: S_OK.
    std::deque<HRESULT> buildPassResults;
    // The source's SetSegment answers, in order; none left: S_OK.
    std::deque<HRESULT> segmentResults;
    HRESULT openResult = S_OK;
    // AddStream's answer for audio streams.
    HRESULT audioStreamResult = S_OK;
    LONGLONG position = 0;
    LONGLONG bytesWritten = -1;
    int aborts = 0;

    void Log(const std::string& call);
    std::vector<std::string> Calls();
    int Count(const std::string& call);
};

class FakeWriter : public CDSLibBEBaseWriter
{
public:
    FakeWriter(CDSLibGraph* graph, Script& script, long container);

    HRESULT AddStream(CPSDOM* stream) override;
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override;
    HRESULT SetOutputFile(LPCSTR path, long mode) override;
    HRESULT GetOutputFile(std::string* path) override;
    LONGLONG GetBytesWritten() override;
    HRESULT GetPositions(LONGLONG* current, LONGLONG* duration) override;
    HRESULT Finish() override;
    HRESULT Validate() override { return S_OK; }
    HRESULT OnSegmentStart(CDSLibBEJobEntry* job, long sourceIndex, long segmentIndex, long flag) override;
    HRESULT Abort() override;

private:
    Script& m_script;
    std::string m_path;
};

class FakeSource : public CDSLibBEBaseSource
{
public:
    FakeSource(CDSLibGraph* graph, Script& script);
    ~FakeSource() override;

    HRESULT Open(const char* path, const BEStreamSelectionList& selection, long track) override;
    HRESULT SetPass(long pass) override;
    HRESULT SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT Connect() override;

private:
    Script& m_script;
};

class FakeParts : public BEPartsFactory
{
public:
    explicit FakeParts(Script& script) : m_script(script) {}
    std::unique_ptr<CDSLibBEBaseWriter> CreateWriter(BEContainerFormat container, CDSLibGraph* graph) override;
    std::unique_ptr<CDSLibBEBaseSource> CreateSource(bool dvdVideo, CDSLibGraph* graph) override;

private:
    Script& m_script;
};

// A job of one source "C:\\clips\\in.avi" into destination with a video
// stream; a span of 0 or less leaves the segment for the encoder to measure.
CDSLibBEJobEntry MakeJob(long container, LPCSTR destination, LONGLONG span, bool twoPass = false,
                         bool withAudio = false);

}  // namespace betest
