/*
 * Common ground of the file sources: identifies the file, keeps the lists of pins and filters, and
 * answers queries about streams and tags. Open resets everything from an earlier file and finds
 * the kind; it builds no chain, which is left to derived classes that then list pins and filters
 * and may set m_mediaContent. Stream counts and records come from the listed pins, so they are
 * empty until that is done. ReadTags must run after such an open for the tags to appear in
 * GetSummary. State is guarded by m_sourceLock, which derived classes hold again around calls to
 * this class.
 */
#include "DShowMediaType.h"
#include "DSLibBaseFileSource.h"

#include "DSLibGraph.h"
#include "DShowGuidNames.h"

#include <strsafe.h>

#include <cstring>
#include <iterator>

namespace {

// Media times are in units of 100 ns, so 1,800,000,000 is 180 seconds.
constexpr double kUnitsPerSecond = 10000000.0;

// A wide text in the code page of the file functions, at most 29 characters.
void CopyTag(BSTR text, char (&field)[31])
{
    // Starts zeroed, so a null text gives an empty field.
    char converted[MAX_PATH] = {};
    if (text)
        WideCharToMultiByte(AreFileApisANSI() ? CP_ACP : CP_OEMCP, 0, text, -1, converted, std::size(converted),
                            nullptr, nullptr);
    // A text too long for the buffer may be left without a terminator by the conversion.
    converted[std::size(converted) - 1] = 0;
    // The limit counts bytes of the code page: a 40-letter title keeps its first 29, with a
    // terminator behind them.
    StringCchCopyNA(field, sizeof(field), converted, 29);
}

}  // namespace

// The size field is set whenever the summary is zeroed, here and in Open, so each copy from
// GetSummary carries it.
CDSLibBaseFileSource::CDSLibBaseFileSource(CDSLibGraph* graph) : CDSLibBaseObject(nullptr), m_graph(graph)
{
    std::memset(&m_summary, 0, sizeof(m_summary));
    m_summary.size = sizeof(m_summary);
}

CDSLibBaseFileSource::~CDSLibBaseFileSource() = default;

// Each cast picks the base subobject that belongs to the interface; with several bases their
// addresses differ, and a plain this would give callers the wrong method table.
HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    if (riid == IID_IDSLibSourceMediaInfo)
        return GetInterface(static_cast<IDSLibSourceMediaInfo*>(this), ppv);
    if (riid == IID_DSLibAMMediaContentSystem)
        return GetInterface(static_cast<IAMMediaContent*>(this), ppv);
    if (riid == IID_IDSLibAMMediaContent)
        return GetInterface(static_cast<IDSLibAMMediaContent*>(this), ppv);
    if (riid == IID_ISourceStreamSelector)
        return GetInterface(static_cast<ISourceStreamSelector*>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Hands out the source's own pin list without adding a reference, so the pointer is good only as
// long as the source.
HRESULT CDSLibBaseFileSource::GetCnManager(IDSLibCnManager** manager)
{
    if (!manager)
        return E_POINTER;
    *manager = static_cast<CDSLibCnManager*>(this);
    return S_OK;
}

// The flag is ignored here. Everything of the previous file is dropped before the new one is
// examined, so a failure doesn't bring the old chain back. S_FALSE means the call worked but the
// kind is unknown; it passes SUCCEEDED, and derived classes decide whether to go on.
HRESULT CDSLibBaseFileSource::Open(LPCWSTR path, int)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    m_built = false;
    StringCchCopyW(m_path, MAX_PATH, path);
    m_mediaContent.Reset();
    m_subclassInterface.Reset();
    // The pins go before their filters: Wine's parsers drop their output
    // pins when they leave the graph.
    m_streamPins.ClearPins();
    ClearPins();
    if (m_graph)
        m_filters.RemoveAllFromGraph(m_graph->FilterGraph2());
    std::memset(&m_summary, 0, sizeof(m_summary));
    m_summary.size = sizeof(m_summary);
    const HRESULT hr = GetFileMediaType(path, nullptr, &m_summary.kind, 0);
    if (FAILED(hr))
        return hr;
    // A kind without a known name leaves kindName empty, from the zeroing above.
    if (const char* name = FindGuidName(m_summary.kind))
        StringCchCopyA(m_summary.kindName, sizeof(m_summary.kindName), name);
    return m_summary.kind == GUID_NULL ? S_FALSE : hr;
}

