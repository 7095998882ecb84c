// "PW DVD(Plus) Source Filter": a stand-in source of DVD-Video folders. It
// reads the IFO files for the titles, chapters, durations and streams that
// its information interface reports, and offers typed pins for the selected
// title's video, audio and sub-picture streams (the first title after
// loading). The pins deliver their streams' packets out of the title's VOB
// sectors from the selected chapter on; each audio and sub-picture pin
// describes its stream through IDvdSourceControl. A title whose sectors are
// scrambled (CSS) is refused with VFW_E_COPYPROT_FAILED.
#include "DvdIfo.h"
#include "FilterModule.h"
#include "DvdPlusControls.h"
#include "OutsideFilterClsids.h"
#include "StandInSplitter.h"
#include "StandInTypes.h"

#include <dvdmedia.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The format block is MPEG2VIDEOINFO for both codings; coding 1 changes only the subtype. The
// block starts zeroed, so cbSequenceHeader stays 0 and no sequence header travels in the type.
CMediaType Mpeg2VideoType(const DvdTitle& title)
{
    MPEG2VIDEOINFO info = {};
    info.hdr.rcSource = info.hdr.rcTarget = {0, 0, title.width, title.height};
    // In 100 ns units with the fraction cut off: 25 frames a second give 400000.
    info.hdr.AvgTimePerFrame = static_cast<REFERENCE_TIME>(10000000 / title.frameRate);
    info.hdr.dwPictAspectRatioX = title.aspectX;
    info.hdr.dwPictAspectRatioY = title.aspectY;
    info.hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.hdr.bmiHeader.biWidth = title.width;
    info.hdr.bmiHeader.biHeight = title.height;
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = title.videoCoding == 1 ? MEDIASUBTYPE_MPEG1Payload : MEDIASUBTYPE_MPEG2_VIDEO;
    type.SetFormat(FORMAT_MPEG2Video, &info, sizeof(info));
    return type;
}

// The byte rate is a fixed figure for AC-3, DTS and MPEG audio, not one read from the disc; LPCM
// alone has a rate worked out from its samples. A coding without a case of its own is described as
// MPEG audio.
CMediaType AudioType(const DvdSourceAudioStreamInfo& audio)
{
    const WORD channels = static_cast<WORD>(audio.channels);
    switch (audio.coding) {
    case DVD_AUDIO_AC3:
        return MakeAudioType(MEDIASUBTYPE_DOLBY_AC3, MakeWaveFormat(0x2000, channels, audio.sampleRate, 48000));
    case DVD_AUDIO_DTS:
        return MakeAudioType(BaseSubtype(0xFFAA), MakeWaveFormat(0x2001, channels, audio.sampleRate, 96000));
    case DVD_AUDIO_LPCM: {
        const WORD bits = static_cast<WORD>(audio.bitsPerSample);
        // Bytes per second for LPCM: 48000 Hz, 2 channels and 16 bits give 48000 * 2 * 16 / 8 =
        // 192000.
        return MakeAudioType(MEDIASUBTYPE_DVD_LPCM_AUDIO, MakeWaveFormat(WAVE_FORMAT_PCM, channels, audio.sampleRate,
                                                                         audio.sampleRate * channels * bits / 8, bits));
    }
    default:
        return MakeAudioType(MEDIASUBTYPE_MPEG2_AUDIO,
                             MakeWaveFormat(WAVE_FORMAT_MPEG, channels, audio.sampleRate, 24000));
    }
}

// The start of the VOBU whose navigation pack opens the bytes (vobu_s_ptm,
// 90 kHz); -1 without one.
LONGLONG NavigationStart(ByteSource& bytes)
{
    constexpr LONG kPciData = 0x2D;      // pack header, system header, PCI packet header
    constexpr LONG kStartOffset = 0x0C;  // vobu_s_ptm within the PCI data
    // Just long enough to hold the 4-byte time: 0x2D + 0x0C + 4 = 61 bytes.
    BYTE head[kPciData + kStartOffset + 4];
    if (bytes.Read(0, sizeof(head), head) != static_cast<LONG>(sizeof(head)))
        return -1;
    // Start code of private stream 2, which carries the PCI packet. From 0x26 on, the 4-byte code,
    // 2-byte length and 1-byte substream number end at 0x2D, where the PCI data begin.
    const BYTE pciPacket[] = {0, 0, 1, 0xBF};
    if (std::memcmp(head + 0x26, pciPacket, sizeof(pciPacket)) != 0)
        return -1;
    return ReadBigEndian32(head + kPciData + kStartOffset);
}

