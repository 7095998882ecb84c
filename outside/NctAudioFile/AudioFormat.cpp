/*
 * Maps file kinds to type numbers and extensions through one table, looks up WMA profiles and
 * builds the format texts. The lookups that return a bool write their out parameter only on
 * success, so a caller can preset a fallback, as AudioFileSession::Create does. A new kind needs a
 * row in kKinds and a case in FormatText; without them its lookups fail and its text is the bare
 * rate.
 */
#include "AudioFormat.h"

#include <cwctype>
#include <iterator>

namespace nctfile {

namespace {

// One row serves three lookups: kind to type, type to kind and extension to kind. Extensions are
// stored in lower case with their dot, because KindOfExtension compares them in that form.
struct KindRow
{
    FileKind kind;
    long type;
    const wchar_t* extension;
};

const KindRow kKinds[] = {
    {FileKind::Wave, 1, L".wav"}, {FileKind::Mp3, 2, L".mp3"},  {FileKind::OggVorbis, 6, L".ogg"},
    {FileKind::Wma, 11, L".wma"}, {FileKind::Mp2, 12, L".mp2"},
};

// Lowest rates and bit rates first; 24 is 44.1 kHz stereo at 128 kbit/s.
const WmaProfile kWmaProfiles[kWmaProfileCount] = {
    {8000, 1, 24},   {8000, 2, 24},   {11025, 1, 24},  {11025, 2, 32},  {16000, 1, 24},  {16000, 1, 32},
    {16000, 2, 32},  {16000, 2, 48},  {22050, 1, 32},  {22050, 1, 48},  {22050, 2, 32},  {22050, 2, 48},
    {22050, 2, 64},  {32000, 1, 48},  {32000, 2, 48},  {32000, 2, 64},  {32000, 2, 80},  {44100, 1, 48},
    {44100, 1, 64},  {44100, 2, 48},  {44100, 2, 64},  {44100, 2, 80},  {44100, 2, 96},  {44100, 2, 128},
    {44100, 2, 160}, {44100, 2, 192}, {44100, 2, 256}, {44100, 2, 320}, {48000, 1, 64},  {48000, 1, 96},
    {48000, 1, 128}, {48000, 2, 64},  {48000, 2, 96},  {48000, 2, 128}, {48000, 2, 160}, {48000, 2, 192},
    {48000, 2, 256}, {48000, 2, 320}, {44100, 1, 80},  {44100, 1, 96},  {44100, 1, 128}, {32000, 1, 32},
    {32000, 1, 64},  {32000, 2, 96},  {32000, 2, 128}, {22050, 1, 64},  {22050, 2, 96},  {16000, 2, 64},
    {11025, 1, 32},  {11025, 2, 48},  {8000, 1, 32},
};

std::string ChannelText(long channels)
{
    return channels >= 3 ? "Joint Stereo" : channels == 2 ? "Stereo" : "Mono";
}

std::string RateText(long frequency, long channels)
{
    return std::to_string(frequency) + " Hz, " + ChannelText(channels);
}

}  // namespace

long FileTypeOf(FileKind kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.type;
    return kFileTypeDefault;
}

bool KindOfFileType(long type, FileKind& kind)
{
    for (const KindRow& row : kKinds)
        if (row.type == type) {
            kind = row.kind;
            return true;
        }
    return false;
}

bool KindOfExtension(const std::wstring& path, FileKind& kind)
{
    // Searching for the separators as well keeps a dot in a folder name from counting: in
    // "a.mp3\song" the last hit is the backslash, so there is no extension.
    const size_t dot = path.find_last_of(L".\\/");
    if (dot == std::wstring::npos || path[dot] != L'.')
        return false;
    std::wstring extension = path.substr(dot);
    // Makes the match ignore case: "Song.MP3" is compared as ".mp3".
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    for (const KindRow& row : kKinds)
        if (extension == row.extension) {
            kind = row.kind;
            return true;
        }
    return false;
}

bool WmaProfileOf(long number, WmaProfile& profile)
{
    // Numbers start at 1 and the array at 0, so 1 to 51 map to rows 0 to 50, while 0 and 52 are
    // refused before the array is touched.
    if (number < 1 || number > kWmaProfileCount)
        return false;
    profile = kWmaProfiles[number - 1];
    return true;
}

std::string FormatText(const EncoderFormat& format)
{
    const std::string rate = RateText(format.frequency, format.channels);
    switch (format.kind) {
    case FileKind::Wave:
        return "PCM, " + rate + ", " + std::to_string(format.bitsPerSample) + " Bit";
    case FileKind::Mp3:
        return "MPEG Layer-3, " + std::to_string(format.bitrate) + " kbit/s, " + rate;
    case FileKind::Mp2:
        return "MPEG Layer-2, " + std::to_string(format.bitrate) + " kbit/s, " + rate;
    case FileKind::OggVorbis:
        // The cast drops the fraction, so a quality of 7.5 is shown as 7; a negative quality means
        // that the bit rate is shown instead.
        if (format.quality >= 0)
            return "Ogg Vorbis, quality " + std::to_string(static_cast<int>(format.quality)) + ", " + rate;
        return "Ogg Vorbis, " + std::to_string(format.bitrate) + " kbit/s, " + rate;
    case FileKind::Wma:
        return "Windows Media Audio V2, " + std::to_string(format.bitrate) + " kbit/s, " + rate;
    }
    return rate;
}

}  // namespace nctfile
