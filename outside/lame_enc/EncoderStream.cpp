/*
 * Runs one LAME encoder from a configuration record to the finished file's tag. Open creates the
 * encoder, applies the record and initialises it, and gives out a stream only if all of that
 * worked. Encode, EncodeFloat and Flush write straight into the caller's buffer, which must hold
 * OutputBufferSize() bytes for a chunk of at most ChunkSamples(); Written turns their LAME results
 * into the interface's codes. WriteInfoTag belongs after Flush, once the totals it records are
 * final.
 */
#include "EncoderStream.h"

#include "EncoderConfig.h"

#include <vector>

namespace {

// Where the first audio frame starts: after an ID3v2 tag at the start.
DWORD FirstFrameOffset(HANDLE file)
{
    BYTE header[10] = {};
    DWORD read = 0;
    // A file shorter than the ten header bytes, or one without the "ID3" mark, has its first frame
    // at offset 0.
    if (!ReadFile(file, header, sizeof(header), &read, nullptr) || read < sizeof(header) || header[0] != 'I' ||
        header[1] != 'D' || header[2] != '3')
        return 0;
    // The tag size has seven bits in each byte: 00 00 02 01 is 2 * 128 + 1 = 257, so the audio
    // starts at 10 + 257 = 267, or at 277 with a footer.
    const DWORD size = (header[6] & 0x7Fu) << 21 | (header[7] & 0x7Fu) << 14 | (header[8] & 0x7Fu) << 7 |
                       (header[9] & 0x7Fu);
    const DWORD footer = (header[5] & 0x10) != 0 ? 10 : 0;
    return sizeof(header) + size + footer;
}

}  // namespace

std::unique_ptr<EncoderStream> EncoderStream::Open(const BE_CONFIG& config, BE_ERR& error)
{
    lame_t lame = lame_init();
    if (lame == nullptr) {
        error = BE_ERR_NO_MORE_HANDLES;
        return nullptr;
    }
    // The stream owns the encoder from here on, so the error returns below close it through the
    // destructor.
    std::unique_ptr<EncoderStream> stream(new EncoderStream(lame));
    error = ApplyEncoderConfig(config, lame);
    if (error != BE_ERR_SUCCESSFUL)
        return nullptr;
    if (lame_init_params(lame) < 0) {
        error = BE_ERR_INVALID_FORMAT_PARAMETERS;
        return nullptr;
    }
    return stream;
}

EncoderStream::~EncoderStream()
{
    lame_close(m_lame);
}

DWORD EncoderStream::ChunkSamples() const
{
    // The frame size is per channel: 1152 samples in stereo make a chunk of 2304.
    return static_cast<DWORD>(lame_get_framesize(m_lame) * lame_get_num_channels(m_lame));
}

DWORD EncoderStream::OutputBufferSize() const
{
    // LAME's bound for one call: 1.25 times the samples per channel plus 7200.
    return static_cast<DWORD>(lame_get_framesize(m_lame)) * 5 / 4 + 7200;
}

BE_ERR EncoderStream::Written(int result, DWORD& written) const
{
    if (result < 0) {
        written = 0;
        // LAME returns -1 when the output buffer is too small; its other errors share one code
        // here.
        return result == -1 ? BE_ERR_BUFFER_TOO_SMALL : BE_ERR_INVALID_FORMAT_PARAMETERS;
    }
    written = static_cast<DWORD>(result);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR EncoderStream::Encode(DWORD samples, const SHORT* pcm, BYTE* output, DWORD& written)
{
    // An output size of 0 stands for a buffer of OutputBufferSize() bytes.
    if (lame_get_num_channels(m_lame) == 1)
        return Written(lame_encode_buffer(m_lame, pcm, pcm, static_cast<int>(samples), output, 0), written);
    // LAME counts samples per channel, so 2304 interleaved values are passed as 1152.
    return Written(
        lame_encode_buffer_interleaved(m_lame, const_cast<SHORT*>(pcm), static_cast<int>(samples / 2), output, 0),
        written);
}

BE_ERR EncoderStream::EncodeFloat(DWORD samples, const float* left, const float* right, BYTE* output, DWORD& written)
{
    // A stereo stream without a right buffer gets the left one on both channels.
    if (lame_get_num_channels(m_lame) == 1 || right == nullptr)
        right = left;
    return Written(lame_encode_buffer_float(m_lame, left, right, static_cast<int>(samples), output, 0), written);
}

BE_ERR EncoderStream::Flush(BYTE* output, DWORD& written)
{
    return Written(lame_encode_flush(m_lame, output, 0), written);
}

BE_ERR EncoderStream::WriteInfoTag(LPCSTR fileName) const
{
    // With a size of 0 the call only tells the length of the frame, which is 0 when there is no
    // tag.
    std::vector<unsigned char> frame(lame_get_lametag_frame(m_lame, nullptr, 0));
    if (frame.empty())
        return BE_ERR_SUCCESSFUL;
    if (lame_get_lametag_frame(m_lame, frame.data(), frame.size()) != frame.size())
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    HANDLE file = CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    DWORD writtenBytes = 0;
    // FirstFrameOffset has moved the file pointer by reading, so the position is set from the
    // start of the file. The frame then replaces bytes in place and the file keeps its length.
    const bool ok = SetFilePointer(file, static_cast<LONG>(FirstFrameOffset(file)), nullptr, FILE_BEGIN) !=
                        INVALID_SET_FILE_POINTER &&
                    WriteFile(file, frame.data(), static_cast<DWORD>(frame.size()), &writtenBytes, nullptr) &&
                    writtenBytes == frame.size();
    CloseHandle(file);
    return ok ? BE_ERR_SUCCESSFUL : BE_ERR_INVALID_FORMAT_PARAMETERS;
}
