/*
 * Chooses the writer for a format by its kind, after a range check common to all kinds, and
 * answers in advance whether an encoder would take the settings. MP3 has two encoders, told apart
 * by mp3Encoder.
 */
#include "EncodedFile.h"

#include "AudioFileError.h"

namespace nctfile {

std::unique_ptr<EncodedFile> CreateEncodedFile(const std::wstring& path, const EncoderFormat& format)
{
    // Comes before the makers run, so a format out of range never creates a file.
    if (format.channels < 1 || format.channels > 3 || format.frequency < 1000 || format.frequency > 192000)
        throw AudioFileError(kErrorFormatNotSupported, "The format is not supported.");
    switch (format.kind) {
    case FileKind::Wave:
        return CreateWaveFile(path, format);
    case FileKind::Mp3:
        return format.mp3Encoder == Mp3Encoder::Acm ? CreateAcmMp3File(path, format) : CreateLameMp3File(path, format);
    case FileKind::Mp2:
        return CreateMp2File(path, format);
    case FileKind::Wma:
        return CreateWmaFile(path, format);
    case FileKind::OggVorbis:
        return CreateVorbisFile(path, format);
    }
    throw AudioFileError(kErrorFormatNotSupported, "The format is not supported.");
}

bool EncoderAccepts(const EncoderFormat& format)
{
    switch (format.kind) {
    case FileKind::Mp3:
        return format.mp3Encoder == Mp3Encoder::Acm ? AcmEncodesMp3(format) : LameEncodesMp3(format);
    case FileKind::OggVorbis:
        return VorbisEncodes(format);
    // Kinds without a probe count as accepted here; their makers throw if the settings are
    // refused.
    default:
        return true;
    }
}

}  // namespace nctfile