// Whether a pack among the first sectors carries a scrambled elementary
// stream: its PES header's scrambling control is set, as on a CSS disc.
bool Scrambled(ByteSource& bytes)
{
    constexpr LONG kSector = 2048;
    // 64 sectors of 2048 bytes are the first 128 KiB of the selection.
    constexpr LONG kScannedSectors = 64;
    constexpr LONG kPesStart = 0x0E;  // after an MPEG-2 pack header without stuffing
    constexpr LONG kPesFlags = 0x14;
    BYTE sector[kSector];
    for (LONG index = 0; index < kScannedSectors; ++index) {
        // A short read ends the scan, so a selection of fewer than 64 sectors is judged by its
        // whole sectors alone.
        if (bytes.Read(static_cast<LONGLONG>(index) * kSector, kSector, sector) != kSector)
            return false;
        const BYTE* pes = sector + kPesStart;
        const bool packet = pes[0] == 0 && pes[1] == 0 && pes[2] == 1;
        const BYTE stream = pes[3];
        // Private stream 1 (AC-3, DTS, LPCM and sub-pictures), MPEG audio and video. A navigation
        // pack has a system header at this place, without such a flags byte, and is passed over.
        const bool elementary = stream == 0xBD || (stream >= 0xC0 && stream <= 0xEF);
        const BYTE flags = sector[kPesFlags];
        // The top bits 10 mark an MPEG-2 PES header; the next two are the scrambling control. 0x81
        // is clear (0x81 & 0x30 = 0), 0xB0 is scrambled (0xB0 & 0x30 = 0x30).
        if (packet && elementary && (flags & 0xC0) == 0x80 && (flags & 0x30) != 0)
            return true;
    }
    return false;
}

// Video is looked up under this one id; the audio and sub-picture ids come from the title instead.
constexpr int kVideoStreamId = 0xE0;

// The title's streams from a chapter on.
std::vector<StandInStream> TitleStreams(const DvdTitle& title, size_t firstChapter)
{
    // What is left to play, not the title's full length: chapters of 60, 90 and 30 s with
    // firstChapter 1 give 120 s. Video, audio and sub-picture streams all get this same duration.
    LONGLONG duration = 0;
    for (size_t chapter = firstChapter; chapter < title.chapters.size(); ++chapter)
        duration += title.chapters[chapter];
    std::vector<StandInStream> streams;
    StandInStream video;
    video.name = L"Video";
    video.type = Mpeg2VideoType(title);
    video.duration = duration;
    // The demuxId ties the stream to its packets in the demultiplexer, so it has to come from the
    // id used in the VOB.
    video.demuxId = MpegDemuxId(kVideoStreamId);
    streams.push_back(video);
    for (size_t index = 0; index < title.audio.size(); ++index) {
        StandInStream audio;
        audio.name = L"Audio " + std::to_wstring(index);
        audio.type = AudioType(title.audio[index]);
        audio.duration = duration;
        audio.demuxId = MpegDemuxId(title.audio[index].streamId);
        audio.audioInfo = title.audio[index];
        streams.push_back(audio);
    }
    for (size_t index = 0; index < title.subpictures.size(); ++index) {
        StandInStream subpicture;
        subpicture.name = L"Subpicture " + std::to_wstring(index);
        // Sub-pictures carry no format block; subpictureInfo holds their description.
        subpicture.type.majortype = MEDIATYPE_Video;
        subpicture.type.subtype = MEDIASUBTYPE_DVD_SUBPICTURE;
        subpicture.type.formattype = FORMAT_None;
        subpicture.duration = duration;
        subpicture.demuxId = MpegDemuxId(title.subpictures[index].streamId);
        subpicture.subpictureInfo = title.subpictures[index];
        streams.push_back(subpicture);
    }
    return streams;
}

