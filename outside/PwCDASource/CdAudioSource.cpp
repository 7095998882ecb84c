// "PW CD Audio Source": the tracks of an audio CD as one WAVE stream that a
// WAVE parser reads. A folder (a drive or a disc folder image) streams the
// whole disc, a TrackNN.cda file that track. Its information interface shows
// all tracks of the disc as the chapters of one title (0); its navigation
// selects the whole disc (title 0) or one track (title 0, chapter = track
// index). A selection becomes the stream on Apply, at once while the output
// is unconnected, and when the output disconnects: a player that reconnects
// its WAVE parser after choosing a track streams that track.
#include "CdDisc.h"
#include "DShowAsyncOutputPin.h"
#include "DShowFilter.h"
#include "FilterModule.h"
#include "DvdPlusControls.h"
#include "IDvdSourceInfo.h"
#include "OutsideFilterClsids.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// MakeHeader fills exactly these bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for
// the data chunk's head. ReadStream takes the audio to start right after them.
constexpr LONG kWaveHeaderBytes = 44;
constexpr LONGLONG kUnitsPerSecond = 10000000;

// The sector count is widened before the multiplication, as 333,000 sectors (74 minutes) times
// 10,000,000 is far past a LONG. The division cuts: one sector gives 133,333 units.
LONGLONG SectorsToTime(LONG sectors)
{
    return static_cast<LONGLONG>(sectors) * kUnitsPerSecond / kCdSectorsPerSecond;
}

// The lowest byte goes first, as RIFF files need: 44100 (0xAC44) becomes 44 AC 00 00.
void PutLittle32(BYTE* p, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}

CMediaType WaveStreamType()
{
    CMediaType type;
    type.majortype = MEDIATYPE_Stream;
    type.subtype = MEDIASUBTYPE_WAVE;
    return type;
}

class CCdAudioSource;

// The pin keeps no stream data: reads and length queries go to the filter, which works them out
// from the current selection. A disconnect makes the filter take up the pending selection.
class CWavePin : public CAsyncOutputPin
{
public:
    CWavePin(CCdAudioSource* source, CCritSec& lock);

protected:
    LONG ReadAt(LONGLONG position, LONG length, BYTE* buffer) override;
    LONGLONG StreamLength() override;
    void BreakConnect() override;

private:
    // Not owned. The filter owns the pin through m_pin, so the pointer needs no reference count.
    CCdAudioSource* m_source;
};

