// What the audio file object does, without COM: the format settings of each
// kind, the file being written or read, and the layout of the sample arrays.
// Failures throw AudioFileError.
#pragma once

#include "AudioFormat.h"
#include "DecodedFile.h"
#include "EncodedFile.h"
#include "PcmConverter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nctfile {

class AudioFileSession
{
public:
    void SetFormat(const EncoderFormat& format);
    void SetWmaProfile(long profile);
    void EnableWma(bool enabled) { m_wmaEnabled = enabled; }
    Mp3Encoder GetMp3Encoder() const { return m_mp3.mp3Encoder; }
    void SetMp3Encoder(Mp3Encoder encoder) { m_mp3.mp3Encoder = encoder; }
    // Whether the kind's encoder takes the settings (the MP3 encoder chosen now).
    bool Accepts(EncoderFormat format) const;

    // type: a FormatTypeConstants number; the default chooses by the name's
    // extension, else the kind whose format was set last.
    void Create(const std::wstring& path, long type);
    // mode: 1, for reading; the kind is found from the contents.
    void Open(const std::wstring& path, long type, long mode);
    void Write(const std::vector<int16_t>& samples);
    std::vector<int16_t> Read(long count);
    void Close();

    void SetArrayFormat(long frequency, long channels);
    long ArrayFrequency() const { return m_arrayFrequency; }
    long ArrayChannels() const { return m_arrayChannels; }
    long FileChannels() const;
    long FileFrames() const;
    std::string FormatString() const;

private:
    EncoderFormat& FormatOf(FileKind kind);
    const EncoderFormat& FormatOf(FileKind kind) const;
    void MakeWriteConverter();

    EncoderFormat m_pcm{FileKind::Wave};
    EncoderFormat m_mp3{FileKind::Mp3};
    EncoderFormat m_mp2{FileKind::Mp2};
    EncoderFormat m_ogg{FileKind::OggVorbis};
    EncoderFormat m_wma{FileKind::Wma};
    FileKind m_lastKind = FileKind::Wave;
    bool m_wmaEnabled = false;

    long m_arrayFrequency = 44100;
    long m_arrayChannels = 2;

    std::unique_ptr<EncodedFile> m_writer;
    EncoderFormat m_writerFormat;
    std::unique_ptr<PcmConverter> m_writeConverter;
    int64_t m_framesWritten = 0;
    std::unique_ptr<DecodedFile> m_reader;
};

}  // namespace nctfile
