// An encoding job for the tests of the job base: the audio file source reads
// the file, and a writer that connects the source's output to a sink filter
// that the test gives (a gated sink that holds the stream until the test
// opens it, or one of Wine's renderers).
#pragma once

#include "DSLibAudioFileSource.h"
#include "DSLibBaseEncoder.h"
#include "DSLibBaseWriter.h"
#include "GatedSink.h"

#include <mutex>
#include <string>
#include <vector>

// The order in which things happened, across threads.
class EventTrail
{
public:
    void Add(const std::string& event);
    std::vector<std::string> Events();
    size_t Count(const std::string& event);

private:
    std::mutex m_lock;
    std::vector<std::string> m_events;
};

// A writer whose counters and positions are fixed figures, and whose output
// file is the path it was given.
class CTestWriter : public CDSLibBaseWriter
{
public:
    enum : LONGLONG { kCounterA = 7, kCounterB = 5, kFirstPosition = 3, kSecondPosition = 4 };

    CTestWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, CDSLibAudioFileSource* source,
                IBaseFilter* sink, EventTrail* trail);
    ~CTestWriter() override;

    // Connects the source's output to the sink, once; refuses a path that
    // begins with "reject".
    HRESULT SetOutputFile(LPCWSTR path, int flag) override;
    HRESULT GetOutputFile(LPWSTR* text, AM_MEDIA_TYPE* type) override;
    LONGLONG GetCounterA() override { return kCounterA; }
    LONGLONG GetCounterB() override { return kCounterB; }
    HRESULT GetPositions(LONGLONG* first, LONGLONG* second) override;
    HRESULT OnRunEnd() override;

private:
    CDSLibAudioFileSource* m_source;
    ComPtr<IBaseFilter> m_sink;
    EventTrail* m_trail;
};

class CTestEncoder : public CDSLibBaseEncoder
{
public:
    // The sink goes to the writer; the trail records the run's end and the
    // writer's destruction.
    CTestEncoder(IBaseFilter* sink, EventTrail* trail, DSLibEncodeStatus* status = nullptr,
                 DSLibEncodeResult* result = nullptr);

    // Kind 0: the audio file source.
    HRESULT CreateSource(LONG kind) override;
    // Kind 6: the test writer over the current source.
    HRESULT CreateWriter(LONG kind) override;
    HRESULT SetSourceFile(LPCWSTR path, int flag) override;
    // As the audio jobs start: the base's start, then the poster (S_FALSE
    // when it cannot start).
    HRESULT Start() override;

    using CDSLibBaseEncoder::SetModeFlag;
    using CDSLibBaseEncoder::StartProgress;

private:
    ComPtr<IBaseFilter> m_sink;
    EventTrail* m_trail;
};
