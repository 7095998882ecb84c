// The ordered segments (time spans of media files) that the batch player
// plays as one timeline: files added without a length are measured, positions
// map between the timeline and a file's own time, the segments of the file
// now open are marked, and the caller is called back when playback enters a
// segment. The stream information of every measured file is cached.
#pragma once

#include "DSLibBaseControls.h"
#include "DSLibBaseObject.h"
#include "DSLibStreamInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// {656A7F68-C1F6-41D1-AC1E-33B4524257FD}
inline constexpr IID IID_IDSLibSegmentsContols = {
    0x656A7F68, 0xC1F6, 0x41D1, {0xAC, 0x1E, 0x33, 0xB4, 0x52, 0x42, 0x57, 0xFD}};

// Called when playback enters a segment: (segment index, user value).
using DSLibSegmentCallback = LONG(CALLBACK*)(int segment, LONG_PTR user);

struct IDSLibSegmentsContols : public IUnknown
{
    // Times in 100 ns units; a null begin or end means the file's start or
    // end, a null or too small file duration has the file measured.
    virtual HRESULT STDMETHODCALLTYPE AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                                 const LONGLONG* fileDuration) = 0;
    // E_FAIL while playing or paused.
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    // E_FAIL for an empty list (the count 0 is written).
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0;
    // The name is a CoTaskMemAlloc copy for the caller, null for a name under two characters.
    virtual HRESULT STDMETHODCALLTYPE GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                          DSLibAudioStreamInfo* audio) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTotalDuration(LONGLONG* duration) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentSegment(int* segment) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCallback(DSLibSegmentCallback callback, LONG_PTR user) = 0;
    // S_FALSE when the player cannot tell its position.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPosition(int* segment, LONGLONG* filePosition,
                                                         LONGLONG* segmentPosition) = 0;
};

struct DSLibSegment
{
    LONGLONG begin = -1;
    LONGLONG end = -1;
    LONGLONG fileDuration = -1;
    LONGLONG duration = -1;
    wchar_t fileName[MAX_PATH] = {};
    bool fileOpen = false;
};

class CDSLibSegmentsControl : public CDSLibBaseObject, public IDSLibSegmentsContols
{
public:
    // The controls are the player's: not referenced, they must outlive the control.
    explicit CDSLibSegmentsControl(IDSLibBaseControls* controls);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                         const LONGLONG* fileDuration) override;
    HRESULT STDMETHODCALLTYPE Clear() override;
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file) override;
    HRESULT STDMETHODCALLTYPE GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                  DSLibAudioStreamInfo* audio) override;
    HRESULT STDMETHODCALLTYPE GetTotalDuration(LONGLONG* duration) override;
    HRESULT STDMETHODCALLTYPE GetCurrentSegment(int* segment) override;
    HRESULT STDMETHODCALLTYPE SetCallback(DSLibSegmentCallback callback, LONG_PTR user) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(int* segment, LONGLONG* filePosition,
                                                 LONGLONG* segmentPosition) override;

    // What the batch player uses besides the interface.
    virtual void SetPlayState(int state);
    virtual HRESULT SetCurrentSegment(int index);
    virtual int GetCurrentSegmentIndex();
    virtual LPCWSTR GetSegmentFileName(int index);
    // -2 outside the list; these two read without the lock (the player holds its own).
    virtual LONGLONG GetSegmentBegin(int index);
    virtual LONGLONG GetSegmentEnd(int index);
    virtual HRESULT GlobalToLocal(LONGLONG global, int* segment, LONGLONG* local);
    virtual HRESULT LocalToGlobal(int index, LONGLONG local, LONGLONG* global);
    // The callback's result, 1 without a callback.
    virtual LONG NotifySegment(int index);
    // -1 when no segment is of that file.
    virtual LONGLONG FindFileDuration(LPCWSTR file);
    virtual HRESULT IsFileOpen(int index, BYTE* open);
    virtual HRESULT MarkFileOpen(int index);
    virtual HRESULT ClearFileOpen();

    // How often a file was measured (a cache miss), for tests and logs.
    int GetMeasureCount() const { return m_nMeasured; }

private:
    using MediaInfo = std::pair<DSLibVideoStreamInfo, DSLibAudioStreamInfo>;
    // The cached stream information of the file, measured when absent; null when it cannot be.
    const MediaInfo* LookUpMediaInfo(LPCWSTR file);
    bool IsIndex(int index) const { return index >= 0 && static_cast<size_t>(index) < m_segments.size(); }
    LONGLONG FindFileDurationLocked(LPCWSTR file) const;

    IDSLibBaseControls* m_pControls;
    CCritSec m_lock;
    int m_nCurrent = 0;
    std::vector<DSLibSegment> m_segments;
    int m_nPlayState = 0;
    CCritSec m_callbackLock;
    DSLibSegmentCallback m_callback = nullptr;
    LONG_PTR m_user = 0;
    // Guarded by its own lock: the media information is asked without the list's.
    CCritSec m_cacheLock;
    std::map<std::wstring, MediaInfo> m_cache;
    int m_nMeasured = 0;
};
