// Engines for the preview player's tests: a timeline of file segments that
// moves only when a test moves it, a disc with titles and audio streams,
// and renderers that record what they are told.
#pragma once

#include "DSGPlayerTypes.h"

#include "DSGPlayerEngines.h"

#include <map>
#include <string>
#include <vector>

const LONGLONG SECOND = 10000000;

// The interfaces' IUnknown, answered by a test object that no count governs.
#define FAKE_UNKNOWN                                                                                                   \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override                                              \
    {                                                                                                                  \
        if (ppv != nullptr)                                                                                            \
            *ppv = nullptr;                                                                                            \
        return E_NOINTERFACE;                                                                                          \
    }                                                                                                                  \
    ULONG STDMETHODCALLTYPE AddRef() override                                                                          \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    ULONG STDMETHODCALLTYPE Release() override                                                                         \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

class FakeAudioRenderer : public IDSLibBaseAudioRenderer
{
public:
    FAKE_UNKNOWN
    HRESULT STDMETHODCALLTYPE GetVolume(LONG* value) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG value) override;
    HRESULT STDMETHODCALLTYPE GetBalance(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBalance(LONG) override { return E_NOTIMPL; }

    LONG volume = -500;
    // What GetVolume answers (the renderer of a file without sound fails).
    HRESULT getResult = S_OK;
    std::vector<LONG> volumesSet;
    // Also gets each volume set, and outlives the renderer.
    std::vector<LONG>* journal = nullptr;
};

class FakeVideoRenderer : public IDSLibBaseVideoRenderer
{
public:
    FAKE_UNKNOWN
    HRESULT STDMETHODCALLTYPE GetRendererClassId(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                LONG height) override;
    HRESULT STDMETHODCALLTYPE SetFullScreen(BOOL on, HWND drain) override;
    HRESULT STDMETHODCALLTYPE GetFullScreen(BOOL* on) override;
    HRESULT STDMETHODCALLTYPE GetVideoWindow(HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentImage(LONG* size, LONG* buffer) override;

    struct Window
    {
        HWND owner;
        LONG left, top, width, height;
    };
    std::vector<Window> windows;
    BOOL fullScreen = FALSE;
    HWND drain = nullptr;
    std::vector<BOOL> fullScreenCalls;
    // The packed DIB that GetCurrentImage answers.
    std::vector<BYTE> image;
    // As Wine's renderers: no size without a buffer, and the buffer's size taken on trust.
    bool tellsNoSize = false;
    int imageCalls = 0;
};

// The file engine's controls and segment list over a timeline that moves
// only when the test sets its position.
class FakeTimeline : public IDSLibBaseControls, public IDSLibSegmentsContols
{
public:
    FAKE_UNKNOWN
    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE StopWhenReady() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE StopAndNotify(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE GetState(OAFilterState* state) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* value) override;
    HRESULT STDMETHODCALLTYPE SetPosition(LONGLONG value) override;
    HRESULT STDMETHODCALLTYPE SetStopPosition(LONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND, LONG, LONG_PTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitForCompletion(LONG*, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStopFlag() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRate(double) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRate(double*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveClock() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* value) override;

    HRESULT STDMETHODCALLTYPE AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                         const LONGLONG* fileDuration) override;
    HRESULT STDMETHODCALLTYPE Clear() override;
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file) override;
    HRESULT STDMETHODCALLTYPE GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                  DSLibAudioStreamInfo* audio) override;
    HRESULT STDMETHODCALLTYPE GetTotalDuration(LONGLONG* value) override;
    HRESULT STDMETHODCALLTYPE GetCurrentSegment(int* segment) override;
    HRESULT STDMETHODCALLTYPE SetCallback(DSLibSegmentCallback, LONG_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(int* segment, LONGLONG* inFile, LONGLONG* inSegment) override;

    struct Segment
    {
        std::wstring file;
        LONGLONG begin, end;
    };
    std::vector<Segment> segments;
    // Every file lasts 10 s and has a 4:3 picture at 25 frames per second unless listed here.
    std::map<std::wstring, LONGLONG> fileDurations;
    std::map<std::wstring, DSLibVideoStreamInfo> fileVideo;
    // Adding this file fails.
    std::wstring unreadable = L"missing.avi";
    LONGLONG position = 0;
    // 0 stopped, 1 paused, 2 running.
    int state = 0;
    std::vector<std::string> calls;
};

class FakeFileEngine : public DSGFileEngine
{
public:
    FakeFileEngine(HWND videoWindow, const Gdiplus::Rect& picture, bool* deleted);
    ~FakeFileEngine() override;

