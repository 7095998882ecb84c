/*
 * Finds out what a path holds and keeps the answer for later queries. Both Analyse overloads store
 * the path and enter RunAnalysis, which has the kind determined and then either opens a disc
 * source filter or collects the streams of a media file. The kind, the open filter and the stream
 * lists are the shared state: the disc tests need the first two to agree, and the getters copy
 * values out. One lock guards it all, taken by the public methods and expected to be held by the
 * private ones.
 */
#include "DShowMediaType.h"
#include "DSLibPlayerMediaDetector.h"

#include "DSLibFiltersManager.h"
#include "DSLibGraphHelpers.h"
#include "DSLibWaveHeaderCheck.h"
#include "OutsideFilterClsids.h"

#include <strsafe.h>

#include <cstring>

namespace {

// Size of the conversion buffers. The resolved path is bounded more tightly, by MAX_PATH (260).
constexpr int kPathCapacity = 1024;

// The kinds that the library's MPEG demultiplexer reads; Wine's own splitter
// reads no MPEG-1 system stream here.
bool IsMpegKind(REFGUID kind)
{
    return kind == MEDIASUBTYPE_MPEG2_PROGRAM || kind == MEDIASUBTYPE_MPEG2_TRANSPORT ||
           kind == MEDIASUBTYPE_MPEG2_VIDEO || kind == MEDIASUBTYPE_MPEG1Video || kind == MEDIASUBTYPE_MPEG1System ||
           kind == MEDIASUBTYPE_MPEG1VideoCD;
}

template <class Record>
HRESULT CopyRecord(const std::vector<Record>& records, LONG index, Record* out)
{
    if (!out)
        return E_POINTER;
    // The cast lets one comparison refuse both ends: index -1 becomes 4294967295 and fails like an
    // index equal to the size. An empty list refuses every index.
    if (static_cast<ULONG>(index) >= records.size())
        return E_INVALIDARG;
    *out = records[index];
    return S_OK;
}

}  // namespace

CDSLibPlayerMediaDetector::CDSLibPlayerMediaDetector(HRESULT* result) : CDSLibBaseObject(nullptr)
{
    // The summary is a plain structure without an initialiser in the class, so it is zeroed before
    // GetSummary can copy it.
    std::memset(&m_summary, 0, sizeof(m_summary));
    if (result)
        *result = S_OK;
}

CDSLibPlayerMediaDetector::~CDSLibPlayerMediaDetector()
{
    // The guard ends with the destructor's body, before the lock member itself is destroyed.
    CAutoLock lock(m_lock);
    Reset();
}

// Each cast selects the base whose method table the caller expects; with several COM bases, the
// bare object pointer would lead to the wrong one.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IPlayerMediaAnalyzer)
        return GetInterface(static_cast<IPlayerMediaAnalyzer*>(this), ppv);
    if (riid == IID_IPlayerDVDInfo)
        return GetInterface(static_cast<IPlayerDVDInfo*>(this), ppv);
    if (riid == IID_IDSLibSourceMediaInfo)
        return GetInterface(static_cast<IDSLibSourceMediaInfo*>(this), ppv);
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

void CDSLibPlayerMediaDetector::Reset()
{
    m_reserved = 0;
    m_kind = GUID_NULL;
    m_narrowPath.clear();
    m_widePath.clear();
    m_sourceName.clear();
    m_sourceFilter.Reset();
    m_streams = DSLibStreamLists();
    std::memset(&m_summary, 0, sizeof(m_summary));
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::Analyse(LPCWSTR path, DWORD)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_lock);
    m_narrowPath.clear();
    m_widePath = path;
    char narrow[kPathCapacity];
    HRESULT hr = DSLibWideToAnsi(narrow, kPathCapacity, path);
    if (FAILED(hr))
        return hr;
    m_narrowPath = narrow;
    hr = RunAnalysis();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::Analyse(LPCSTR path, DWORD)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_lock);
    m_narrowPath = path;
    WCHAR wide[kPathCapacity];
    HRESULT hr = DSLibAnsiToWide(wide, kPathCapacity, path);
    if (FAILED(hr))
        return hr;
    m_widePath = wide;
    hr = RunAnalysis();
    return FAILED(hr) ? hr : S_OK;
}

// Expects the wide path to be set. The kind is found first because it chooses the source filter or
// the analysis, and a failure in either clears the kind and name already stored.
HRESULT CDSLibPlayerMediaDetector::RunAnalysis()
{
    m_reserved = 0;
    m_kind = GUID_NULL;
    m_sourceName.clear();
    WCHAR resolved[MAX_PATH] = {};
    HRESULT hr = GetFileMediaType(m_widePath.c_str(), resolved, &m_kind, MAX_PATH);
    if (FAILED(hr)) {
        Reset();
        return hr;
    }
    // Both spellings are replaced by the resolved path, so what is opened below may differ from
    // what the caller passed.
    m_widePath = resolved;
    char narrow[kPathCapacity];
    hr = DSLibWideToAnsi(narrow, kPathCapacity, resolved);
    if (FAILED(hr))
        return hr;
    m_narrowPath = narrow;

    if (m_kind == DSLibSourceKindDvdVideo) {
        m_sourceName = "DVD Source";
        hr = OpenDiscSource(CLSID_PwDvdPlusSource);
    } else if (m_kind == DSLibSourceKindDvdVr) {
        m_sourceName = "MVR Source";
        hr = OpenDiscSource(CLSID_PwMvrSource);
    } else if (m_kind == DSLibSourceKindAudioCd) {
        m_sourceName = "Audio-CD Source";
        hr = OpenDiscSource(CLSID_PwCdAudioSource);
    } else {
        m_sourceName = "Media file";
        hr = AnalyseMediaFile();
    }
    if (FAILED(hr)) {
        Reset();
        return hr;
    }
    return S_OK;
}

