/*
 * Writes MP4, 3GP, 3G2 or PSP files through FFmpeg, on top of a base class that runs the muxing.
 * The setters store the file type, hint tracks, texts and chapters under m_settingsLock, and the
 * split size goes to the base class. MuxerName and PrepareFile read those settings when a file is
 * set up, so they have to be made before that. PrepareFile enters the chapters with their starts
 * only, and FinishPart fills in the ends once the duration is known.
 */
#include "Mp4Writer.h"

#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "TextUtf8.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <new>
#include <utility>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMp4Writer, &CreateModuleObject<CMp4Writer>},
};
const int g_FilterModuleClassCount = 1;

CMp4Writer::CMp4Writer(IUnknown* outer)
    : CFfmpegFileMuxer(L"PW Mp4 Writer", outer, CLSID_PwMp4Writer, {L"Video", L"Audio", L"Audio 2"})
{
}

HRESULT STDMETHODCALLTYPE CMp4Writer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMp4WriterConfig)
        return GetInterface(static_cast<IMp4WriterConfig*>(this), ppv);
    if (ppv && riid == IID_IMp4WriterMetadata)
        return GetInterface(static_cast<IMp4WriterMetadata*>(this), ppv);
    return CFfmpegFileMuxer::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CMp4Writer::GetFileType(LONG* type)
{
    if (!type)
        return E_POINTER;
    CAutoLock lock(m_settingsLock);
    *type = m_fileType;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::SetFileType(LONG type)
{
    if (type < MP4_FILE_MP4 || type > MP4_FILE_3GPP_DOCOMO)
        return E_INVALIDARG;
    CAutoLock lock(m_settingsLock);
    m_fileType = type;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::GetSplitSize(LONGLONG* bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = SplitSize();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::SetSplitSize(LONGLONG bytes)
{
    // The qualified name is needed: this method hides the base class's of the same name, and a
    // plain call would call itself without end.
    CFfmpegFileMuxer::SetSplitSize(bytes);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::GetHintTracks(BOOL* on)
{
    if (!on)
        return E_POINTER;
    CAutoLock lock(m_settingsLock);
    *on = m_hintTracks;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::SetHintTracks(BOOL on)
{
    CAutoLock lock(m_settingsLock);
    // Brings any nonzero BOOL to TRUE, so GetHintTracks returns just TRUE or FALSE.
    m_hintTracks = on ? TRUE : FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::AddChapter(LONGLONG time)
{
    // Times are in 100 ns units, the time base PrepareFile gives the chapters.
    if (time < 0)
        return E_INVALIDARG;
    CAutoLock lock(m_settingsLock);
    try {
        m_chapters.insert(time);
    } catch (const std::bad_alloc&) {
        // The exception is turned into a result code here, as none may leave a COM method.
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::ClearMetadata()
{
    CAutoLock lock(m_settingsLock);
    // Clears the three texts only; the chapters stay.
    m_artist.clear();
    m_title.clear();
    m_comment.clear();
    return S_OK;
}

HRESULT CMp4Writer::SetText(std::string& field, LPCSTR text)
{
    if (!text)
        return E_POINTER;
    CAutoLock lock(m_settingsLock);
    try {
        // Converted on the way in, since FFmpeg expects metadata in UTF-8.
        field = Utf8OfNarrow(text);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMp4Writer::SetArtist(LPCSTR text)
{
    return SetText(m_artist, text);
}

HRESULT STDMETHODCALLTYPE CMp4Writer::SetTitle(LPCSTR text)
{
    return SetText(m_title, text);
}

HRESULT STDMETHODCALLTYPE CMp4Writer::SetComment(LPCSTR text)
{
    return SetText(m_comment, text);
}

// The pin's index is ignored: each input takes any of these codecs, video or audio, whatever its
// name.
HRESULT CMp4Writer::CheckInputType(int, const AM_MEDIA_TYPE& type)
{
    switch (MuxCodecOf(type)) {
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_H263:
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_AMR_NB:
        return S_OK;
    default:
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
}

HRESULT CMp4Writer::CreateStream(int, const AM_MEDIA_TYPE& type, std::unique_ptr<CMuxInputStream>& stream)
{
    return MakePassThroughStream(type, false, stream);
}

const char* CMp4Writer::MuxerName()
{
    CAutoLock lock(m_settingsLock);
    // Several file types share the 3gp muxer. The names returned are literals, so they remain
    // valid after the lock is released.
    switch (m_fileType) {
    case MP4_FILE_PSP:
        return "psp";
    case MP4_FILE_3GPP2:
        return "3g2";
    case MP4_FILE_3GPP:
    case MP4_FILE_3GPP2_VODAFONE:
    case MP4_FILE_3GPP_DOCOMO:
        return "3gp";
    default:
        return "mp4";
    }
}

HRESULT CMp4Writer::PrepareFile(AVFormatContext& format, AVDictionary** options)
{
    CAutoLock lock(m_settingsLock);
    // A hint track for each media track, for streaming servers.
    if (m_hintTracks && av_dict_set(options, "movflags", "rtphint", 0) < 0)
        return E_OUTOFMEMORY;
    // A text that was not set or has been cleared is left out, so the file gets no empty tag.
    for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"artist", &m_artist},
                                     {"title", &m_title},
                                     {"comment", &m_comment}})
        if (!value->empty() && av_dict_set(&format.metadata, key, value->c_str(), 0) < 0)
            return E_OUTOFMEMORY;
    // The chapters go into the first part; their ends follow at its end.
    if (PartCount() != 1 || m_chapters.empty())
        return S_OK;
    // Allocated with FFmpeg's own functions because the format context frees the chapters along
    // with itself.
    format.chapters = static_cast<AVChapter**>(av_calloc(m_chapters.size(), sizeof(AVChapter*)));
    if (!format.chapters)
        return E_OUTOFMEMORY;
    int number = 0;
    for (LONGLONG time : m_chapters) {
        auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            return E_OUTOFMEMORY;
        // Entered and counted before anything else can fail, so the context already owns the
        // chapter if the title cannot be set.
        format.chapters[format.nb_chapters++] = chapter;
        chapter->id = ++number;
        chapter->time_base = {1, 10000000};
        // The end is provisional. FinishPart replaces it with the start of the next entry, which
        // requires the chapters to be in ascending order.
        chapter->start = chapter->end = time;
        const std::string title = "Chapter " + std::to_string(number);
        if (av_dict_set(&chapter->metadata, "title", title.c_str(), 0) < 0)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Ends each chapter where the next one starts and the last one at the duration: starts of 0 and
// 50,000,000 with a duration of 120,000,000 give ends of 50,000,000 and 120,000,000. Without
// chapters, as in later parts, it does nothing.
void CMp4Writer::FinishPart(AVFormatContext& format, REFERENCE_TIME duration)
{
    for (unsigned i = 0; i < format.nb_chapters; ++i) {
        AVChapter* chapter = format.chapters[i];
        chapter->end = i + 1 < format.nb_chapters ? format.chapters[i + 1]->start : duration;
        // A last chapter set beyond the duration would end before it starts; it is pulled back to
        // an empty one at the end.
        chapter->start = std::min(chapter->start, chapter->end);
    }
}
