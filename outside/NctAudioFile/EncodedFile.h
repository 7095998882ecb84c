// A file being written in one of the formats: 16-bit interleaved frames of
// the format's rate and channels in, the encoded file out. Failures throw
// AudioFileError; a format that the encoder refuses throws before the file
// is created.
#pragma once

#include "AudioFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace nctfile {

class EncodedFile
{
public:
    virtual ~EncodedFile() = default;
    virtual void Write(const int16_t* samples, size_t frames) = 0;
    // Writes what the encoder still holds and completes the file's headers.
    virtual void Finish() = 0;
};

std::unique_ptr<EncodedFile> CreateEncodedFile(const std::wstring& path, const EncoderFormat& format);
// Whether the encoder of the format's kind takes these settings (MP3: the
// encoder that the format names).
bool EncoderAccepts(const EncoderFormat& format);

// The makers of each kind (files of their own).
std::unique_ptr<EncodedFile> CreateWaveFile(const std::wstring& path, const EncoderFormat& format);
std::unique_ptr<EncodedFile> CreateLameMp3File(const std::wstring& path, const EncoderFormat& format);
std::unique_ptr<EncodedFile> CreateAcmMp3File(const std::wstring& path, const EncoderFormat& format);
std::unique_ptr<EncodedFile> CreateMp2File(const std::wstring& path, const EncoderFormat& format);
std::unique_ptr<EncodedFile> CreateWmaFile(const std::wstring& path, const EncoderFormat& format);
std::unique_ptr<EncodedFile> CreateVorbisFile(const std::wstring& path, const EncoderFormat& format);
bool LameEncodesMp3(const EncoderFormat& format);
bool AcmEncodesMp3(const EncoderFormat& format);
bool VorbisEncodes(const EncoderFormat& format);

}  // namespace nctfile
