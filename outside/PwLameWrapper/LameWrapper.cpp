/*
 * Encodes PCM samples to MP3 frames with the LAME library and offers its settings as one block.
 * BeginStream opens a stream from a copy of the settings, Encode gathers samples into the chunks
 * the library asks for, and CutFrames splits the returned bytes into one packet per frame.
 * EndStream flushes the encoder and, when a placeholder frame was seen, appends its filled-in
 * version. The settings and the loading of the library are guarded by m_configLock; where m_lock
 * is needed too, it is taken first.
 */
#include "LameWrapper.h"

#include "FilterModule.h"
#include "LameConfig.h"
#include "Mp3Frames.h"

#include <mmreg.h>

#include <cstring>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_LameMp3Encoder, &CreateModuleObject<CLameWrapper>},
};
// Must equal the number of entries in the table above.
const int g_FilterModuleClassCount = 1;

// GetConfig and SetConfig copy between the two types byte by byte.
static_assert(sizeof(LameWrapperConfigBlock) == sizeof(BE_CONFIG), "the block is a BE_CONFIG");

namespace {

// The subtype of a wave format tag.
GUID WaveTagSubtype(WORD tag)
{
    // Audio subtypes of wave formats share one base GUID whose first field is the tag: tag 0x0055
    // gives 00000055-0000-0010-8000-00AA00389B71.
    return {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// A file of its own in the temporary folder, deleted with this object.
class CTemporaryFile
{
public:
    // With 0 as its number, GetTempFileNameA picks a free name and also creates the file, which
    // reserves the name. An empty m_path marks failure, and then Path gives null. The path is in
    // ANSI characters, as the library's function takes it so.
    CTemporaryFile()
    {
        char folder[MAX_PATH];
        const DWORD length = GetTempPathA(MAX_PATH, folder);
        if (length == 0 || length >= MAX_PATH || !GetTempFileNameA(folder, "mp3", 0, m_path))
            m_path[0] = '\0';
    }
    ~CTemporaryFile()
    {
        if (m_path[0])
            DeleteFileA(m_path);
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    LPCSTR Path() const { return m_path[0] ? m_path : nullptr; }
    HRESULT Write(const std::string& bytes) const { return Transfer(GENERIC_WRITE, CREATE_ALWAYS, &bytes, nullptr); }
    HRESULT Read(std::string& bytes) const { return Transfer(GENERIC_READ, OPEN_EXISTING, nullptr, &bytes); }

private:
    // Moves the whole string or fails. For reading, the caller sets the string's size beforehand,
    // and a shorter file is an error. The file is opened without sharing, so it is closed again
    // before returning; otherwise the library could not open it in between.
    HRESULT Transfer(DWORD access, DWORD disposition, const std::string* out, std::string* in) const
    {
        HANDLE file = CreateFileA(m_path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return HRESULT_FROM_WIN32(GetLastError());
        DWORD done = 0;
        bool ok;
        if (out) {
            ok = WriteFile(file, out->data(), static_cast<DWORD>(out->size()), &done, nullptr) && done == out->size();
        } else {
            ok = ReadFile(file, &(*in)[0], static_cast<DWORD>(in->size()), &done, nullptr) && done == in->size();
        }
        CloseHandle(file);
        return ok ? S_OK : E_FAIL;
    }

    char m_path[MAX_PATH];
};

}  // namespace

CLameWrapper::CLameWrapper(IUnknown* outer)
    : CAudioEncoderFilter(L"PW LameWrapper", outer, CLSID_LameMp3Encoder), m_config(DefaultLameConfig())
{
}

// Closes the stream while m_library is still there: the members, and with them the DLL, go only
// after this body has run.
CLameWrapper::~CLameWrapper()
{
    CloseStream();
}

HRESULT STDMETHODCALLTYPE CLameWrapper::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_ILameWrapperConfig)
        return GetInterface(static_cast<ILameWrapperConfig*>(this), ppv);
    return CAudioEncoderFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CLameWrapper::GetConfig(LameWrapperConfigBlock* config)
{
    if (!config)
        return E_POINTER;
    CAutoLock lock(m_configLock);
    std::memcpy(config, &m_config, sizeof(m_config));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLameWrapper::SetConfig(LameWrapperConfigBlock config)
{
    BE_CONFIG block;
    std::memcpy(&block, &config, sizeof(block));
    return IsValidLameConfig(block) ? StoreConfig(block) : E_INVALIDARG;
}

// Works on a copy and gives up m_configLock before StoreConfig, which takes m_lock first; holding
// the config lock across that call would reverse the order. S_FALSE for adjusted values is passed
// on if the block is stored.
HRESULT CLameWrapper::ApplyParameters(AudioEncoderParams& params)
{
    BE_CONFIG config;
    {
        CAutoLock lock(m_configLock);
        config = m_config;
    }
    const HRESULT result = ApplyLameParameters(params, config);
    const HRESULT hr = StoreConfig(config);
    return FAILED(hr) ? hr : result;
}

HRESULT CLameWrapper::StoreConfig(const BE_CONFIG& config)
{
    CAutoLock filter(m_lock);
    if (Streaming())
        return VFW_E_WRONG_STATE;
    CAutoLock lock(m_configLock);
    PcmFormat input;
    // With a connected output the old and the new block are both applied to the actual input. A
    // change of sample rate or channel count is refused, for example from stereo to mono; a new
    // bit rate alone is accepted.
    if (OutputConnected() && PcmFormatOf(InputType(), input)) {
        const LameOutput now = LameOutputOf(m_config, input.sampleRate, input.channels);
        const LameOutput then = LameOutputOf(config, input.sampleRate, input.channels);
        if (now.sampleRate != then.sampleRate || now.channels != then.channels)
            return VFW_E_ALREADY_CONNECTED;
    }
    m_config = config;
    return S_OK;
}

// The lock keeps two threads from loading at once. A failed load is tried again at the next call.
HRESULT CLameWrapper::LoadLibraryOnce()
{
    CAutoLock lock(m_configLock);
    return m_library.Load();
}

HRESULT CLameWrapper::PrepareEncoder()
{
    return LoadLibraryOnce();
}

HRESULT CLameWrapper::CheckInputFormat(const PcmFormat& input)
{
    HRESULT hr = CAudioEncoderFilter::CheckInputFormat(input);
    if (SUCCEEDED(hr) && !IsLameInputRate(input.sampleRate))
        hr = VFW_E_TYPE_NOT_ACCEPTED;
    // Loading the library here already makes the connection fail when the DLL is missing, rather
    // than the start of the stream.
    return SUCCEEDED(hr) ? LoadLibraryOnce() : hr;
}

HRESULT CLameWrapper::GetOutputFormat(const PcmFormat& input, CMediaType& output)
{
    LameOutput mp3;
    {
        CAutoLock lock(m_configLock);
        mp3 = LameOutputOf(m_config, input.sampleRate, input.channels);
    }
    MPEGLAYER3WAVEFORMAT format = {};
    format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    format.wfx.nChannels = mp3.channels;
    format.wfx.nSamplesPerSec = mp3.sampleRate;
    // Bytes per second: 128 kbps gives 16000. With VBR other than ABR this is the upper bound.
    format.wfx.nAvgBytesPerSec = mp3.kbps * 1000 / 8;
    format.wfx.nBlockAlign = 1;
    format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    format.wID = MPEGLAYER3_ID_MPEG;
    format.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    // A frame has 1152 samples from 32000 Hz on and 576 below, and an eighth of that is the factor
    // 144 or 72. 128 kbps at 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, without the padding
    // byte that some frames have.
    format.nBlockSize = static_cast<WORD>((mp3.sampleRate >= 32000 ? 144 : 72) * mp3.kbps * 1000 / mp3.sampleRate);
    format.nFramesPerBlock = 1;
    output.Clear();
    output.majortype = MEDIATYPE_Audio;
    output.subtype = WaveTagSubtype(WAVE_FORMAT_MPEGLAYER3);
    output.bFixedSizeSamples = FALSE;
    output.lSampleSize = 0;
    return output.SetFormat(FORMAT_WaveFormatEx, &format, sizeof(format));
}

long CLameWrapper::MaxPacketSize(const PcmFormat&)
{
    // A layer-3 frame has at most 1441 bytes; the end may bring a broken one.
    return 4096;
}

HRESULT CLameWrapper::BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>&)
{
    CloseStream();
    BE_CONFIG config;
    {
        CAutoLock lock(m_configLock);
        HRESULT hr = m_library.Load();
        if (FAILED(hr))
            return hr;
        // From here on the stream has its own copy of the settings, with the output rate and the
        // bit rates resolved for this input.
        config = LameStreamConfig(m_config, input.sampleRate, input.channels);
    }
    DWORD samples = 0, bufferSize = 0;
    if (m_library.initStream(&config, &samples, &bufferSize, &m_stream) != BE_ERR_SUCCESSFUL)
        return E_FAIL;
    // Set only after the library has opened the stream, so that CloseStream never passes it a
    // handle that failed to open.
    m_open = true;
    // The library's chunk size counts single samples, not frames: the two channels of stereo count
    // separately, as they do in m_pending.
    m_chunkSamples = samples;
    m_output.assign(bufferSize, 0);
    m_channels = input.channels;
    // A mono stream takes one sample per frame, so Encode has to mix stereo input itself.
    m_downmix = input.channels == 2 && config.format.LHV1.nMode == BE_MP3_MODE_MONO;
    m_pending.clear();
    m_bytes.clear();
    m_placeholder.clear();
    // With the header enabled, the first frame to come out is the placeholder; CutFrames uses this
    // flag to pick it out.
    m_placeholderAhead = config.format.LHV1.bWriteVBRHeader != FALSE;
    // Never 0 here, as LameStreamConfig has filled it in. The packets count their samples at the
    // output's rate, which may differ from the input's.
    timeRate = config.format.LHV1.dwReSampleRate;
    return S_OK;
}

HRESULT CLameWrapper::Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets)
{
    const auto* samples = reinterpret_cast<const SHORT*>(pcm);
    if (m_downmix) {
        // The sum is formed as an int, so two full-scale samples do not overflow: (32767 + 32767)
        // / 2 is 32767 again.
        for (size_t i = 0; i < frames; ++i)
            m_pending.push_back(static_cast<SHORT>((samples[2 * i] + samples[2 * i + 1]) / 2));
    } else {
        const size_t count = frames * m_channels;
        m_pending.insert(m_pending.end(), samples, samples + count);
    }
    // Advancing an offset avoids moving the samples for every chunk. With chunks of 2304 and 5000
    // samples pending, two chunks are encoded and 392 samples stay for the next call.
    size_t used = 0;
    while (m_pending.size() - used >= m_chunkSamples) {
        const HRESULT hr = EncodeChunk(m_pending.data() + used, m_chunkSamples, packets);
        if (FAILED(hr))
            return hr;
        used += m_chunkSamples;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(used));
    return S_OK;
}

HRESULT CLameWrapper::EncodeChunk(const SHORT* samples, DWORD count, std::vector<EncodedPacket>& packets)
{
    DWORD written = 0;
    if (m_library.encodeChunk(m_stream, count, const_cast<SHORT*>(samples), m_output.data(), &written) !=
        BE_ERR_SUCCESSFUL)
        return E_FAIL;
    // The encoder may return nothing, part of a frame or several frames, so its bytes are
    // collected before frames are cut.
    m_bytes.append(reinterpret_cast<const char*>(m_output.data()), written);
    CutFrames(packets);
    return S_OK;
}

void CLameWrapper::CutFrames(std::vector<EncodedPacket>& packets)
{
    EncodedPacket packet;
    Mp3FrameHeader header;
    while (TakeMp3Frame(m_bytes, packet.data, header)) {
        // The placeholder holds no audio.
        packet.frames = m_placeholderAhead ? 0 : header.samples;
        // The placeholder is kept for EndStream and also sent on as the first packet, with no
        // duration. The flag is cleared after both uses, so later frames count their samples.
        if (m_placeholderAhead)
            m_placeholder = packet.data;
        m_placeholderAhead = false;
        packets.push_back(packet);
    }
}

// The order matters: the rest of the samples, then the encoder's flush, then the info frame, which
// needs the finished stream. A failure on the way leaves m_open set, so a later CloseStream still
// releases the stream.
HRESULT CLameWrapper::EndStream(std::vector<EncodedPacket>& packets)
{
    if (!m_pending.empty()) {
        const HRESULT hr = EncodeChunk(m_pending.data(), static_cast<DWORD>(m_pending.size()), packets);
        if (FAILED(hr))
            return hr;
        m_pending.clear();
    }
    DWORD written = 0;
    if (m_library.deinitStream(m_stream, m_output.data(), &written) != BE_ERR_SUCCESSFUL)
        return E_FAIL;
    m_bytes.append(reinterpret_cast<const char*>(m_output.data()), written);
    CutFrames(packets);
    // Bytes that form no whole frame are still delivered, without a duration.
    if (!m_bytes.empty())
        packets.push_back({m_bytes, 0, false});
    m_bytes.clear();
    // No placeholder came, because the header is off or no frame was produced; the stream is then
    // closed directly and not through the info tag.
    if (m_placeholder.empty()) {
        CloseStream();
        return S_OK;
    }
    EncodedPacket info{m_placeholder, 0, true};
    const HRESULT hr = FinalInfoFrame(info.data);
    if (SUCCEEDED(hr))
        packets.push_back(info);
    return hr;
}

HRESULT CLameWrapper::FinalInfoFrame(std::string& frame)
{
    // The library writes the frame over the first frame of a file: a file
    // that holds just the placeholder gives it back filled in.
    CTemporaryFile file;
    HRESULT hr = file.Path() ? file.Write(frame) : E_FAIL;
    // Called even when the temporary file failed, since this call is also what ends the stream.
    const BE_ERR written = m_library.writeInfoTag(m_stream, SUCCEEDED(hr) ? file.Path() : nullptr);
    // The call closed the stream.
    m_open = false;
    if (SUCCEEDED(hr) && written != BE_ERR_SUCCESSFUL)
        hr = E_FAIL;
    // The string still has the placeholder's length, so exactly that many bytes are read and the
    // new frame fits in its place. The file is deleted after this read.
    return SUCCEEDED(hr) ? file.Read(frame) : hr;
}

void CLameWrapper::AbandonStream()
{
    CloseStream();
}

// May be called at any time and repeatedly; m_open keeps a stream from being closed twice, also
// after FinalInfoFrame.
void CLameWrapper::CloseStream()
{
    if (m_open)
        m_library.closeStream(m_stream);
    m_open = false;
}
