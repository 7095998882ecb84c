/*
 * Registers and implements a filter that encodes 16-bit PCM into Vorbis packets with libvorbis.
 * BeginStream builds the encoder from m_settings and emits the three header packets, Encode feeds
 * samples, and Drain collects the finished packets; EndStream flushes the rest, while
 * AbandonStream discards it. Encode and EndStream need a BeginStream that succeeded. m_open tells
 * whether the libvorbis structures exist, and m_settings has a lock of its own.
 */
#include "VorbisEncoder.h"

#include "FilterModule.h"
#include "VorbisPacketType.h"

#include <vorbis/vorbisenc.h>

#include <string>

// {7CF9EFA6-4E47-42A5-B0A4-F895E78AED73}
static const CLSID CLSID_OggVorbisEncoder = {
    0x7CF9EFA6, 0x4E47, 0x42A5, {0xB0, 0xA4, 0xF8, 0x95, 0xE7, 0x8A, 0xED, 0x73}};

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_OggVorbisEncoder, &CreateModuleObject<CVorbisEncoder>},
};
const int g_FilterModuleClassCount = 1;

namespace {

// The Vorbis comment field of a tag key.
std::string FieldName(const std::string& key)
{
    switch (FieldOfKey(key)) {
    case TagField::Year:
        return "DATE";
    case TagField::Track:
        return "TRACKNUMBER";
    default:
        break;
    }
    std::string name = key;
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// Program text (the narrow code page) as UTF-8, which Vorbis comments hold.
std::string Utf8(const std::string& text)
{
    // The text goes through UTF-16, each step first asking for the size. The length -1 makes the
    // sizes count the terminator, which the last resize drops; a failed size query gives an empty
    // string.
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (wide <= 0)
        return std::string();
    std::wstring buffer(wide, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &buffer[0], wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer.c_str(), -1, &utf8[0], bytes, nullptr, nullptr);
    utf8.resize(bytes - 1);
    return utf8;
}

// Copies the bytes, since libvorbis owns the packet's memory and reuses it on later calls.
EncodedPacket PacketOf(const ogg_packet& packet, LONGLONG frames)
{
    return {std::string(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes)), frames,
            false};
}

}  // namespace

CVorbisEncoder::CVorbisEncoder(IUnknown* outer)
    : CAudioEncoderFilter(L"Ogg Vorbis audio encoder filter.", outer, CLSID_OggVorbisEncoder)
{
}

CVorbisEncoder::~CVorbisEncoder()
{
    Clear();
}

HRESULT STDMETHODCALLTYPE CVorbisEncoder::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IVorbisEncoderSettings)
        return GetInterface(static_cast<IVorbisEncoderSettings*>(this), ppv);
    return CAudioEncoderFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CVorbisEncoder::SetBitrates(LONG minimum, LONG nominal, LONG maximum, LONG quality)
{
    VorbisSettings settings;
    // Zero or less means unset, which is -1 for libvorbis. Quality counts in thousandths, so 400
    // becomes 0.4; -1 means none was given, and then at least one bitrate must be.
    settings.minimum = minimum > 0 ? minimum : -1;
    settings.nominal = nominal > 0 ? nominal : -1;
    settings.maximum = maximum > 0 ? maximum : -1;
    if (quality > 1000 || quality < -1 ||
        (quality == -1 && settings.nominal < 0 && settings.minimum < 0 && settings.maximum < 0))
        return E_INVALIDARG;
    if (quality >= 0)
        settings.quality = quality / 1000.0f;
    // Checked against the input when there is one, else against CD audio.
    CAutoLock filter(m_lock);
    PcmFormat input;
    if (!PcmFormatOf(InputType(), input)) {
        input.channels = 2;
        input.sampleRate = 44100;
    }
    if (!VorbisSettingsFit(settings, input.channels, static_cast<long>(input.sampleRate)))
        return E_INVALIDARG;
    if (Streaming())
        return VFW_E_WRONG_STATE;
    // Taken inside m_lock. Nothing is stored until the checks above have passed, so a refused call
    // leaves the old settings in force.
    CAutoLock lock(m_settingsLock);
    m_settings = settings;
    return S_OK;
}

HRESULT CVorbisEncoder::ApplyParameters(AudioEncoderParams& params)
{
    CAutoLock lock(m_settingsLock);
    return ApplyVorbisParameters(params, m_settings);
}

