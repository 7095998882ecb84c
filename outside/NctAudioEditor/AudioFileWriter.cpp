/*
 * Picks a file kind from a name and writes a clip as that kind. WriteAudioFile first refuses sound
 * that the kind cannot take, then creates a part file, lets the kind's encoder fill it and commits
 * it last. Headerless kinds share one table of formats, used both for the check and for choosing
 * the encoder.
 */
#include "AudioFileWriter.h"

#include "EncodedFile.h"

#include <cwctype>

namespace {

// G.72x and VOX files are telephone sound: 8 kHz mono.
constexpr DWORD kTelephoneRate = 8000;
// The most sound data that a WAV file's 32-bit sizes can count.
constexpr ULONGLONG kMaxWaveDataBytes = 0xFFFFFFFFull - 36;

HRESULT WriteHeaderless(CPartFile& file, const PcmClip& clip, const HeaderlessFormat& format,
                        const ProgressCallback& progress)
{
    switch (format.coding) {
    case HeaderlessCoding::G726:
        return WriteG726File(file, clip, format.bitsPerCode, progress);
    case HeaderlessCoding::DialogicAdpcm:
        return WriteVoxFile(file, clip, progress);
    case HeaderlessCoding::Pcm16:
        break;
    }
    return WriteRawFile(file, clip, progress);
}

}  // namespace

bool AudioFileKindOf(const std::wstring& path, AudioFileKind& kind)
{
    const size_t dot = path.find_last_of(L'.');
    // A dot before the last separator belongs to a folder: "C:\take.1\sound" has no extension and
    // is refused, while "a.b.WAV" gives ".wav".
    if (dot == std::wstring::npos || path.find_first_of(L"\\/", dot) != std::wstring::npos)
        return false;
    std::wstring extension = path.substr(dot);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    if (extension == L".wav")
        kind = AudioFileKind::Wave;
    else if (extension == L".mp3")
        kind = AudioFileKind::Mp3;
    else if (extension == L".ogg")
        kind = AudioFileKind::Ogg;
    else if (extension == L".wma")
        kind = AudioFileKind::Wma;
    else if (extension == L".g721")
        kind = AudioFileKind::G721;
    else if (extension == L".g723")
        kind = AudioFileKind::G723;
    else if (extension == L".g726")
        kind = AudioFileKind::G726;
    else if (extension == L".vox")
        kind = AudioFileKind::Vox;
    else if (extension == L".raw" || extension == L".pcm")
        kind = AudioFileKind::Raw;
    else
        return false;
    return true;
}

bool HeaderlessFormatOf(AudioFileKind kind, DWORD rawRate, WORD rawChannels, HeaderlessFormat& format)
{
    // Telephone sound is the starting point, and only Raw replaces rate and channels. The format
    // is overwritten even when the answer is false, so it counts only after true.
    format.sampleRate = kTelephoneRate;
    format.channels = 1;
    format.bitsPerCode = 0;
    switch (kind) {
    case AudioFileKind::G721:
    case AudioFileKind::G726:
        format.coding = HeaderlessCoding::G726;
        // 4 bits for each of 8000 samples a second make 32 kbit/s; the 3 bits of G.723 below make
        // 24.
        format.bitsPerCode = 4;
        return true;
    case AudioFileKind::G723:
        format.coding = HeaderlessCoding::G726;
        format.bitsPerCode = 3;
        return true;
    case AudioFileKind::Vox:
        format.coding = HeaderlessCoding::DialogicAdpcm;
        return true;
    case AudioFileKind::Raw:
        format.coding = HeaderlessCoding::Pcm16;
        format.sampleRate = rawRate;
        format.channels = rawChannels;
        return true;
    case AudioFileKind::Wave:
    case AudioFileKind::Mp3:
    case AudioFileKind::Ogg:
    case AudioFileKind::Wma:
        break;
    }
    return false;
}

bool AudioFileHolds(AudioFileKind kind, ULONGLONG frames, WORD channels)
{
    // A frame takes 2 bytes per channel, so stereo may have up to 1,073,741,814 frames. Dividing
    // the limit avoids an overflow that multiplying the frames could bring, and zero channels are
    // refused before the division.
    return kind != AudioFileKind::Wave || (channels && frames <= kMaxWaveDataBytes / (2ull * channels));
}

HRESULT WriteAudioFile(const std::wstring& path, const PcmClip& clip, AudioFileKind kind,
                       const ProgressCallback& progress)
{
    // The checks come before the part file is created, so refused sound touches nothing on disk.
    if (clip.channels < 1 || clip.channels > 2 || !clip.sampleRate ||
        !AudioFileHolds(kind, clip.Frames(), clip.channels))
        return E_INVALIDARG;
    HeaderlessFormat headerless;
    const bool isHeaderless = HeaderlessFormatOf(kind, clip.sampleRate, clip.channels, headerless);
    // Nothing is resampled here: a 44.1 kHz stereo clip is refused for VOX. Raw passes, as its
    // format was made from the clip's own rate and channels.
    if (isHeaderless && (clip.sampleRate != headerless.sampleRate || clip.channels != headerless.channels))
        return E_INVALIDARG;
    CPartFile file;
    HRESULT hr = file.Create(path);
    if (FAILED(hr))
        return hr;
    switch (kind) {
    case AudioFileKind::Wave:
        hr = WriteWaveFile(file, clip, progress);
        break;
    case AudioFileKind::Mp3:
        hr = WriteMp3File(file, clip, progress);
        break;
    case AudioFileKind::Ogg:
        hr = WriteOggFile(file, clip, progress);
        break;
    case AudioFileKind::Wma:
        hr = WriteWmaFile(file, clip, progress);
        break;
    // The kinds left over are the headerless ones, for which the format was filled in above.
    default:
        hr = WriteHeaderless(file, clip, headerless, progress);
        break;
    }
    // Returns without Commit, so the unfinished file never takes the requested name.
    if (FAILED(hr))
        return hr;
    hr = file.Commit();
    // 100 is reported only once the file has its name, as Commit can still fail after all the
    // sound is written.
    if (SUCCEEDED(hr) && progress)
        progress(100);
    return hr;
}
