// The formats the audio file object writes and reads: the kind of file, the
// encoder settings of each kind, the WMA profiles and the format texts.
#pragma once

#include <string>

namespace nctfile {

enum class FileKind { Wave, Mp3, Mp2, OggVorbis, Wma };

// FormatTypeConstants numbers of the kinds, and the default (0).
constexpr long kFileTypeDefault = 0;
long FileTypeOf(FileKind kind);
// The kind of a FormatTypeConstants number other than the default; false for
// the types that are not written or read here.
bool KindOfFileType(long type, FileKind& kind);
// The kind that a file name's extension names; false for other extensions.
bool KindOfExtension(const std::wstring& path, FileKind& kind);

enum class Mp3Encoder { Acm = 1, Lame = 2 };

// What one file is encoded with. Channels 3 is joint stereo (two channels)
// for MPEG audio; bit rates are kbit/s.
struct EncoderFormat
{
    FileKind kind = FileKind::Wave;
    long frequency = 44100;
    long channels = 2;
    long bitsPerSample = 16;
    long bitrate = 128;
    long minBitrate = 0;
    long maxBitrate = 0;
    double quality = -1.0;  // Ogg Vorbis 0 to 10; below 0 the bit rates count instead
    Mp3Encoder mp3Encoder = Mp3Encoder::Lame;

    long FileChannels() const { return channels >= 2 ? 2 : 1; }
};

// The WMA profiles, numbered from 1.
struct WmaProfile
{
    long frequency;
    long channels;
    long bitrate;
};
constexpr long kWmaProfileCount = 51;
// The profile of a number; false outside 1 to kWmaProfileCount.
bool WmaProfileOf(long number, WmaProfile& profile);

// "MPEG Layer-3, 192 kbit/s, 44100 Hz, Stereo" and the like.
std::string FormatText(const EncoderFormat& format);

}  // namespace nctfile