    IDSLibBaseControls* Controls() const override { return const_cast<FakeTimeline*>(&timeline); }
    IDSLibSegmentsContols* Segments() const override { return const_cast<FakeTimeline*>(&timeline); }
    IDSLibBaseAudioRenderer* AudioRenderer() const override;
    IDSLibBaseVideoRenderer* VideoRenderer() const override;
    HRESULT LoadSegmentInfo(int index) override;
    const DSLibVideoStreamInfo& VideoInfo() const override { return info; }

    FakeTimeline timeline;
    FakeAudioRenderer audio;
    FakeVideoRenderer video;
    bool hasAudio = true;
    bool hasVideo = true;
    DSLibVideoStreamInfo info = {};
    std::vector<int> loadedSegments;
    HWND createdWith;
    Gdiplus::Rect createdPicture;

private:
    bool* m_deleted;
};

class FakeNavigation : public IDvdPlusControls2
{
public:
    FAKE_UNKNOWN
    HRESULT STDMETHODCALLTYPE GetSelectedTitle(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SelectTitle(LONG title) override;
    HRESULT STDMETHODCALLTYPE SelectChapter(LONG title, LONG chapter) override;
    HRESULT STDMETHODCALLTYPE Reserved6(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved10(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved11(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Apply() override;

    std::vector<std::string> calls;
};

class FakeStreamSelector : public ISourceStreamSelector
{
public:
    FAKE_UNKNOWN
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(int index, bool* enabled, DvdSourceAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStream(int index) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStreamById(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamCount(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(int, bool*, DvdSourceSubpictureInfo*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SelectSubpictureStream(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SelectSubpictureStreamById(int streamId) override;

    std::vector<int> audioIds = {0x80, 0x81, 0x82};
    // The answer to a switch (the source refuses while it cannot switch).
    HRESULT selectResult = S_OK;
    std::vector<int> audioSelected;
    std::vector<int> subpicturesSelected;
};

class FakeDiscEngine : public DSGDiscEngine
{
public:
    explicit FakeDiscEngine(bool* deleted);
    ~FakeDiscEngine() override;

    HRESULT Open(LPCWSTR path) override;
    HRESULT ConnectRenderers(HWND videoWindow, POINT origin, SIZE size) override;
    HRESULT LoadVideoInfo() override;
    HRESULT Play() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT SetPosition(LONGLONG value) override;
    HRESULT GetPosition(LONGLONG* current, LONGLONG* length) override;
    IDvdPlusControls2* Navigation() override { return &navigation; }
    ISourceStreamSelector* StreamSelector() override { return &selector; }
    IDSLibBaseAudioRenderer* AudioRenderer() const override;
    IDSLibBaseVideoRenderer* VideoRenderer() const override;
    const DSLibVideoStreamInfo& VideoInfo() const override { return info; }

    FakeNavigation navigation;
    FakeStreamSelector selector;
    FakeAudioRenderer audio;
    FakeVideoRenderer video;
    bool connected = false;
    HRESULT openResult = S_OK;
    // The record LoadVideoInfo reads; an audio CD has none (its read fails).
    DSLibVideoStreamInfo disc = {};
    DSLibVideoStreamInfo info = {};
    LONGLONG length = 60 * SECOND;
    LONGLONG position = 0;
    // What a seek answers (a graph that cannot seek refuses).
    HRESULT seekResult = S_OK;
    std::vector<std::string> calls;

private:
    bool* m_deleted;
};

// A video record of that picture and rate.
DSLibVideoStreamInfo FakeVideoInfo(LONG width, LONG height, double frameRate, DWORD aspectX = 0, DWORD aspectY = 0);
// A packed DIB of that size and depth, each row filled with its own grey,
// from dark at the bottom to light at the top.
std::vector<BYTE> FakeImage(LONG width, LONG height, WORD bitCount);
// The same ramp as a YUV picture of the FOURCC (YV12, I420, YUY2 or UYVY; rows top-down).
std::vector<BYTE> FakeYuvImage(LONG width, LONG height, const char* fourcc);
