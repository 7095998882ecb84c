// The detector's IPlayerDVDInfo: each operation forwards unchanged to the
// information interface of the opened DVD-Video or audio-CD source filter.
#include "DSLibPlayerMediaDetector.h"

// Runs under the lock that ForwardToDisc takes. A DVD-VR source is refused with E_FAIL like a
// media file, even though its filter is open, and so is a detector that has analysed nothing yet.
// When the filter does not offer the interface, the failure of the query goes back instead.
HRESULT CDSLibPlayerMediaDetector::DiscInfo(ComPtr<IDvdSourceInfo>& info)
{
    if (!HoldsDisc(DSLibSourceKindDvdVideo) && !HoldsDisc(DSLibSourceKindAudioCd))
        return E_FAIL;
    return m_sourceFilter.As(IID_IDvdSourceInfo, info);
}

// Shared path of the forwarding methods below. The callable gets the interface pointer and runs
// before this returns, which is why the lambdas can capture their arguments by reference. When
// DiscInfo fails the callable does not run, so the caller's out values stay as they were. The
// template is defined here, where its uses are, and not in the header.
template <class Call>
HRESULT CDSLibPlayerMediaDetector::ForwardToDisc(Call call)
{
    // Held during the call as well, so an analysis on another thread cannot replace the source
    // filter halfway. The interface reference is declared after the lock and therefore released
    // before it.
    CAutoLock lock(m_lock);
    ComPtr<IDvdSourceInfo> info;
    const HRESULT hr = DiscInfo(info);
    if (FAILED(hr))
        return hr;
    const HRESULT result = call(info.Get());
    // Other success codes are flattened: an S_FALSE from the source reaches the caller as S_OK,
    // while a failure code passes through as it is.
    return SUCCEEDED(result) ? S_OK : result;
}

// Buffer, capacity and length are handed on unchecked, so the source filter decides about a null
// buffer or a short one.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetVolumeName(char* buffer, LONG capacity, LONG* length)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetVolumeName(buffer, capacity, length); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetDiscSerial(LONG* high, LONG* low, LONG reserved)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetDiscSerial(high, low, reserved); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetRegions(LONG* discMask, LONG* driveRegion)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetRegions(discMask, driveRegion); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetDiscValue(LONG* value)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetDiscValue(value); });
}

// An audio CD is answered here too, by its own source filter; for a media file the result is
// E_FAIL and the count is not written.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleCount(LONG* count)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleCount(count); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleDuration(LONG title, LONG reserved1, LONGLONG* duration,
                                                                      LONG reserved2)
{
    return ForwardToDisc(
        [&](IDvdSourceInfo* info) { return info->GetTitleDuration(title, reserved1, duration, reserved2); });
}

// The out parameter is named record because the lambda's own parameter is info: with the header's
// name it would be hidden, and the interface pointer would be passed in its place.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleInfo(LONG title, DvdSourceTitleInfo* record)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleInfo(title, record); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleAudioCount(LONG title, LONG* count)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleAudioCount(title, count); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleAudioInfo(LONG title, LONG stream,
                                                                       DvdSourceAudioStreamInfo* record)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleAudioInfo(title, stream, record); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleSubpictureCount(LONG title, LONG* count)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleSubpictureCount(title, count); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleSubpictureInfo(LONG title, LONG stream,
                                                                            DvdSourceSubpictureInfo* record)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleSubpictureInfo(title, stream, record); });
}

// Title and chapter numbers pass through without adjustment, here and in the other methods, so
// numbering and range checks are those of the source filter.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetChapterCount(LONG title, LONG* count)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetChapterCount(title, count); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetChapterDuration(LONG title, LONG chapter, LONG reserved,
                                                                        LONGLONG* duration)
{
    return ForwardToDisc(
        [&](IDvdSourceInfo* info) { return info->GetChapterDuration(title, chapter, reserved, duration); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetChapterText(LONG title, LONG chapter, LONG* firstSet,
                                                                    char* first, LONG firstCapacity, LONG* secondSet,
                                                                    char* second, LONG secondCapacity,
                                                                    LONG* preferSecond)
{
    // The two texts travel as separate groups of flag, buffer and capacity; keep their order,
    // since swapping the groups would still compile.
    return ForwardToDisc([&](IDvdSourceInfo* info) {
        return info->GetChapterText(title, chapter, firstSet, first, firstCapacity, secondSet, second, secondCapacity,
                                    preferSecond);
    });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleAngleCount(LONG title, LONG* count)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetTitleAngleCount(title, count); });
}

// Asked of the source filter at each call; the detector keeps no copy.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetCurrentTitle(LONG* title)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetCurrentTitle(title); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetChapterStart(LONG title, LONG chapter, LONG reserved,
                                                                     LONGLONG* start)
{
    return ForwardToDisc([&](IDvdSourceInfo* info) { return info->GetChapterStart(title, chapter, reserved, start); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetTitleText(LONG title, LONG* set, char* buffer, LONG capacity,
                                                                  LONG* length, LONG reserved)
{
    return ForwardToDisc(
        [&](IDvdSourceInfo* info) { return info->GetTitleText(title, set, buffer, capacity, length, reserved); });
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetAudioText(LONG title, LONG stream, char* buffer, LONG capacity,
                                                                  LONG* length, LONG reserved)
{
    return ForwardToDisc(
        [&](IDvdSourceInfo* info) { return info->GetAudioText(title, stream, buffer, capacity, length, reserved); });
}
