/*
 * Keeps at most one file open, a writer or a reader, and moves 16-bit sample arrays to or from it.
 * Create and Open first call Close, then start the array layout from that of the file.
 * SetArrayFormat may change the layout while the file is open: a reader converts on its own side,
 * while a writer gets a PcmConverter put in front of it. Settings are kept per kind and copied
 * into m_writerFormat at Create, so later changes affect only later files.
 */
#include "AudioFileSession.h"

#include "AudioFileError.h"

namespace nctfile {

namespace {

constexpr long kOpenRead = 1;

[[noreturn]] void NotSupported(const char* text)
{
    throw AudioFileError(kErrorFormatNotSupported, text);
}

}  // namespace

EncoderFormat& AudioFileSession::FormatOf(FileKind kind)
{
    // The const overload holds the one switch; casting const away is allowed because this overload
    // runs on a non-const session.
    return const_cast<EncoderFormat&>(static_cast<const AudioFileSession*>(this)->FormatOf(kind));
}

const EncoderFormat& AudioFileSession::FormatOf(FileKind kind) const
{
    switch (kind) {
    case FileKind::Mp3:
        return m_mp3;
    case FileKind::Mp2:
        return m_mp2;
    case FileKind::OggVorbis:
        return m_ogg;
    case FileKind::Wma:
        return m_wma;
    case FileKind::Wave:
        break;
    }
    return m_pcm;
}

void AudioFileSession::SetFormat(const EncoderFormat& format)
{
    if (format.frequency <= 0 || format.channels < 1 || format.channels > 3)
        NotSupported("The format is not supported.");
    EncoderFormat& kept = FormatOf(format.kind);
    // The MP3 encoder is chosen separately through SetMp3Encoder, so that choice has to survive
    // the copy of the whole format.
    const Mp3Encoder encoder = kept.mp3Encoder;
    kept = format;
    kept.mp3Encoder = encoder;
    m_lastKind = format.kind;
}

void AudioFileSession::SetWmaProfile(long profile)
{
    WmaProfile chosen{};
    if (!WmaProfileOf(profile, chosen))
        NotSupported("There is no WMA profile of this number.");
    // Only these three settings come from the profile; profile 1, for example, gives 8000 Hz, 1
    // channel and 24 kbit/s.
    m_wma.frequency = chosen.frequency;
    m_wma.channels = chosen.channels;
    m_wma.bitrate = chosen.bitrate;
    m_lastKind = FileKind::Wma;
}

bool AudioFileSession::Accepts(EncoderFormat format) const
{
    // The format came by value, so putting in the current encoder changes no stored setting.
    format.mp3Encoder = m_mp3.mp3Encoder;
    return format.frequency > 0 && format.channels >= 1 && format.channels <= 3 && EncoderAccepts(format);
}

void AudioFileSession::Create(const std::wstring& path, long type)
{
    // The previous file is finished first, even when the checks below then refuse the new one.
    Close();
    FileKind kind = m_lastKind;
    // KindOfExtension leaves kind alone when it finds no match, so m_lastKind stays as the
    // fallback and the result need not be tested.
    if (type == kFileTypeDefault)
        KindOfExtension(path, kind);
    else if (!KindOfFileType(type, kind))
        NotSupported("This file type is not written.");
    if (kind == FileKind::Wma && !m_wmaEnabled)
        NotSupported("WMA files are not enabled.");
    const EncoderFormat& format = FormatOf(kind);
    m_writer = CreateEncodedFile(path, format);
    m_writerFormat = format;
    m_framesWritten = 0;
    // Arrays begin in the file's own layout, so samples go straight to the writer until
    // SetArrayFormat asks for another one.
    m_arrayFrequency = format.frequency;
    m_arrayChannels = format.FileChannels();
    // If the drain in an earlier Close threw, its converter would still be here and would be
    // applied to this file.
    m_writeConverter.reset();
}

void AudioFileSession::Open(const std::wstring& path, long type, long mode)
{
    Close();
    FileKind kind = FileKind::Wave;
    // A type other than the default must be a known kind and not WMA, but it is only checked:
    // DecodedFile is given the path alone.
    if (mode != kOpenRead || (type != kFileTypeDefault && (!KindOfFileType(type, kind) || kind == FileKind::Wma)))
        NotSupported("This file type is not read.");
    m_reader = std::make_unique<DecodedFile>(path);
    m_arrayFrequency = m_reader->Frequency();
    m_arrayChannels = m_reader->Channels() >= 2 ? 2 : 1;
    m_reader->SetOutput(m_arrayFrequency, m_arrayChannels);
}

void AudioFileSession::Write(const std::vector<int16_t>& samples)
{
    if (!m_writer)
        throw AudioFileError(kErrorNoFile, "No file is open for writing.");
    if (samples.size() % static_cast<size_t>(m_arrayChannels) != 0)
        throw AudioFileError(kErrorInvalidArgument, "The array does not hold whole frames.");
    const size_t frames = samples.size() / static_cast<size_t>(m_arrayChannels);
    if (!m_writeConverter) {
        m_writer->Write(samples.data(), frames);
        m_framesWritten += static_cast<int64_t>(frames);
        return;
    }
    std::vector<int16_t> converted;
    // Interleaved 16-bit samples form a single plane, whatever the number of channels.
    const uint8_t* planes[] = {reinterpret_cast<const uint8_t*>(samples.data())};
    m_writeConverter->Convert(planes, static_cast<int>(frames), converted);
    // A change of rate changes the number of frames, so they are counted from the output;
    // m_framesWritten stays in frames of the file.
    const size_t outFrames = converted.size() / static_cast<size_t>(m_writerFormat.FileChannels());
    m_writer->Write(converted.data(), outFrames);
    m_framesWritten += static_cast<int64_t>(outFrames);
}

std::vector<int16_t> AudioFileSession::Read(long count)
{
    if (!m_reader)
        throw AudioFileError(kErrorNoFile, "No file is open for reading.");
    // An empty array means the end of the file: a count below one frame cannot be read.
    if (count < m_arrayChannels)
        throw AudioFileError(kErrorInvalidArgument, "The sample count holds no whole frame.");
    return m_reader->Read(static_cast<size_t>(count));
}

// The only place where the session calls Finish on the writer, so a written file is complete only
// after Close, or after the Create or Open that calls it.
void AudioFileSession::Close()
{
    m_reader.reset();
    if (!m_writer)
        return;
    // The file is closed whether or not its end could be written.
    std::unique_ptr<EncodedFile> writer = std::move(m_writer);
    // A null input drains the samples that the converter still holds; they must reach the writer
    // before Finish.
    if (m_writeConverter) {
        std::vector<int16_t> rest;
        m_writeConverter->Convert(nullptr, 0, rest);
        m_writeConverter.reset();
        writer->Write(rest.data(), rest.size() / static_cast<size_t>(m_writerFormat.FileChannels()));
    }
    writer->Finish();
}

void AudioFileSession::SetArrayFormat(long frequency, long channels)
{
    if (frequency <= 0 || channels < 1 || channels > 2)
        NotSupported("The array format is not supported.");
    // The reader is changed first: if it throws, the stored array layout still matches what it
    // delivers.
    if (m_reader)
        m_reader->SetOutput(frequency, channels);
    // With no file open these values last only until the next Create or Open, which overwrites
    // both.
    m_arrayFrequency = frequency;
    m_arrayChannels = channels;
    if (m_writer)
        MakeWriteConverter();
}

void AudioFileSession::MakeWriteConverter()
{
    // FileChannels counts joint stereo (3) as 2, so a stereo array at the same rate needs no
    // converter for such a file.
    if (m_arrayFrequency == m_writerFormat.frequency && m_arrayChannels == m_writerFormat.FileChannels()) {
        m_writeConverter.reset();
        return;
    }
    m_writeConverter = std::make_unique<PcmConverter>(AV_SAMPLE_FMT_S16, m_arrayFrequency, m_arrayChannels,
                                                      m_writerFormat.frequency, m_writerFormat.FileChannels());
}

long AudioFileSession::FileChannels() const
{
    if (m_reader)
        return m_reader->Channels();
    return m_writer ? m_writerFormat.FileChannels() : 0;
}

long AudioFileSession::FileFrames() const
{
    if (m_reader)
        return static_cast<long>(m_reader->Frames());
    return m_writer ? static_cast<long>(m_framesWritten) : 0;
}

// An open file describes itself; with none open, the text is that of the settings for the kind set
// last.
std::string AudioFileSession::FormatString() const
{
    if (m_reader)
        return m_reader->FormatText();
    if (m_writer)
        return FormatText(m_writerFormat);
    return FormatText(FormatOf(m_lastKind));
}

}  // namespace nctfile
