/*
 * Measures a track's sound and hands it out in pieces as CD audio. Both jobs try the file as a
 * wave track first and turn to the decoder only when OpenWaveTrack refuses it. A reader holds
 * either an open wave file with its count of bytes left or a decoder, and the presence of the
 * decoder decides which one Read uses.
 */
#include "TrackAudio.h"

#include <algorithm>

namespace cutlane {

namespace {

constexpr uint32_t kWaveChunk = 256 * 1024;

}  // namespace

TrackAudioSize MeasureTrackAudio(const std::string& path)
{
    TrackAudioSize size;
    WaveTrack wave;
    if (OpenWaveTrack(path, wave)) {
        size.bytes = wave.dataSize;
    } else {
        CdAudioDecoder decoder;
        if (!decoder.Open(path))
            return {0, CutlaneLib::EN_INVALID_INPUT_PARAMETER, "No sound that can be decoded"};
        std::vector<uint8_t> pcm;
        CdAudioDecoder::Step step = CdAudioDecoder::Step::Data;
        while (step == CdAudioDecoder::Step::Data && size.bytes <= kLongestTrackBytes) {
            step = decoder.Next(pcm);
            size.bytes += pcm.size();
        }
        // A decoder that ends without a single byte counts as a refusal too, so success from this
        // branch means a size above zero.
        if (step == CdAudioDecoder::Step::Failed || (step == CdAudioDecoder::Step::End && size.bytes == 0))
            return {0, CutlaneLib::EN_INVALID_INPUT_PARAMETER, "No sound that can be decoded"};
    }
    if (size.bytes > kLongestTrackBytes)
        return {0, CutlaneLib::EN_FILE_TOO_BIG, "The sound is longer than a CD track can be"};
    return size;
}

bool TrackAudioReader::Open(const std::string& path)
{
    WaveTrack wave;
    if (OpenWaveTrack(path, wave)) {
        m_wave = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(wave.dataOffset);
        m_waveLeft = wave.dataSize;
        return m_wave && SetFilePointerEx(m_wave.Get(), at, nullptr, FILE_BEGIN);
    }
    m_decoder = std::make_unique<CdAudioDecoder>();
    return m_decoder->Open(path);
}

bool TrackAudioReader::Read(std::vector<uint8_t>& buffer)
{
    if (m_decoder)
        return m_decoder->Next(buffer) != CdAudioDecoder::Step::Failed;
    buffer.resize(static_cast<size_t>(std::min<uint64_t>(m_waveLeft, kWaveChunk)));
    if (buffer.empty())
        return true;
    DWORD read = 0;
    // Bytes are still due here, so a read of none means the file ended early; failing keeps a
    // caller from waiting forever.
    if (!ReadFile(m_wave.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) || read == 0)
        return false;
    buffer.resize(read);
    m_waveLeft -= read;
    return true;
}

}  // namespace cutlane
