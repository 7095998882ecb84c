// One MP3 encoding stream of the encoder interface, over LAME.
#pragma once

#include <BladeMP3EncDLL.h>

#include <lame/lame.h>

#include <memory>

class EncoderStream
{
public:
    // The stream for a configuration record; nullptr with the interface's
    // error in error when the record is refused.
    static std::unique_ptr<EncoderStream> Open(const BE_CONFIG& config, BE_ERR& error);
    ~EncoderStream();
    EncoderStream(const EncoderStream&) = delete;
    EncoderStream& operator=(const EncoderStream&) = delete;

    // Samples of all channels that one chunk should hold.
    DWORD ChunkSamples() const;
    // Bytes that an output buffer needs for one chunk or the flush.
    DWORD OutputBufferSize() const;

    // samples of all channels, interleaved.
    BE_ERR Encode(DWORD samples, const SHORT* pcm, BYTE* output, DWORD& written);
    // samples per channel (right ignored in mono), in the 16-bit range.
    BE_ERR EncodeFloat(DWORD samples, const float* left, const float* right, BYTE* output, DWORD& written);
    BE_ERR Flush(BYTE* output, DWORD& written);
    // Puts the stream's Info (or Xing) frame over the first frame of the
    // file, after an ID3v2 tag; nothing when the stream writes no tag.
    BE_ERR WriteInfoTag(LPCSTR fileName) const;

private:
    explicit EncoderStream(lame_t lame) : m_lame(lame) {}
    BE_ERR Written(int result, DWORD& written) const;

    lame_t m_lame;
};
