// The stand-in demultiplexers and sources: a filter whose output pins offer
// the typed streams that it found in a file, each pin telling the stream's
// duration and seeking through IMediaSeeking. While the filter is active a
// thread reads the container with FFmpeg and queues the packets of the
// streams that a pin names to that pin when it is connected, which delivers
// them on a thread of its own; the other connected pins get only the segment
// and, at once, the end of the stream.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"
#include "DShowPullPin.h"
#include "FFmpegDemux.h"
#include "IDvdSourceControl.h"
#include "PacketQueue.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct StandInStream
{
    std::wstring name;
    CMediaType type;
    LONGLONG duration = 0;  // 100-ns units, 0 when unknown
    int demuxId = -1;       // the FFmpegDemux stream the pin delivers; -1 for none
    // A disc stream's description, which the pin gives through IDvdSourceControl.
    std::optional<DvdSourceAudioStreamInfo> audioInfo;
    std::optional<DvdSourceSubpictureInfo> subpictureInfo;
};

class CStandInSplitter;

class CStreamOutputPin : public CBaseOutputPin, public IMediaSeeking, public IDvdSourceControl
{
public:
    CStreamOutputPin(CStandInSplitter* splitter, CCritSec& lock, const StandInStream& stream);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetMediaType(int position, CMediaType& type) override;

    // IMediaSeeking in media time; the positions are the filter's.
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE QueryPreferredFormat(GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) override;
    HRESULT STDMETHODCALLTYPE IsUsingTimeFormat(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;
    HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG* stop) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* current) override;
    HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                const GUID* sourceFormat) override;
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                           DWORD stopFlags) override;
    HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* current, LONGLONG* stop) override;
    HRESULT STDMETHODCALLTYPE GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    HRESULT STDMETHODCALLTYPE SetRate(double rate) override;
    HRESULT STDMETHODCALLTYPE GetRate(double* rate) override;
    HRESULT STDMETHODCALLTYPE GetPreroll(LONGLONG* preroll) override;

    // IDvdSourceControl, on the pins of described disc streams.
    HRESULT STDMETHODCALLTYPE Unused3() override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(DvdSourceAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(DvdSourceSubpictureInfo* info) override;

    int DemuxId() const { return m_demuxId; }
    // Takes over the stream of the same type: its duration and demultiplexer stream.
    void Update(const StandInStream& stream);

protected:
    HRESULT QueryPinInterface(REFIID riid, void** ppv) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    CStandInSplitter* m_splitter;
    CMediaType m_type;
    LONGLONG m_duration;
    int m_demuxId;
    std::optional<DvdSourceAudioStreamInfo> m_audioInfo;
    std::optional<DvdSourceSubpictureInfo> m_subpictureInfo;
};

class CStandInSplitter : public CBaseFilter
{
public:
    CStandInSplitter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);
    ~CStandInSplitter() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    // Pausing from stopped starts the delivery; stopping ends it.
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;

    // The positions that every output pin's IMediaSeeking shares. A change
    // while the filter is active flushes downstream and delivers anew.
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags);
    void GetPositions(LONGLONG* current, LONGLONG* stop);
    bool CanSeek();

protected:
    // The input pin of a demultiplexer; null for a source.
    virtual CBasePin* InputPin() { return nullptr; }
    // Replaces the output pins and the demultiplexer (null when no stream
    // is delivered); pins handed out before stay alive with the filter. When
    // the new streams have the old pins' types, the pins stay and take them over.
    void SetStreams(const std::vector<StandInStream>& streams, std::unique_ptr<FFmpegDemux> demux);
    // Refuses streams to deliver without a demultiplexer to read them.
    static HRESULT CheckDemux(const std::vector<StandInStream>& streams, const FFmpegDemux* demux);
    // Ends the delivery; the filter lock is held.
    void StopDelivery();
    // Ends the delivery and closes the demultiplexer; the pins stay.
    void CloseDemux();

    CCritSec m_filterLock;

private:
    void StartDelivery();
    // Reads the packets into the queues, the pins' in the same order.
    void DeliveryThread(std::vector<CStreamOutputPin*> pins, std::vector<CPacketQueue*> queues, LONGLONG start,
                        LONGLONG stop);

    std::vector<std::unique_ptr<CStreamOutputPin>> m_outputs;
    std::vector<std::unique_ptr<CStreamOutputPin>> m_retired;
    std::unique_ptr<FFmpegDemux> m_demux;
    std::thread m_delivery;
    std::vector<std::unique_ptr<CPacketQueue>> m_queues;
    std::atomic<bool> m_stopDelivery{false};
    CCritSec m_positionLock;             // the segment's bounds, written under both locks
    LONGLONG m_start = 0;                // the segment, 100-ns units from the start
    LONGLONG m_stop = -1;                // -1: to the end
    std::atomic<LONGLONG> m_current{0};  // the position delivered last
};

// A demultiplexer behind a file reader: it reads the stream through the
// reader when its input connects, offers the streams found and delivers
// them with the libavformat demultiplexer of its container format.
class CStandInDemuxer : public CStandInSplitter
{
public:
    CStandInDemuxer(LPCWSTR name, IUnknown* outer, REFCLSID clsid, const char* format);
    ~CStandInDemuxer() override;

protected:
    // The streams of the bytes the reader gives, with the demultiplexer that
    // opened them (null when it could not); a failure refuses the connection.
    virtual HRESULT ParseStreams(IAsyncReader* reader, const FFmpegDemux* demux,
                                 std::vector<StandInStream>& streams) = 0;
    // The libavformat demultiplexer of the reader's bytes; by default the filter's.
    virtual const char* FormatOf(IAsyncReader* reader);
    CBasePin* InputPin() override;

private:
    class ReaderPin;
    const char* m_format;
    std::unique_ptr<ReaderPin> m_input;
};

// A source that loads a file or folder through IFileSourceFilter.
class CStandInFileSource : public CStandInSplitter, public IFileSourceFilter
{
public:
    CStandInFileSource(LPCWSTR name, IUnknown* outer, REFCLSID clsid);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE* type) override;

protected:
    // Reads what the path holds and opens the demultiplexer of the streams
    // to deliver; a failure leaves the filter unloaded.
    virtual HRESULT LoadStreams(LPCWSTR path, std::vector<StandInStream>& streams,
                                std::unique_ptr<FFmpegDemux>& demux) = 0;

private:
    std::wstring m_path;
};