// The new filter stays in a local until its load has succeeded, so a failure at any step releases
// it and leaves no source behind.
HRESULT CDSLibPlayerMediaDetector::OpenDiscSource(REFCLSID clsid)
{
    m_sourceFilter.Reset();
    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> filter;
    HRESULT hr = CDSLibFiltersManager::CreateFilter(user, clsid, filter.Put());
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> load;
    hr = filter.As(IID_IFileSourceFilter, load);
    if (FAILED(hr))
        return hr;
    if (m_kind == DSLibSourceKindDvdVideo) {
        // Whatever the reason, a DVD-Video that does not load is reported as E_NOINTERFACE; the
        // other discs return the code of their Load.
        if (FAILED(DSLibLoadDvdVideo(load.Get(), m_widePath.c_str())))
            return E_NOINTERFACE;
    } else {
        hr = load->Load(m_widePath.c_str(), nullptr);
        if (FAILED(hr))
            return hr;
    }
    m_sourceFilter = filter;
    return S_OK;
}

// Tries the most specific reader first. A failure of the MPEG, MP4 or FLV analysis is final; just
// the generic analysis has a fallback.
HRESULT CDSLibPlayerMediaDetector::AnalyseMediaFile()
{
    m_sourceFilter.Reset();
    m_streams = DSLibStreamLists();
    const wchar_t* path = m_widePath.c_str();
    if (IsMpegKind(m_kind))
        return DSLibAnalyseMpegFile(path, m_kind, m_streams);
    if (m_kind == DSLibSourceKindMp4)
        return DSLibAnalyseMp4File(path, m_streams);
    if (m_kind == DSLibSourceKindFlv)
        return DSLibAnalyseFlvFile(path, m_streams);
    // The system's parsers trust a wave file's header: one that no sound can
    // have goes to none of them.
    HRESULT hr = DSLibCheckWaveHeader(path);
    if (FAILED(hr))
        return hr;
    CLSID parser = GUID_NULL;
    hr = DSLibAnalyseGenericFile(path, m_streams, &parser);
    if (SUCCEEDED(hr)) {
        // From here GetSourceKind answers with the parser's class id and no longer with the kind
        // found from the path.
        m_kind = parser;
        m_sourceClsid = parser;
        return S_OK;
    }
    // Drops records that the failed attempt may have added, so the last resort starts from empty
    // lists.
    m_streams = DSLibStreamLists();
    return DSLibAnalyseWithMediaDet(path, m_streams, &m_sourceClsid);
}

bool CDSLibPlayerMediaDetector::HoldsDisc(REFGUID kind) const
{
    // The kind alone is not enough, as it is set before the disc source is opened.
    return m_kind == kind && m_sourceFilter;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetSourceKind(DSLibSourceKind* kind)
{
    if (!kind)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *kind = m_kind;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetSourceName(char* buffer, LONG capacity, LONG* length)
{
    if (!length)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *length = static_cast<LONG>(m_sourceName.size());
    if (!buffer)
        return S_OK;
    // The length excludes the terminator: "DVD Source" gives 10 and needs a capacity of 11. With
    // 10 the buffer receives "DVD Sourc" and the call fails.
    return StringCchPrintfA(buffer, capacity, "%s", m_sourceName.c_str());
}

// A no is S_FALSE, itself a success code, so callers must compare with S_OK instead of using
// SUCCEEDED. The same holds for the next three tests.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::IsDvd()
{
    CAutoLock lock(m_lock);
    return HoldsDisc(DSLibSourceKindDvdVideo) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::IsMvr()
{
    CAutoLock lock(m_lock);
    return HoldsDisc(DSLibSourceKindDvdVr) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::IsAudioCd()
{
    CAutoLock lock(m_lock);
    return HoldsDisc(DSLibSourceKindAudioCd) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::IsMediaFile()
{
    CAutoLock lock(m_lock);
    const bool disc = HoldsDisc(DSLibSourceKindDvdVideo) || HoldsDisc(DSLibSourceKindDvdVr) ||
                      HoldsDisc(DSLibSourceKindAudioCd);
    // Before any analysis no disc is held, so the answer is S_OK then too.
    return disc ? S_FALSE : S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetReservedValue(LONG* value)
{
    if (!value)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *value = m_reserved;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetSourceClsid(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *clsid = m_sourceClsid;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetSummary(DSLibMediaSummary* summary)
{
    if (!summary)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *summary = m_summary;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetAudioStreamCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *count = static_cast<LONG>(m_streams.audio.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetVideoStreamCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *count = static_cast<LONG>(m_streams.video.size());
    return S_OK;
}

// CopyRecord checks the out pointer and the index; valid indexes run from 0 to the count less one.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info)
{
    CAutoLock lock(m_lock);
    return CopyRecord(m_streams.audio, index, info);
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info)
{
    CAutoLock lock(m_lock);
    return CopyRecord(m_streams.video, index, info);
}

// Gives the same record as GetAudioStreamInfo, which also takes the lock; the video pair works
// alike.
HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info)
{
    return GetAudioStreamInfo(index, info);
}

HRESULT STDMETHODCALLTYPE CDSLibPlayerMediaDetector::GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info)
{
    return GetVideoStreamInfo(index, info);
}
