/*
 * Encodes PCM to MP3 through the ACM drivers of the process. ApplyParameters settles on an offered
 * format and keeps only its bit rate; FormatFor finds the format again from that rate and the
 * input whenever it is needed. A stream runs from BeginStream through Encode to EndStream or
 * AbandonStream, and Convert turns each conversion's output into at most one packet.
 */
#include "AcmMp3Wrapper.h"

#include "AcmMp3Formats.h"
#include "FilterModule.h"

#include <algorithm>
#include <cstring>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_AcmMp3Encoder, &CreateModuleObject<CAcmMp3Wrapper>},
};
const int g_FilterModuleClassCount = 1;

namespace {

// Input frames of one conversion: four MPEG-1 frames.
const DWORD kPieceFrames = 4 * 1152;

// The tag takes the first field of the common base GUID for wave formats, so 0x0055 gives the MP3
// subtype.
GUID WaveTagSubtype(WORD tag)
{
    return {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

WAVEFORMATEX Pcm16(const PcmFormat& input)
{
    WAVEFORMATEX pcm = {};
    pcm.nChannels = input.channels;
    pcm.nSamplesPerSec = input.sampleRate;
    return Pcm16For(pcm);
}

}  // namespace

CAcmMp3Wrapper::CAcmMp3Wrapper(IUnknown* outer) : CAudioEncoderFilter(L"PW MP3 ACM Wrapper", outer, CLSID_AcmMp3Encoder)
{
}

// The nearest format is good enough only in its bit rate: nothing here resamples or mixes, so rate
// and channels must equal the input's.
HRESULT CAcmMp3Wrapper::FormatFor(const PcmFormat& input, MPEGLAYER3WAVEFORMAT& format)
{
    LONG bitrate;
    {
        // The lock covers just the copy, not the slow enumeration of the drivers.
        CAutoLock lock(m_bitrateLock);
        bitrate = m_bitrate;
    }
    if (!NearestEncodableMp3Format(ListAcmMp3Formats(), input.sampleRate, input.channels, bitrate, format) ||
        format.wfx.nSamplesPerSec != input.sampleRate || format.wfx.nChannels != input.channels)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CAcmMp3Wrapper::CheckInputFormat(const PcmFormat& input)
{
    HRESULT hr = CAudioEncoderFilter::CheckInputFormat(input);
    MPEGLAYER3WAVEFORMAT format;
    return SUCCEEDED(hr) ? FormatFor(input, format) : hr;
}

HRESULT CAcmMp3Wrapper::GetOutputFormat(const PcmFormat& input, CMediaType& output)
{
    MPEGLAYER3WAVEFORMAT format;
    const HRESULT hr = FormatFor(input, format);
    if (FAILED(hr))
        return hr;
    output.Clear();
    output.majortype = MEDIATYPE_Audio;
    output.subtype = WaveTagSubtype(WAVE_FORMAT_MPEGLAYER3);
    output.bFixedSizeSamples = FALSE;
    output.lSampleSize = 0;
    // The block holds the whole MPEGLAYER3WAVEFORMAT, the fields after the WAVEFORMATEX included.
    return output.SetFormat(FORMAT_WaveFormatEx, &format, sizeof(format));
}

long CAcmMp3Wrapper::MaxPacketSize(const PcmFormat& input)
{
    // What the driver says one conversion can give.
    MPEGLAYER3WAVEFORMAT format;
    CAcmEncodeStream probe;
    // Opened with the piece size that BeginStream uses, so the answer fits the real stream; the
    // probe closes itself on return. A failure gives 0.
    if (FAILED(FormatFor(input, format)) ||
        FAILED(probe.Open(Pcm16(input), format.wfx, kPieceFrames * input.BlockAlign())))
        return 0;
    return static_cast<long>(probe.OutputSize());
}

HRESULT CAcmMp3Wrapper::ApplyParameters(AudioEncoderParams& params)
{
    const std::vector<MPEGLAYER3WAVEFORMAT> formats = ListAcmMp3Formats();
    // More than two channels are asked for as stereo; the caller learns of it through S_FALSE.
    const WORD channels = static_cast<WORD>(std::min<LONG>(params.channels, 2));
    MPEGLAYER3WAVEFORMAT chosen;
    if (!NearestEncodableMp3Format(formats, static_cast<DWORD>(params.sampleRate), channels, params.bitrate, chosen))
        return E_FAIL;
    // Worked out before the parameters are overwritten below. A variable rate always counts as
    // adjusted, since vbr is answered with false.
    const bool adjusted = params.vbr || static_cast<LONG>(chosen.wfx.nSamplesPerSec) != params.sampleRate ||
                          chosen.wfx.nChannels != params.channels || Mp3Bitrate(chosen.wfx) != params.bitrate;
    CAutoLock filter(m_lock);
    if (OutputConnected()) {
        const CMediaType& output = OutputType();
        // While connected, only a choice that matches the connected type's WAVEFORMATEX passes;
        // any other would contradict what downstream agreed to.
        if (output.cbFormat < sizeof(WAVEFORMATEX) || memcmp(output.pbFormat, &chosen.wfx, sizeof(WAVEFORMATEX)) != 0)
            return VFW_E_ALREADY_CONNECTED;
    }
    {
        CAutoLock lock(m_bitrateLock);
        m_bitrate = Mp3Bitrate(chosen.wfx);
    }
    params.sampleRate = static_cast<LONG>(chosen.wfx.nSamplesPerSec);
    params.channels = chosen.wfx.nChannels;
    params.bitrate = Mp3Bitrate(chosen.wfx);
    params.vbr = false;
    return adjusted ? S_FALSE : S_OK;
}

HRESULT CAcmMp3Wrapper::BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>&)
{
    MPEGLAYER3WAVEFORMAT format;
    HRESULT hr = FormatFor(input, format);
    m_blockAlign = input.BlockAlign();
    // With a block align of 4 a piece is 4608 frames, or 18432 bytes.
    m_pieceBytes = kPieceFrames * m_blockAlign;
    if (SUCCEEDED(hr))
        hr = m_stream.Open(Pcm16(input), format.wfx, m_pieceBytes);
    // Both are reset for each stream, so no start flag or frame count carries over from the last
    // one.
    m_started = false;
    m_framesAhead = 0;
    // Packet lengths are counted in input frames, so the clock ticks at the sample rate.
    timeRate = input.sampleRate;
    return hr;
}

HRESULT CAcmMp3Wrapper::Convert(const BYTE* data, DWORD size, DWORD flags, DWORD& used,
                                std::vector<EncodedPacket>& packets)
{
    // The start flag goes with the first conversion of a stream only, even if that one is also the
    // end.
    if (!m_started)
        flags |= ACM_STREAMCONVERTF_START;
    m_started = true;
    EncodedPacket packet;
    const HRESULT hr = m_stream.Convert(data, size, flags, used, packet.data);
    if (FAILED(hr))
        return hr;
    // Frames taken without output are carried to the next packet. If 4608 frames give nothing and
    // the next 4608 give data, that packet lasts 9216 frames.
    m_framesAhead += used / m_blockAlign;
    if (!packet.data.empty()) {
        packet.frames = m_framesAhead;
        m_framesAhead = 0;
        packets.push_back(std::move(packet));
    }
    return S_OK;
}

HRESULT CAcmMp3Wrapper::Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets)
{
    size_t left = frames * m_blockAlign;
    while (left > 0) {
        // A piece never exceeds the source buffer that Open prepared, which the stream's Convert
        // would refuse.
        const DWORD size = static_cast<DWORD>(std::min<size_t>(left, m_pieceBytes));
        const size_t before = packets.size();
        DWORD used = 0;
        const HRESULT hr = Convert(pcm, size, 0, used, packets);
        if (FAILED(hr))
            return hr;
        // A driver that takes nothing and gives nothing would hold us here.
        if (used == 0 && packets.size() == before)
            return E_FAIL;
        // Advances by what the driver took, not by what was offered, so an untaken remainder leads
        // the next piece.
        pcm += used;
        left -= used;
    }
    return S_OK;
}

HRESULT CAcmMp3Wrapper::EndStream(std::vector<EncodedPacket>& packets)
{
    // The end flushes the driver; what its buffer could not take comes with
    // the calls after it.
    HRESULT hr;
    for (;;) {
        const size_t before = packets.size();
        DWORD used = 0;
        hr = Convert(nullptr, 0, ACM_STREAMCONVERTF_END, used, packets);
        // A call that adds no packet means the driver is empty.
        if (FAILED(hr) || packets.size() == before)
            break;
    }
    // The stream is closed after a failure as well, and the result of the last conversion is
    // returned.
    m_stream.Close();
    return hr;
}

void CAcmMp3Wrapper::AbandonStream()
{
    m_stream.Close();
}
