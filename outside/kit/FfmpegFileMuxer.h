// A sink filter that multiplexes the streams of its input pins into one file
// with a libavformat muxer (IFileSinkFilter2 gives the name). Each connected
// input becomes a stream of the file, in pin order. It counts as a renderer:
// EC_COMPLETE comes once every connected input has reached its end. Its
// IMediaSeeking answers with the source's positions upstream of the first
// connected input.
//
// The file lives as name + ".part" while it is written. A run that ends with
// the end of its streams keeps it open, so that the next run (the next
// segment of the same output) continues it after the time written so far;
// CompleteFile, a new file name, leaving the graph or going away completes it
// and gives it its name. A run stopped before the end of its streams, a write
// that failed, or Abort deletes the output: the part written and the split
// parts before it.
//
// With a split size, a new part begins at the first key frame of the split
// stream (the first video stream, else the first stream) once the packets of
// the part hold that many bytes; part n > 1 is named by SplitPartName, its times start at 0.
#pragma once

#include "DShowSeekingPassThrough.h"
#include "FileSinkFilter.h"
#include "MuxInputStream.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

extern "C" {
struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;
}

// "clip.avi", 3 -> "clip(3).avi"; a name without extension gets "(3)" at its end.
std::wstring SplitPartName(const std::wstring& path, int part);

class CFfmpegFileMuxer : public CFileSinkFilter, public IFileSinkFilter2
{
public:
    CFfmpegFileMuxer(LPCWSTR name, IUnknown* outer, REFCLSID clsid, std::initializer_list<LPCWSTR> pinNames);
    ~CFfmpegFileMuxer() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSinkFilter2: a new name also ends an abort.
    HRESULT STDMETHODCALLTYPE SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override
    {
        return GetOutputName(fileName, type);
    }
    // The mode is kept; files are always written anew, as with AM_FILE_OVERWRITE.
    HRESULT STDMETHODCALLTYPE SetMode(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetMode(DWORD* flags) override;

protected:
    // The stream of a connected input, made as the output begins.
    virtual HRESULT CreateStream(int pin, const AM_MEDIA_TYPE& type, std::unique_ptr<CMuxInputStream>& stream) = 0;
    // The libavformat muxer of the next output.
    virtual const char* MuxerName() = 0;
    // Before the header of each part: tags, chapters, muxer options.
    virtual HRESULT PrepareFile(AVFormatContext&, AVDictionary**) { return S_OK; }
    // Before the trailer of each part, with the time the part spans.
    virtual void FinishPart(AVFormatContext&, REFERENCE_TIME) {}

    // From any thread: the output is deleted, the samples still coming are
    // refused and no output begins until the next SetFileName.
    void Abort();
    // The bytes of the output so far, all parts.
    LONGLONG BytesWritten() const;
    // The parts of the output so far (0 before it begins).
    LONG PartCount() const { return m_partCount; }
    // The samples input pin `pin` delivered into the output.
    LONGLONG SamplesWritten(int pin) const;
    void SetSplitSize(LONGLONG bytes) { m_splitSize = bytes; }
    LONGLONG SplitSize() const { return m_splitSize; }

private:
    struct Stream;
    struct PinRun
    {
        bool ended = false;  // under the filter lock
        std::atomic<LONGLONG> samples{0};
    };

    HRESULT BeginOrContinueOutput() override;
    HRESULT CompleteOutputLocked() override;
    void AbandonOutputLocked() override;
    bool RunEnded() override;
    void Running() override;
    HRESULT ReceiveSample(int pin, IMediaSample* sample) override;
    void InputEnded(int pin) override;

    bool AllEndedLocked();
    void NotifyCompleteIfEnded();
    // Under both locks.
    HRESULT BeginOrContinueStreams();
    HRESULT OpenPart();
    HRESULT ClosePart();
    // Writes the queued packets in time order while every stream that has
    // not ended has one (all: every packet).
    HRESULT WriteQueued(bool all);
    HRESULT WritePacket(Stream& stream, PacketPtr packet);
    void StreamEnded(int pin);
    void FreeFormat();
    // Streaming threads.
    void Fail(HRESULT hr);
    static int WriteCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);

    std::vector<PinRun> m_pinRuns;
    std::unique_ptr<CFilterSeekingPassThrough> m_seeking;
    DWORD m_mode = AM_FILE_OVERWRITE;
    std::atomic<LONGLONG> m_splitSize{0};
    std::atomic<bool> m_aborted{false};

    // Under the stream lock.
    std::vector<std::unique_ptr<Stream>> m_streams;
    std::vector<CMediaType> m_outputTypes;  // per pin; empty majortype when not in the output
    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    LONGLONG m_position = 0;
    LONGLONG m_partPayload = 0;  // bytes of the packets written into the part
    std::vector<std::wstring> m_committedParts;
    std::atomic<LONG> m_partCount{0};
    std::atomic<LONGLONG> m_committedBytes{0};  // of the parts before the current one
    REFERENCE_TIME m_runOffset = 0;             // added to the times of this run
    REFERENCE_TIME m_partOffset = 0;            // taken from the times of this part
    REFERENCE_TIME m_outputEnd = 0;             // the end of the latest sample, output time

    // Under the filter lock.
    bool m_completeSent = false;
};