HRESULT CVorbisEncoder::GetOutputFormat(const PcmFormat& input, CMediaType& output)
{
    WAVEFORMATEX format = {};
    format.nChannels = input.channels;
    format.nSamplesPerSec = input.sampleRate;
    output.Clear();
    output.majortype = MEDIATYPE_Audio;
    output.subtype = MEDIASUBTYPE_VorbisPackets;
    return output.SetFormat(FORMAT_WaveFormatEx, &format, sizeof(format));
}

long CVorbisEncoder::MaxPacketSize(const PcmFormat&)
{
    // The setup header is the largest, some kilobytes; the comments hold the tags.
    return 256 * 1024;
}

HRESULT CVorbisEncoder::BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>& packets)
{
    // Frees a stream that was not ended, which the init calls below would otherwise overwrite and
    // leak.
    Clear();
    VorbisSettings settings;
    {
        CAutoLock lock(m_settingsLock);
        settings = m_settings;
    }
    vorbis_info_init(&m_info);
    if (!SetUpVorbis(m_info, settings, input.channels, static_cast<long>(input.sampleRate))) {
        // m_open is still false here, so Clear would skip this structure; it has to be freed at
        // once.
        vorbis_info_clear(&m_info);
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    vorbis_analysis_init(&m_dsp, &m_info);
    vorbis_block_init(&m_dsp, &m_block);
    m_open = true;
    m_channels = input.channels;
    m_granule = 0;
    timeRate = input.sampleRate;

    vorbis_comment comment;
    vorbis_comment_init(&comment);
    AddComments(comment);
    ogg_packet identification, comments, setup;
    const int result = vorbis_analysis_headerout(&m_dsp, &comment, &identification, &comments, &setup);
    if (result == 0) {
        // Vorbis decoders need these three in this order before any audio; they last 0 frames.
        packets.push_back(PacketOf(identification, 0));
        packets.push_back(PacketOf(comments, 0));
        packets.push_back(PacketOf(setup, 0));
    }
    vorbis_comment_clear(&comment);
    return result == 0 ? S_OK : E_FAIL;
}

void CVorbisEncoder::AddComments(vorbis_comment& comment)
{
    const CAudioTags tags = Tags();
    for (const CAudioTags::Entry& tag : tags.Entries()) {
        const std::string value = Utf8(tag.second);
        vorbis_comment_add_tag(&comment, FieldName(tag.first).c_str(), value.c_str());
    }
}

HRESULT CVorbisEncoder::Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets)
{
    const auto* samples = reinterpret_cast<const SHORT*>(pcm);
    float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(frames));
    // Interleaved samples are split by channel and scaled: -32768 gives -1.0 and 16384 gives 0.5.
    // In stereo, frame 3 of channel 1 is sample 7.
    for (size_t i = 0; i < frames; ++i)
        for (WORD channel = 0; channel < m_channels; ++channel)
            buffer[channel][i] = samples[i * m_channels + channel] / 32768.0f;
    vorbis_analysis_wrote(&m_dsp, static_cast<int>(frames));
    Drain(packets);
    return S_OK;
}

HRESULT CVorbisEncoder::EndStream(std::vector<EncodedPacket>& packets)
{
    // Zero frames mark the end of the stream, which lets libvorbis release its last blocks; they
    // must be drained before Clear frees the encoder.
    vorbis_analysis_wrote(&m_dsp, 0);
    Drain(packets);
    Clear();
    return S_OK;
}

void CVorbisEncoder::Drain(std::vector<EncodedPacket>& packets)
{
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
        // No packet is taken here because the bitrate manager may hold blocks back; the inner loop
        // fetches what it lets go.
        vorbis_analysis(&m_block, nullptr);
        vorbis_bitrate_addblock(&m_block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
            // The granule position counts the frames up to the packet's end.
            packets.push_back(PacketOf(packet, packet.granulepos - m_granule));
            // Kept for the next difference: 1024 here and 2048 on the next packet give that packet
            // 1024 frames.
            m_granule = packet.granulepos;
        }
    }
}

void CVorbisEncoder::AbandonStream()
{
    Clear();
}

void CVorbisEncoder::Clear()
{
    // Lets Clear run twice, as when the destructor follows EndStream. The structures then go in
    // the reverse order of their setup.
    if (!m_open)
        return;
    vorbis_block_clear(&m_block);
    vorbis_dsp_clear(&m_dsp);
    vorbis_info_clear(&m_info);
    m_open = false;
}