// The unsupported disc queries still check their pointer first: null gives E_POINTER, anything
// else E_NOTIMPL with the value untouched.
HRESULT CDSLibBaseFileSource::GetDiscRegion(LONG* region)
{
    return region ? E_NOTIMPL : E_POINTER;
}

HRESULT CDSLibBaseFileSource::GetDiscTitleCount(LONG* count)
{
    return count ? E_NOTIMPL : E_POINTER;
}

HRESULT CDSLibBaseFileSource::GetDiscChapterCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DiscReserved9()
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DiscReserved10()
{
    return E_NOTIMPL;
}

bool CDSLibBaseFileSource::IsLiveSource()
{
    CAutoLock lock(m_sourceLock);
    return m_live;
}

// Needs m_mediaContent, which Open clears and a derived class sets. Tags are reset first, so
// nothing remains from an earlier read. A getter that fails leaves its field empty and the result
// is still S_OK.
HRESULT CDSLibBaseFileSource::ReadTags()
{
    CAutoLock lock(m_sourceLock);
    if (!m_mediaContent)
        return E_NOTIMPL;
    DSLibMediaTags& tags = m_summary.tags;
    std::memset(&tags, 0, sizeof(tags));
    // None of the getters read below supplies these two, so they stay at -1.
    tags.track = -1;
    tags.genreId = -1;
    struct
    {
        HRESULT (STDMETHODCALLTYPE IAMMediaContent::*getter)(BSTR*);
        char (*field)[31];
    } const reads[] = {
        {&IAMMediaContent::get_AuthorName, &tags.artist},
        {&IAMMediaContent::get_Title, &tags.title},
        {&IAMMediaContent::get_Description, &tags.comment},
    };
    for (const auto& read : reads) {
        // Null to begin with, so that the free below is harmless when the getter fails; a returned
        // BSTR belongs to the caller.
        BSTR text = nullptr;
        if (SUCCEEDED((m_mediaContent.Get()->*read.getter)(&text)))
            CopyTag(text, *read.field);
        SysFreeString(text);
    }
    return S_OK;
}

bool CDSLibBaseFileSource::IsBuilt()
{
    CAutoLock lock(m_sourceLock);
    return m_built;
}

HRESULT CDSLibBaseFileSource::Rebuild()
{
    CAutoLock lock(m_sourceLock);
    // The value of S_FALSE: a success code, though nothing is rebuilt.
    return 1;
}