// Choosing a track only sets m_pendingTrack; TakeSelection copies the chosen tracks to m_selected,
// and ReadStream serves those. Load and TakeSelection change the disc or the selection under both
// locks, filter lock first. A reader of m_disc therefore needs just one of them, and the parser's
// reads use the data lock alone.
class CCdAudioSource : public CBaseFilter, public IFileSourceFilter, public IDvdSourceInfo, public CDvdPlusControls
{
public:
    explicit CCdAudioSource(IUnknown* outer)
        : CBaseFilter(L"PW CD Audio Source", outer, m_filterLock, CLSID_PwCdAudioSource),
          m_pin(std::make_unique<CWavePin>(this, m_filterLock))
    {
    }

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // A null ppv skips these tests and is left to the base class.
        if (ppv && riid == IID_IFileSourceFilter)
            return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
        if (ppv && riid == IID_IDvdSourceInfo)
            return GetInterface(static_cast<IDvdSourceInfo*>(this), ppv);
        if (ppv && riid == IID_IDvdPlusControls2)
            return GetInterface(static_cast<IDvdPlusControls2*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    // The pin exists from construction on, but it is shown only once a disc is loaded.
    int GetPinCount() override
    {
        CAutoLock lock(m_filterLock);
        return m_disc ? 1 : 0;
    }
    CBasePin* GetPin(int index) override
    {
        CAutoLock lock(m_filterLock);
        return m_disc && index == 0 ? m_pin.get() : nullptr;
    }

    // IFileSourceFilter
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, const AM_MEDIA_TYPE*) override
    {
        if (!path)
            return E_POINTER;
        std::wstring folder = path;
        CdTrack only;
        const bool oneTrack = !PathIsDirectoryW(path) && ReadCdaFile(path, only);
        // Keeps the separator: "D:\Track03.cda" becomes "D:\". A bare file name gives an empty
        // folder, which OpenCdDisc reads as the current directory.
        if (oneTrack)
            folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
        else if (!PathIsDirectoryW(path))
            return VFW_E_INVALID_FILE_FORMAT;
        // The disc is opened into a local before any lock is taken, so slow drive access holds up
        // no other call, and a disc that fails to open leaves the loaded one in place.
        std::unique_ptr<CdDisc> disc = OpenCdDisc(folder);
        if (!disc)
            return VFW_E_INVALID_FILE_FORMAT;
        CAutoLock lock(m_filterLock);
        // A connected parser has already read a header with the old length, so the disc is not
        // exchanged under it.
        if (m_pin->IsConnected())
            return VFW_E_ALREADY_CONNECTED;
        CAutoLock data(m_dataLock);
        m_disc = std::move(disc);
        m_path = path;
        m_selected.clear();
        for (const CdTrack& track : m_disc->tracks)
            if (!oneTrack || track.number == only.number)
                m_selected.push_back(track);
        // The pending choice has to match m_selected. Otherwise the next disconnect, which calls
        // TakeSelection, would turn a single loaded track into the whole disc.
        m_pendingTrack = oneTrack && !m_selected.empty() ? IndexOf(m_selected.front()) : kWholeDisc;
        return m_selected.empty() ? VFW_E_INVALID_FILE_FORMAT : S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE* type) override
    {
        if (!path)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        // The extra character is the terminator. The caller frees the string with CoTaskMemFree;
        // before a Load it is an empty one.
        const size_t bytes = (m_path.size() + 1) * sizeof(WCHAR);
        *path = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!*path)
            return E_OUTOFMEMORY;
        std::memcpy(*path, m_path.c_str(), bytes);
        if (type)
            std::memset(type, 0, sizeof(*type));
        return S_OK;
    }

    // IDvdSourceInfo: one title whose chapters are the tracks.
    HRESULT STDMETHODCALLTYPE GetVolumeName(char*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDiscSerial(LONG*, LONG*, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRegions(LONG*, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDiscValue(LONG* value) override
    {
        return WithDisc(value, [&](const std::vector<CdTrack>& tracks) { *value = static_cast<LONG>(tracks.size()); });
    }
    HRESULT STDMETHODCALLTYPE GetTitleCount(LONG* count) override
    {
        return WithDisc(count, [&](const std::vector<CdTrack>&) { *count = 1; });
    }
    // Sectors are added up before the conversion, so that rounding happens once: three tracks of
    // one sector give 400,000 units, not three times 133,333.
    HRESULT STDMETHODCALLTYPE GetTitleDuration(LONG title, LONG, LONGLONG* duration, LONG) override
    {
        return WithTitle(title, duration, [&](const std::vector<CdTrack>& tracks) {
            LONG sectors = 0;
            for (const CdTrack& track : tracks)
                sectors += track.sectors;
            *duration = SectorsToTime(sectors);
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleInfo(LONG title, DvdSourceTitleInfo* info) override
    {
        return WithTitle(title, info, [&](const std::vector<CdTrack>& tracks) {
            *info = {};
            info->size = sizeof(*info);
            info->chapterCount = static_cast<LONG>(tracks.size());
            info->audioCount = 1;
            LONG sectors = 0;
            for (const CdTrack& track : tracks)
                sectors += track.sectors;
            info->duration = SectorsToTime(sectors);
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleAudioCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count, [&](const std::vector<CdTrack>&) { *count = 1; });
    }
    HRESULT STDMETHODCALLTYPE GetTitleAudioInfo(LONG title, LONG stream, DvdSourceAudioStreamInfo* info) override
    {
        // A null info passes this test on purpose, so that WithDisc answers it with E_POINTER.
        if (stream != 0 && info)
            return E_INVALIDARG;
        return WithTitle(title, info, [&](const std::vector<CdTrack>&) {
            *info = {};
            info->size = sizeof(*info);
            info->coding = DVD_AUDIO_LPCM;
            info->channels = 2;
            info->sampleRate = 44100;
            info->bitsPerSample = 16;
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count, [&](const std::vector<CdTrack>&) { *count = 0; });
    }
    // GetTitleSubpictureCount reports none, so no index can be valid.
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureInfo(LONG, LONG, DvdSourceSubpictureInfo*) override
    {
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE GetChapterCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count,
                         [&](const std::vector<CdTrack>& tracks) { *count = static_cast<LONG>(tracks.size()); });
    }
    HRESULT STDMETHODCALLTYPE GetChapterDuration(LONG title, LONG chapter, LONG, LONGLONG* duration) override
    {
        return WithTrack(title, chapter, duration,
                         [&](const CdTrack& track) { *duration = SectorsToTime(track.sectors); });
    }
    // Only firstSet is required, as the pointer that WithTrack checks. The other outputs may be
    // null and are skipped; the texts come back as empty strings and the flags as 0.
    HRESULT STDMETHODCALLTYPE GetChapterText(LONG title, LONG chapter, LONG* firstSet, char* first, LONG,
                                             LONG* secondSet, char* second, LONG, LONG* preferSecond) override
    {
        // A disc image carries no CD-TEXT.
        return WithTrack(title, chapter, firstSet, [&](const CdTrack&) {
            for (char* text : {first, second})
                if (text)
                    *text = 0;
            for (LONG* flag : {firstSet, secondSet, preferSecond})
                if (flag)
                    *flag = 0;
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleAngleCount(LONG title, LONG* count) override
    {
        return WithTitle(title, count, [&](const std::vector<CdTrack>&) { *count = 1; });
    }
    HRESULT STDMETHODCALLTYPE GetCurrentTitle(LONG* title) override
    {
        return WithDisc(title, [&](const std::vector<CdTrack>&) { *title = 0; });
    }
    HRESULT STDMETHODCALLTYPE GetChapterStart(LONG title, LONG chapter, LONG, LONGLONG* start) override
    {
        // Adds the tracks before the chapter. With tracks of 750 sectors (10 seconds), chapter 2
        // starts at 200,000,000 units. The chapter is not range checked: a negative one gives 0,
        // and one past the end gives the whole duration.
        return WithTitle(title, start, [&](const std::vector<CdTrack>& tracks) {
            LONG sectors = 0;
            for (LONG index = 0; index < chapter && index < static_cast<LONG>(tracks.size()); ++index)
                sectors += tracks[index].sectors;
            *start = SectorsToTime(sectors);
        });
    }
    HRESULT STDMETHODCALLTYPE GetTitleText(LONG, LONG*, char*, LONG, LONG*, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAudioText(LONG, LONG, char*, LONG, LONG*, LONG) override { return E_NOTIMPL; }

    // IDvdPlusControls2
    HRESULT STDMETHODCALLTYPE GetSelectedTitle(LONG* title) override
    {
        return WithDisc(title, [&](const std::vector<CdTrack>&) { *title = 0; });
    }
    HRESULT STDMETHODCALLTYPE SelectTitle(LONG title) override
    {
        CAutoLock lock(m_filterLock);
        if (!m_disc)
            return VFW_E_NOT_CONNECTED;
        if (title != 0)
            return E_INVALIDARG;
        // While the pin is connected this is only noted; Apply or the disconnect brings it into
        // effect.
        m_pendingTrack = kWholeDisc;
        TakeSelectionIfUnconnected();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SelectChapter(LONG title, LONG chapter) override
    {
        CAutoLock lock(m_filterLock);
        if (!m_disc)
            return VFW_E_NOT_CONNECTED;
        // The chapter is an index from 0 into the track list, not a track number. On a drive whose
        // track 1 holds data, OpenDrive leaves that track out and chapter 0 is track 2.
        if (title != 0 || chapter < 0 || chapter >= static_cast<LONG>(m_disc->tracks.size()))
            return E_INVALIDARG;
        m_pendingTrack = chapter;
        TakeSelectionIfUnconnected();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Apply() override
    {
        CAutoLock lock(m_filterLock);
        if (!m_disc)
            return VFW_E_NOT_CONNECTED;
        // Changing m_selected changes the length and the meaning of each stream position, so a
        // paused or running filter refuses.
        if (m_state != State_Stopped)
            return VFW_E_NOT_STOPPED;
        TakeSelection();
        return S_OK;
    }

    // The pending selection becomes the stream.
    void TakeSelection()
    {
        // Callers such as Apply already hold the filter lock, so the locks must allow the same
        // thread to enter again. The order, filter lock before data lock, must stay the same
        // everywhere to avoid a deadlock.
        CAutoLock lock(m_filterLock);
        CAutoLock data(m_dataLock);
        // A disconnect calls this without checking for a disc.
        if (!m_disc)
            return;
        // The index is valid for the current disc: SelectChapter checks its range, and Load sets
        // it anew together with m_disc.
        if (m_pendingTrack == kWholeDisc)
            m_selected = m_disc->tracks;
        else
            m_selected = {m_disc->tracks[m_pendingTrack]};
    }

    // The WAVE stream: a header and the selected tracks' sectors. The parser
    // pulls it on its own thread, also while a connection holds the filter
    // lock, so the stream has a lock of its own.
    LONG ReadStream(LONGLONG position, LONG length, BYTE* buffer)
    {
        CAutoLock lock(m_dataLock);
        if (!m_disc || position < 0)
            return 0;
        const LONGLONG total = StreamBytes();
        // Cuts the request to the end of the stream. One track of one sector makes 2396 bytes, so
        // 200 bytes asked for at 2300 become 96; from a position past the end, nothing is read.
        length = static_cast<LONG>(std::min<LONGLONG>(length, std::max<LONGLONG>(0, total - position)));
        LONG done = 0;
        while (done < length) {
            const LONGLONG at = position + done;
            // A read may begin in the header and run on into the audio: 10 bytes at position 40
            // take 4 from the header, then the loop goes round for 6 of the first track.
            if (at < kWaveHeaderBytes) {
                BYTE header[kWaveHeaderBytes];
                MakeHeader(header, static_cast<DWORD>(total - kWaveHeaderBytes));
                const LONG take = std::min<LONG>(length - done, kWaveHeaderBytes - static_cast<LONG>(at));
                std::memcpy(buffer + done, header + at, take);
                done += take;
                continue;
            }
            LONGLONG audio = at - kWaveHeaderBytes;
            const CdTrack* track = nullptr;
            // Finds the track that holds the position and leaves audio as the offset into it. With
            // two tracks of 10 sectors (23,520 bytes each), audio byte 30,000 is byte 6,480 of the
            // second. A track of no sectors is passed over.
            for (const CdTrack& candidate : m_selected) {
                const LONGLONG bytes = static_cast<LONGLONG>(candidate.sectors) * kCdSectorBytes;
                if (audio < bytes) {
                    track = &candidate;
                    break;
                }
                audio -= bytes;
            }
            if (!track)
                break;
            // One read stays within one track, because the next selected track need not follow it
            // directly on the disc. The loop fetches the rest from there.
            const LONGLONG left = static_cast<LONGLONG>(track->sectors) * kCdSectorBytes - audio;
            const LONG take = static_cast<LONG>(std::min<LONGLONG>(length - done, left));
            // After a failed read, the bytes copied so far are still reported, so the caller sees
            // a short count, or 0 if nothing came before.
            if (!m_disc->Read(static_cast<LONGLONG>(track->startSector) * kCdSectorBytes + audio, take, buffer + done))
                break;
            done += take;
        }
        return done;
    }

    LONGLONG StreamBytes()
    {
        // The pin calls this without a lock; ReadStream calls it with the data lock already held.
        CAutoLock lock(m_dataLock);
        LONGLONG bytes = kWaveHeaderBytes;
        for (const CdTrack& track : m_selected)
            bytes += static_cast<LONGLONG>(track.sectors) * kCdSectorBytes;
        return bytes;
    }

private:
    // Lies outside the track indexes, which start at 0.
    static constexpr LONG kWholeDisc = -1;

    void TakeSelectionIfUnconnected()
    {
        if (!m_pin->IsConnected())
            TakeSelection();
    }

    // Matches by track number, since the track read from the .cda file is a separate copy from the
    // one in the disc's list. Needs m_disc to be set.
    LONG IndexOf(const CdTrack& track) const
    {
        for (size_t index = 0; index < m_disc->tracks.size(); ++index)
            if (m_disc->tracks[index].number == track.number)
                return static_cast<LONG>(index);
        return kWholeDisc;
    }

    static void MakeHeader(BYTE* header, DWORD dataBytes)
    {
        std::memcpy(header, "RIFF", 4);
        // The RIFF size leaves out its own 8 bytes of head: 44 - 8 = 36 bytes of header plus the
        // audio. For 23,520 audio bytes it is 23,556.
        PutLittle32(header + 4, dataBytes + 36);
        std::memcpy(header + 8, "WAVEfmt ", 8);
        PutLittle32(header + 16, 16);
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = 44100;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = 44100 * 4;
        // Only the first 16 bytes go in, as the chunk size above says; cbSize, the last field, is
        // not part of a plain PCM format chunk.
        std::memcpy(header + 20, &format, 16);
        std::memcpy(header + 36, "data", 4);
        PutLittle32(header + 40, dataBytes);
    }

    // The information getters run through here: null output first, then no disc. The reader runs
    // with the filter lock held, so Load cannot replace the track list while it is in use.
    template <class Out, class Read>
    HRESULT WithDisc(Out* out, Read read)
    {
        if (!out)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        if (!m_disc)
            return VFW_E_NOT_CONNECTED;
        read(m_disc->tracks);
        return S_OK;
    }

    template <class Out, class Read>
    HRESULT WithTitle(LONG title, Out* out, Read read)
    {
        // A wrong title with a null output goes on to WithDisc, so the null pointer is the error
        // reported. A wrong title is reported even when no disc is loaded.
        if (title != 0 && out)
            return E_INVALIDARG;
        return WithDisc(out, read);
    }

    template <class Out, class Read>
    HRESULT WithTrack(LONG title, LONG chapter, Out* out, Read read)
    {
        // The reader passed down returns nothing, so a bad chapter is carried out in this
        // variable. It counts only if the title and disc checks succeeded.
        HRESULT result = S_OK;
        const HRESULT hr = WithTitle(title, out, [&](const std::vector<CdTrack>& tracks) {
            if (chapter < 0 || chapter >= static_cast<LONG>(tracks.size()))
                result = E_INVALIDARG;
            else
                read(tracks[chapter]);
        });
        return FAILED(hr) ? hr : result;
    }

    CCritSec m_filterLock;
    // Guards the stream's data against the parser's thread. Code that holds it must not go on to
    // take the filter lock.
    CCritSec m_dataLock;
    std::unique_ptr<CWavePin> m_pin;
    std::unique_ptr<CdDisc> m_disc;
    // Copies of the disc's track entries, in stream order. Their sizes alone determine the
    // stream's length.
    std::vector<CdTrack> m_selected;
    LONG m_pendingTrack = kWholeDisc;  // the track index that Apply selects
    std::wstring m_path;
};

// The pin's methods stand after the filter class because they call into it and need its full
// definition.
CWavePin::CWavePin(CCdAudioSource* source, CCritSec& lock)
    : CAsyncOutputPin(source, lock, L"Output", WaveStreamType()), m_source(source)
{
}

LONG CWavePin::ReadAt(LONGLONG position, LONG length, BYTE* buffer)
{
    return m_source->ReadStream(position, length, buffer);
}

LONGLONG CWavePin::StreamLength()
{
    return m_source->StreamBytes();
}

void CWavePin::BreakConnect()
{
    CAsyncOutputPin::BreakConnect();
    // Comes after the base class has broken the connection, so the new selection is in place for
    // the next parser that connects.
    m_source->TakeSelection();
}

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwCdAudioSource, &CreateModuleObject<CCdAudioSource>},
};
// Has to match the number of entries in the table above.
const int g_FilterModuleClassCount = 1;
