/*
 * Keeps the list of file spans and converts times between the joined timeline and each file's own
 * clock. AddSegment settles a span's length from the caller, from an earlier segment of the same
 * file, or by measuring the file through LookUpMediaInfo, whose results stay cached for
 * GetSegmentMediaInfo. The list, current index, play state and callback share one lock, while the
 * cache and the running callback each have their own. Where the list lock and the cache lock are
 * both held, the list lock is taken first. The list can grow or be cleared only while the play
 * state is 0.
 */
#include "DSLibSegmentsControl.h"

#include "DSLibMediaInfoInterfaces.h"
#include "DSLibPlayerMediaDetector.h"
#include "DSLibWaitCursor.h"

#include <cstring>

namespace {

// Stream durations come in seconds and segment times are in 100 ns units, so 12.5 s becomes
// 125000000.
const LONGLONG kUnitsPerSecond = 10000000;

}  // namespace

CDSLibSegmentsControl::CDSLibSegmentsControl(IDSLibBaseControls* controls)
    : CDSLibBaseObject(nullptr), m_pControls(controls)
{
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(m_lock);
    if (ppv == nullptr)
        return E_POINTER;
    if (riid == IID_IDSLibSegmentsContols)
        return GetInterface(static_cast<IDSLibSegmentsContols*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

// The cache lock is held through the whole measurement, so a second caller asking for the same
// file waits and then finds the entry instead of measuring again. Keys are compared exactly, so
// two spellings of one path are measured separately. Failures are not cached, and the next call
// tries again.
const CDSLibSegmentsControl::MediaInfo* CDSLibSegmentsControl::LookUpMediaInfo(LPCWSTR file)
{
    CAutoLock lock(m_cacheLock);
    if (auto found = m_cache.find(file); found != m_cache.end())
        return &found->second;

    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    if (FAILED(hr))
        return nullptr;
    // Declared after the detector, so both interface pointers are released before the detector on
    // the stack is destroyed.
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    ComPtr<IDSLibSourceMediaInfo> info;
    if (FAILED(detector.NonDelegatingQueryInterface(IID_IPlayerMediaAnalyzer, analyzer.PutVoid())) ||
        FAILED(analyzer->Analyse(file, 0)) || analyzer->IsMediaFile() != S_OK ||
        FAILED(detector.NonDelegatingQueryInterface(IID_IDSLibSourceMediaInfo, info.PutVoid())))
        return nullptr;
    MediaInfo record;
    // The zero fill matters to AddSegment, which reads a video duration of 0 as the signal to use
    // the sound's duration.
    std::memset(&record.first, 0, sizeof(record.first));
    std::memset(&record.second, 0, sizeof(record.second));
    // A file without video or without sound keeps that record zero-filled.
    info->GetVideoStreamInfo(0, &record.first);
    info->GetAudioStreamInfo(0, &record.second);
    ++m_nMeasured;
    // The returned pointer stays usable after the lock is released: map entries do not move when
    // others are added, and no entry is erased while this object lives.
    return &m_cache.emplace(file, record).first->second;
}

// Returns the length stored with the first segment of that file. The caller must hold the list
// lock, and the name has to match exactly, including case.
LONGLONG CDSLibSegmentsControl::FindFileDurationLocked(LPCWSTR file) const
{
    for (const DSLibSegment& segment : m_segments) {
        if (wcscmp(segment.fileName, file) == 0)
            return segment.fileDuration;
    }
    return -1;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                                            const LONGLONG* fileDuration)
{
    CAutoLock lock(m_lock);
    if (m_nPlayState != 0)
        return E_FAIL;
    if (file == nullptr)
        return E_POINTER;
    // A name longer than the record holds is refused rather than cut.
    if (wcslen(file) >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    DSLibSegment segment;
    wcscpy(segment.fileName, file);

    // A passed duration of 0 or 1 counts as not given. The length is then taken from a segment
    // already in the list, and the file is measured only when that yields nothing above 0.
    if (fileDuration != nullptr && *fileDuration > 1) {
        segment.fileDuration = *fileDuration;
    } else {
        DSLibWaitCursor wait;
        segment.fileDuration = FindFileDurationLocked(file);
        if (segment.fileDuration <= 0) {
            const MediaInfo* info = LookUpMediaInfo(file);
            if (info == nullptr)
                return E_FAIL;
            // The video length is preferred. When it comes to less than one unit, as for a file
            // with sound only, the audio length replaces it.
            segment.fileDuration = static_cast<LONGLONG>(info->first.durationSeconds * kUnitsPerSecond);
            if (segment.fileDuration < 1)
                segment.fileDuration = static_cast<LONGLONG>(info->second.durationSeconds * kUnitsPerSecond);
        }
    }
    segment.begin = begin != nullptr ? *begin : 0;
    segment.end = end != nullptr ? *end : segment.fileDuration;
    // An empty or reversed span selects the whole file: begin 50 and end 30 in a file of length
    // 200 are stored as 0 to 200, with a duration of 200.
    if (segment.end - segment.begin <= 0) {
        segment.begin = 0;
        segment.end = segment.fileDuration;
    }
    segment.duration = segment.end - segment.begin;
    m_segments.push_back(segment);
    return S_OK;
}

// The media cache is left alone, so files added again after clearing need no new measurement.
HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::Clear()
{
    CAutoLock lock(m_lock);
    if (m_nPlayState != 0)
        return E_FAIL;
    m_segments.clear();
    m_nPlayState = 0;
    m_nCurrent = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::GetCount(int* count)
{
    CAutoLock lock(m_lock);
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<int>(m_segments.size());
    return m_segments.empty() ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file)
{
    CAutoLock lock(m_lock);
    if (begin == nullptr || end == nullptr)
        return E_POINTER;
    if (!IsIndex(index))
        return E_INVALIDARG;
    const DSLibSegment& segment = m_segments[static_cast<size_t>(index)];
    *begin = segment.begin;
    *end = segment.end;
    // The name is optional. The times are already written by now, so they are filled in even if
    // allocating the copy fails.
    if (file != nullptr) {
        *file = nullptr;
        const size_t length = wcslen(segment.fileName);
        if (length >= 2) {
            *file = static_cast<LPWSTR>(CoTaskMemAlloc((length + 1) * sizeof(wchar_t)));
            if (*file == nullptr)
                return E_OUTOFMEMORY;
            wcscpy(*file, segment.fileName);
        }
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                                     DSLibAudioStreamInfo* audio)
{
    // The name is copied so that the list lock can be released before a possibly slow measurement.
    // Other threads can use the list meanwhile, and a change to it cannot invalidate the name.
    std::wstring file;
    {
        CAutoLock lock(m_lock);
        if (!IsIndex(index) || (video == nullptr && audio == nullptr))
            return E_INVALIDARG;
        file = m_segments[static_cast<size_t>(index)].fileName;
    }
    const MediaInfo* info = LookUpMediaInfo(file.c_str());
    if (info == nullptr)
        return E_FAIL;
    if (video != nullptr)
        *video = info->first;
    if (audio != nullptr)
        *audio = info->second;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::GetTotalDuration(LONGLONG* duration)
{
    CAutoLock lock(m_lock);
    if (duration == nullptr)
        return E_POINTER;
    LONGLONG total = 0;
    for (const DSLibSegment& segment : m_segments)
        total += segment.end - segment.begin;
    *duration = total;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::GetCurrentSegment(int* segment)
{
    CAutoLock lock(m_lock);
    if (segment == nullptr)
        return E_POINTER;
    *segment = m_nCurrent;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::SetCallback(DSLibSegmentCallback callback, LONG_PTR user)
{
    CAutoLock lock(m_lock);
    m_callback = callback;
    m_user = user;
    return S_OK;
}

// Each output may be null. The segment index is written before the controls are asked, so it is
// set even when the result is S_FALSE. The controls report a position in the file's time: 120 in a
// segment that begins at 100 gives a segment position of 20.
HRESULT STDMETHODCALLTYPE CDSLibSegmentsControl::GetCurrentPosition(int* segment, LONGLONG* filePosition,
                                                                    LONGLONG* segmentPosition)
{
    CAutoLock lock(m_lock);
    if (segment != nullptr)
        *segment = m_nCurrent;
    LONGLONG position = 0;
    if (m_pControls == nullptr || FAILED(m_pControls->GetCurrentPosition(&position)))
        return S_FALSE;
    if (filePosition != nullptr)
        *filePosition = position;
    if (segmentPosition != nullptr)
        *segmentPosition = IsIndex(m_nCurrent) ? position - m_segments[static_cast<size_t>(m_nCurrent)].begin : 0;
    return S_OK;
}

// Any state other than 0 makes AddSegment and Clear fail, which keeps indices and file name
// pointers steady during playback.
void CDSLibSegmentsControl::SetPlayState(int state)
{
    CAutoLock lock(m_lock);
    m_nPlayState = state;
}

// Only records the index; calling the application back is left to NotifySegment.
HRESULT CDSLibSegmentsControl::SetCurrentSegment(int index)
{
    CAutoLock lock(m_lock);
    if (!IsIndex(index))
        return E_INVALIDARG;
    m_nCurrent = index;
    return S_OK;
}

int CDSLibSegmentsControl::GetCurrentSegmentIndex()
{
    CAutoLock lock(m_lock);
    return m_nCurrent;
}

// The pointer leads into the list's own storage and is valid only until a segment is added or the
// list is cleared.
LPCWSTR CDSLibSegmentsControl::GetSegmentFileName(int index)
{
    CAutoLock lock(m_lock);
    return IsIndex(index) ? m_segments[static_cast<size_t>(index)].fileName : nullptr;
}

LONGLONG CDSLibSegmentsControl::GetSegmentBegin(int index)
{
    return IsIndex(index) ? m_segments[static_cast<size_t>(index)].begin : -2;
}

LONGLONG CDSLibSegmentsControl::GetSegmentEnd(int index)
{
    return IsIndex(index) ? m_segments[static_cast<size_t>(index)].end : -2;
}

// With segments of 10 units beginning at 100 and 5 units beginning at 20, global 12 lies in the
// second one, which covers 10 up to but not including 15, and gives local 20 + 2 = 22. The total,
// 15, is already outside. On failure the segment output is 0, so check the result before using it.
HRESULT CDSLibSegmentsControl::GlobalToLocal(LONGLONG global, int* segment, LONGLONG* local)
{
    CAutoLock lock(m_lock);
    if (segment == nullptr)
        return E_POINTER;
    *segment = 0;
    LONGLONG total = 0;
    for (const DSLibSegment& entry : m_segments)
        total += entry.duration;
    if (global < 0 || global >= total)
        return E_INVALIDARG;
    LONGLONG cumulated = 0;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const DSLibSegment& entry = m_segments[i];
        // The range is half open, so a time on a boundary belongs to the later segment and a
        // segment of length 0 is passed over.
        if (cumulated <= global && global < cumulated + entry.duration) {
            *segment = static_cast<int>(i);
            if (local != nullptr)
                *local = entry.begin + (global - cumulated);
            return S_OK;
        }
        cumulated += entry.duration;
    }
    return E_FAIL;
}

// The reverse of GlobalToLocal: in the same example, index 1 and local 22 give 10 + (22 - 20) =
// 12. The local time is not checked against the segment's bounds.
HRESULT CDSLibSegmentsControl::LocalToGlobal(int index, LONGLONG local, LONGLONG* global)
{
    CAutoLock lock(m_lock);
    if (!IsIndex(index))
        return E_INVALIDARG;
    if (global == nullptr)
        return E_POINTER;
    LONGLONG before = 0;
    for (int i = 0; i < index; ++i)
        before += m_segments[static_cast<size_t>(i)].duration;
    *global = before + (local - m_segments[static_cast<size_t>(index)].begin);
    return S_OK;
}

// The callback and its user value are copied together under the list lock, which this method
// releases before the call, so a slow callback does not hold up other users of the list. The
// second lock lets one thread at a time run the callback.
LONG CDSLibSegmentsControl::NotifySegment(int index)
{
    DSLibSegmentCallback callback;
    LONG_PTR user;
    {
        CAutoLock lock(m_lock);
        callback = m_callback;
        user = m_user;
    }
    CAutoLock lock(m_callbackLock);
    return callback != nullptr ? callback(index, user) : 1;
}

LONGLONG CDSLibSegmentsControl::FindFileDuration(LPCWSTR file)
{
    CAutoLock lock(m_lock);
    return file != nullptr ? FindFileDurationLocked(file) : -1;
}

HRESULT CDSLibSegmentsControl::IsFileOpen(int index, BYTE* open)
{
    CAutoLock lock(m_lock);
    if (open == nullptr)
        return E_POINTER;
    if (!IsIndex(index))
        return E_INVALIDARG;
    *open = m_segments[static_cast<size_t>(index)].fileOpen ? 1 : 0;
    return S_OK;
}

// Marks every segment that uses the same file and unmarks the rest, so the marks refer to one file
// at a time. Segments cut from one file thus count as open together.
HRESULT CDSLibSegmentsControl::MarkFileOpen(int index)
{
    CAutoLock lock(m_lock);
    if (!IsIndex(index))
        return E_INVALIDARG;
    const std::wstring file = m_segments[static_cast<size_t>(index)].fileName;
    for (DSLibSegment& segment : m_segments)
        segment.fileOpen = file == segment.fileName;
    return S_OK;
}

HRESULT CDSLibSegmentsControl::ClearFileOpen()
{
    CAutoLock lock(m_lock);
    for (DSLibSegment& segment : m_segments)
        segment.fileOpen = false;
    return S_OK;
}