// This and the DVD calls after it refuse by default; a source with a disc behind it overrides
// those it supports.
HRESULT CDSLibBaseFileSource::DvdGetCurrentTitle(LONG*)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdSelectTitle(LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdSelectChapter(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation4(LONG, LONG, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation5(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation6()
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation7(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation8(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation9(LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdOperation10(LONG)
{
    return E_NOTIMPL;
}

HRESULT CDSLibBaseFileSource::DvdApply()
{
    return E_NOTIMPL;
}

// Gives a copy, so later opens don't change what the caller holds. The tags in it are zero until
// ReadTags has run.
HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetSummary(DSLibMediaSummary* summary)
{
    if (!summary)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    *summary = m_summary;
    return S_OK;
}

// Counts the listed pins of the kind, which makes it 0 before a derived class has listed any.
HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetAudioStreamCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = GetPinCount(DSLIB_PIN_AUDIO);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetVideoStreamCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = GetPinCount(DSLIB_PIN_VIDEO);
    return S_OK;
}

// Shared body of the four record getters. The record must be a DSLibVideoStreamInfo when video is
// true and a DSLibAudioStreamInfo otherwise, as the void pointer is cast without a check. The
// index counts within one kind: with one video and one audio pin, 0 is valid for both and 1 gives
// E_INVALIDARG.
HRESULT CDSLibBaseFileSource::StreamRecord(bool video, LONG index, bool withDescription, void* record)
{
    if (!record)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    const int kind = video ? DSLIB_PIN_VIDEO : DSLIB_PIN_AUDIO;
    if (index < 0 || index >= GetPinCount(kind))
        return E_INVALIDARG;
    // Both casts are made, but only the pointer matching the kind is ever used.
    auto* audio = static_cast<DSLibAudioStreamInfo*>(record);
    auto* picture = static_cast<DSLibVideoStreamInfo*>(record);
    // Emptied before the pin is read, so that fields the pin doesn't supply hold no leftovers. A
    // bad index returns earlier and leaves the record alone.
    if (video)
        *picture = DSLibEmptyVideoStreamInfo();
    else
        *audio = DSLibEmptyAudioStreamInfo();
    IPin* pin = GetPin(kind, index);
    if (!pin)
        return E_INVALIDARG;
    HRESULT hr = video ? DSLibGetVideoStreamInfo(pin, picture) : DSLibGetAudioStreamInfo(pin, audio);
    if (FAILED(hr))
        return hr;
    // The duration is the whole graph's, not the single stream's. If the graph can't tell, the
    // record keeps what it has and the call still succeeds.
    LONGLONG duration = 0;
    IMediaSeeking* seeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    if (seeking && SUCCEEDED(seeking->GetDuration(&duration))) {
        if (video) {
            picture->durationSeconds = static_cast<double>(duration) / kUnitsPerSecond;
            picture->duration = duration;
        } else {
            audio->durationSeconds = static_cast<double>(duration) / kUnitsPerSecond;
        }
    }
    // Optional: a pin without a media type leaves the description as it was. The print is cut to
    // 512 bytes with its terminator.
    const AM_MEDIA_TYPE* type = withDescription ? GetPinMediaType(kind, index) : nullptr;
    if (type) {
        char* description = video ? picture->description : audio->description;
        StringCchPrintfA(description, 512,
                         video ? "Video stream[%d] Subtype[%s] Format type[%s] "
                               : "Audio stream[%d] Subtype[%s] Format type[%s] ",
                         static_cast<int>(index), GuidName(type->subtype), GuidName(type->formattype));
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info)
{
    return StreamRecord(false, index, false, info);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info)
{
    return StreamRecord(true, index, false, info);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info)
{
    return StreamRecord(false, index, true, info);
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info)
{
    return StreamRecord(true, index, true, info);
}

// IDispatch is present in form only: no type information, and the three methods after this one
// refuse, so scripts can't call by name.
HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_NOTIMPL;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                       UINT*)
{
    return E_NOTIMPL;
}

// Calls the chosen getter on the interface a derived class found in its chain; E_NOTIMPL when
// there is none. A null text is passed on unchecked.
HRESULT CDSLibBaseFileSource::MediaContentText(HRESULT (STDMETHODCALLTYPE IAMMediaContent::*getter)(BSTR*), BSTR* text)
{
    CAutoLock lock(m_sourceLock);
    if (!m_mediaContent)
        return E_NOTIMPL;
    return (m_mediaContent.Get()->*getter)(text);
}

// Works because both classes use the same getter names, so one name yields the method and the
// member pointer.
#define FORWARD_MEDIA_CONTENT(name)                                                                                    \
    HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::name(BSTR* text)                                                   \
    {                                                                                                                  \
        return MediaContentText(&IAMMediaContent::name, text);                                                         \
    }

FORWARD_MEDIA_CONTENT(get_AuthorName)
FORWARD_MEDIA_CONTENT(get_Title)
FORWARD_MEDIA_CONTENT(get_Rating)
FORWARD_MEDIA_CONTENT(get_Description)
FORWARD_MEDIA_CONTENT(get_Copyright)
FORWARD_MEDIA_CONTENT(get_BaseURL)
FORWARD_MEDIA_CONTENT(get_LogoURL)
FORWARD_MEDIA_CONTENT(get_LogoIconURL)
FORWARD_MEDIA_CONTENT(get_WatermarkURL)
FORWARD_MEDIA_CONTENT(get_MoreInfoURL)
FORWARD_MEDIA_CONTENT(get_MoreInfoBannerImage)
FORWARD_MEDIA_CONTENT(get_MoreInfoBannerURL)
FORWARD_MEDIA_CONTENT(get_MoreInfoText)

#undef FORWARD_MEDIA_CONTENT

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetAudioStreamCount(int*)
{
    // This overload takes int* and belongs to the stream selector; the LONG* one above counts
    // pins. The selector methods all refuse here, so a source with selectable streams must
    // override them.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetAudioStreamInfo(int, bool*, DvdSourceAudioStreamInfo*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::SelectAudioStream(int)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::SelectAudioStreamById(int)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetSubpictureStreamCount(int*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::GetSubpictureStreamInfo(int, bool*, DvdSourceSubpictureInfo*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::SelectSubpictureStream(int)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibBaseFileSource::SelectSubpictureStreamById(int)
{
    return E_NOTIMPL;
}