// Keeps the loaded disc and two selections. SelectTitle and SelectChapter only note a choice in
// m_selected; Apply builds the streams for it while the filter is stopped, then copies it to
// m_applied. Queries about a title reach m_disc through WithTitle or WithEntry. m_filterLock
// guards the disc and both selections.
class CDvdPlusSource : public CStandInFileSource, public IDvdSourceInfo, public CDvdPlusControls
{
public:
    explicit CDvdPlusSource(IUnknown* outer)
        : CStandInFileSource(L"PW DVD(Plus) Source Filter", outer, CLSID_PwDvdPlusSource)
    {
    }

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // Each interface base has its own vtable, so the cast must pick the right one before the
        // pointer is handed out. Other ids, and a null ppv, go to the base class.
        if (ppv && riid == IID_IDvdSourceInfo)
            return GetInterface(static_cast<IDvdSourceInfo*>(this), ppv);
        if (ppv && riid == IID_IDvdPlusControls2)
            return GetInterface(static_cast<IDvdPlusControls2*>(this), ppv);
        return CStandInFileSource::NonDelegatingQueryInterface(riid, ppv);
    }

    // Reports the full length without the terminator, also when the text is cut. A null buffer
    // asks for the length alone. With capacity 5, "MOVIE_1" yields "MOVI" and length 7.
    HRESULT STDMETHODCALLTYPE GetVolumeName(char* buffer, LONG capacity, LONG* length) override
    {
        if (!length)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        *length = static_cast<LONG>(m_disc.volumeName.size());
        // snprintf cuts at capacity and still ends the text with a zero. The name goes through %s
        // so that a percent sign in it is not read as a format.
        if (buffer && capacity > 0)
            std::snprintf(buffer, capacity, "%s", m_disc.volumeName.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDiscSerial(LONG*, LONG*, LONG) override { return E_NOTIMPL; }
    // The drive region is a constant 0; no drive is queried.
    HRESULT STDMETHODCALLTYPE GetRegions(LONG* discMask, LONG* driveRegion) override
    {
        if (!discMask || !driveRegion)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        *discMask = m_disc.regionMask;
        *driveRegion = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDiscValue(LONG* value) override
    {
        if (!value)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        *value = m_disc.titleSets;
        return S_OK;
    }
    // Zero until a disc has been loaded, as m_disc starts empty.
    HRESULT STDMETHODCALLTYPE GetTitleCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        *count = static_cast<LONG>(m_disc.titles.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTitleDuration(LONG title, LONG, LONGLONG* duration, LONG) override
    {
        return WithTitle(title, duration, [&](const DvdTitle& found) { *duration = found.Duration(); });
    }
    HRESULT STDMETHODCALLTYPE GetTitleInfo(LONG title, DvdSourceTitleInfo* info) override
    {
        // The reader runs with the lock held. Clearing the block first keeps the caller's old
        // bytes out of it; size is written for the caller, not checked.
        return WithTitle(title, info, [&](const DvdTitle& found) {
            *info = {};
            info->size = sizeof(*info);
            info->width = found.width;
            info->height = found.height;
            info->aspectX = found.aspectX;
            info->aspectY = found.aspectY;
            info->videoCoding = found.videoCoding;
            info->frameRate = found.frameRate;
            info->duration = found.Duration();
            info->chapterCount = static_cast<LONG>(found.chapters.size());
            info->audioCount = static_cast<LONG>(found.audio.size());
            info->subpictureCount = static_cast<LONG>(found.subpictures.size());
            info->titleSet = found.titleSet;
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleAudioCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count, [&](const DvdTitle& found) { *count = static_cast<LONG>(found.audio.size()); });
    }
    HRESULT STDMETHODCALLTYPE GetTitleAudioInfo(LONG title, LONG stream, DvdSourceAudioStreamInfo* info) override
    {
        return WithEntry(title, stream, info, &DvdTitle::audio);
    }
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count,
                         [&](const DvdTitle& found) { *count = static_cast<LONG>(found.subpictures.size()); });
    }
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureInfo(LONG title, LONG stream, DvdSourceSubpictureInfo* info) override
    {
        return WithEntry(title, stream, info, &DvdTitle::subpictures);
    }
    HRESULT STDMETHODCALLTYPE GetChapterCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count,
                         [&](const DvdTitle& found) { *count = static_cast<LONG>(found.chapters.size()); });
    }
    HRESULT STDMETHODCALLTYPE GetChapterDuration(LONG title, LONG chapter, LONG, LONGLONG* duration) override
    {
        return WithEntry(title, chapter, duration, &DvdTitle::chapters);
    }
    // Gives empty texts for a chapter that exists. The capacities are not read, so a non-null
    // buffer must have room for one char.
    HRESULT STDMETHODCALLTYPE GetChapterText(LONG title, LONG chapter, LONG* firstSet, char* first, LONG,
                                             LONG* secondSet, char* second, LONG, LONG* preferSecond) override
    {
        LONGLONG duration = 0;
        // The duration itself is not used: the call checks that title and chapter exist, so bad
        // numbers fail before a buffer is touched.
        const HRESULT hr = GetChapterDuration(title, chapter, 0, &duration);
        if (FAILED(hr))
            return hr;
        // DVDs carry no chapter names.
        for (char* text : {first, second})
            if (text)
                *text = 0;
        for (LONG* flag : {firstSet, secondSet, preferSecond})
            if (flag)
                *flag = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTitleAngleCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count, [&](const DvdTitle& found) { *count = found.angles; });
    }
    // The title whose streams were last opened. After SelectTitle it can differ from
    // GetSelectedTitle until Apply succeeds.
    HRESULT STDMETHODCALLTYPE GetCurrentTitle(LONG* title) override
    {
        if (!title)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        *title = m_applied.title;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetChapterStart(LONG title, LONG chapter, LONG, LONGLONG* start) override
    {
        // Adds up the chapters before the given one: with 60, 90 and 30 s, chapter 2 starts at 150
        // s. A negative chapter gives 0, and one past the end gives the whole 180 s, not an error.
        return WithTitle(title, start, [&](const DvdTitle& found) {
            *start = 0;
            for (LONG index = 0; index < chapter && index < static_cast<LONG>(found.chapters.size()); ++index)
                *start += found.chapters[index];
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleText(LONG, LONG*, char*, LONG, LONG*, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAudioText(LONG, LONG, char*, LONG, LONG*, LONG) override { return E_NOTIMPL; }

    // IDvdPlusControls2: titles and chapters count from 0.
    HRESULT STDMETHODCALLTYPE GetSelectedTitle(LONG* title) override
    {
        if (!title)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        *title = m_selected.title;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SelectTitle(LONG title) override { return SelectChapter(title, 0); }
    // Only records the choice; the streams stay as they are until Apply. A title without chapters
    // is refused even for chapter 0, so SelectTitle fails on it as well.
    HRESULT STDMETHODCALLTYPE SelectChapter(LONG title, LONG chapter) override
    {
        CAutoLock lock(m_filterLock);
        // The title is tested first, because the chapter test indexes titles with it.
        if (title < 0 || title >= static_cast<LONG>(m_disc.titles.size()) || chapter < 0 ||
            chapter >= static_cast<LONG>(m_disc.titles[title].chapters.size()))
            return E_INVALIDARG;
        m_selected = {title, chapter};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Apply() override
    {
        CAutoLock lock(m_filterLock);
        if (m_state != State_Stopped)
            return VFW_E_NOT_STOPPED;
        // OpenSelection indexes the titles unchecked, so it must not be reached without a disc.
        if (m_disc.titles.empty())
            return VFW_E_NOT_CONNECTED;
        // Built in locals: when opening fails, the present streams and m_applied stay as they are,
        // while m_selected keeps the choice that failed.
        std::vector<StandInStream> streams;
        std::unique_ptr<FFmpegDemux> demux;
        const HRESULT hr = OpenSelection(m_disc, m_selected, streams, demux);
        if (FAILED(hr))
            return hr;
        SetStreams(streams, std::move(demux));
        m_applied = m_selected;
        return S_OK;
    }

protected:
    // Reads into a local disc, and only one that opened replaces m_disc. After a failure the
    // information methods still describe the earlier disc.
    HRESULT LoadStreams(LPCWSTR path, std::vector<StandInStream>& streams, std::unique_ptr<FFmpegDemux>& demux) override
    {
        DvdDisc disc;
        if (!ReadDvdDisc(path, disc))
            return VFW_E_INVALID_FILE_FORMAT;
        const HRESULT hr = OpenSelection(disc, Selection(), streams, demux);
        if (FAILED(hr))
            return hr;
        CAutoLock lock(m_filterLock);
        // The selections are reset along with the disc, since the old numbers may lie outside the
        // new titles.
        m_disc = std::move(disc);
        m_selected = m_applied = Selection();
        return S_OK;
    }

private:
    // Zero-based numbers; the default is the first title from its first chapter.
    struct Selection
    {
        LONG title = 0;
        LONG chapter = 0;
    };

    // The streams of a selection and the demultiplexer of its VOB sectors.
    static HRESULT OpenSelection(const DvdDisc& disc, Selection selection, std::vector<StandInStream>& streams,
                                 std::unique_ptr<FFmpegDemux>& demux)
    {
        const DvdTitle& title = disc.titles[selection.title];
        std::vector<FileRange> ranges = TitleFileRanges(disc, title, selection.chapter);
        if (ranges.empty())
            return VFW_E_INVALID_FILE_FORMAT;
        auto bytes = std::make_unique<FileRangeSource>(std::move(ranges));
        // Tested before demux and streams are written, so a refused title leaves both outputs
        // untouched.
        if (Scrambled(*bytes))
            return VFW_E_COPYPROT_FAILED;
        // Must be read before the move below, which leaves bytes null. A result of -1, for no
        // navigation pack at the start, is passed on to the demultiplexer.
        const LONGLONG start = NavigationStart(*bytes);
        demux = FFmpegDemux::Open(std::move(bytes), kMpegDemuxFormat, start);
        streams = TitleStreams(title, selection.chapter);
        return S_OK;
    }

    // Runs the reader on a title that exists: E_POINTER for a null out,
    // E_INVALIDARG for a title outside the disc.
    template <class Out, class Read>
    HRESULT WithTitle(LONG title, Out* out, Read read)
    {
        if (!out)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        // The lock stays held while the reader runs, so a load cannot replace the title being
        // read. Before a load the list is empty and every number is invalid.
        if (title < 0 || title >= static_cast<LONG>(m_disc.titles.size()))
            return E_INVALIDARG;
        read(m_disc.titles[title]);
        return S_OK;
    }

    // Copies one element of a title's list, chosen by member pointer: audio, subpictures or
    // chapters. WithTitle returns S_OK once the reader has run, so a bad index travels through
    // result: with 2 audio streams, index 2 gives S_OK from WithTitle and E_INVALIDARG from here.
    template <class Out, class List>
    HRESULT WithEntry(LONG title, LONG index, Out* out, List DvdTitle::*list)
    {
        HRESULT result = S_OK;
        const HRESULT hr = WithTitle(title, out, [&](const DvdTitle& found) {
            const auto& entries = found.*list;
            if (index < 0 || index >= static_cast<LONG>(entries.size()))
                result = E_INVALIDARG;
            else
                *out = entries[index];
        });
        return FAILED(hr) ? hr : result;
    }

    // Replaced as a whole by LoadStreams.
    DvdDisc m_disc;
    // What the next Apply will open.
    Selection m_selected;
    // What was last opened; it changes only when an Apply or a load succeeds.
    Selection m_applied;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwDvdPlusSource, &CreateModuleObject<CDvdPlusSource>},
};
// Must match the number of entries in the table above.
const int g_FilterModuleClassCount = 1;
