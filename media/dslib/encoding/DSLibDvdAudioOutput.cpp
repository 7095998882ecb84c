// The converter's output side for a job: the audio writer, the encoder that
// the format needs, the tags, the encoder's parameters and the PCM format in
// which the items reach them.
#include "KorAppHelpers.h"

#include "DSLibDvdAudioEncoder.h"
#include "DSLibGraphHelpers.h"
#include "IAudioEncoderParams.h"
#include "IAudioWriterControl.h"

#include <string>

namespace {

// {7CF9EFA6-4E47-42A5-B0A4-F895E78AED73}
constexpr CLSID kOggVorbisEncoder = {0x7CF9EFA6, 0x4E47, 0x42A5, {0xB0, 0xA4, 0xF8, 0x95, 0xE7, 0x8A, 0xED, 0x73}};
// {A30709DC-574C-468C-87DA-9118597D4B65}
constexpr CLSID kLameMp3Encoder = {0xA30709DC, 0x574C, 0x468C, {0x87, 0xDA, 0x91, 0x18, 0x59, 0x7D, 0x4B, 0x65}};
// {8A906D1D-119E-4C9E-9902-201CC088AF89}
constexpr CLSID kAcmMp3Encoder = {0x8A906D1D, 0x119E, 0x4C9E, {0x99, 0x02, 0x20, 0x1C, 0xC0, 0x88, 0xAF, 0x89}};

constexpr char kLameLibrary[] = "lame_enc.dll";

// Probes by really loading the library and releasing it at once, so only the answer is kept. The
// altered search path makes the library's own dependencies resolve from its folder, which needs a
// full path here.
bool LoadsByFullPath(const std::string& path)
{
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return false;
    FreeLibrary(module);
    return true;
}

// The LAME library where the program installs it, the system folder, else
// beside the program; never through the search path.
bool LameLibraryLoads()
{
    char systemFolder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(systemFolder, MAX_PATH);
    // A length of 0 means the call failed, and one of MAX_PATH or more means the buffer was too
    // small; in both cases the buffer holds no usable path and the program folder is tried next.
    if (length > 0 && length < MAX_PATH && LoadsByFullPath(std::string(systemFolder) + "\\" + kLameLibrary))
        return true;
    const CString programFolder = GetExeFolder();
    // The file name is appended without a separator, so the folder must come with its trailing
    // backslash.
    return !programFolder.IsEmpty() && LoadsByFullPath(std::string(programFolder) + kLameLibrary);
}

bool IsOutputFormat(REFGUID format)
{
    return format == DSLIB_DVD_AUDIO_WAV || format == DSLIB_DVD_AUDIO_OGG_VORBIS || format == DSLIB_DVD_AUDIO_WMA ||
           format == DSLIB_DVD_AUDIO_MP3;
}

void WriteTags(ITagWriter* tags, const CDSLibMediaComment& comment)
{
    for (const CDSLibMediaComment::Entry& entry : comment.Entries())
        tags->AddTag(entry.key.c_str(), entry.value.c_str());
}

}  // namespace

// Sets up the writer first, then the encoder, tags and parameters, and last the PCM format. The
// job is not const because the encoder may change its bitrate, channels and sample rate. A failure
// returns at once and leaves the filters added so far in the graph and the members.
HRESULT CDSLibDvdAudioEncoder::BuildOutputSide(DSLibDvdAudioJob& job)
{
    if (job.destination.empty())
        return E_POINTER;
    if (!IsOutputFormat(job.outputFormat))
        return E_INVALIDARG;
    IGraphBuilder* graph = m_graph.GraphBuilder();
    HRESULT hr = DSLibAddFilter(graph, m_writer.Put(), CLSID_PwAudioWriter, L"PW Audio Writer");
    if (FAILED(hr))
        return hr;
    WCHAR destination[MAX_PATH];
    hr = DSLibAnsiToWide(destination, MAX_PATH, job.destination.c_str());
    ComPtr<IFileSinkFilter> sink;
    // Each step runs only if the one before succeeded, so the first failure reaches the single
    // check below unchanged.
    if (SUCCEEDED(hr))
        hr = m_writer.As(IID_IFileSinkFilter, sink);
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(destination, nullptr);
    ComPtr<IAudioWriterControl> control;
    if (SUCCEEDED(hr))
        hr = m_writer.As(IID_IAudioWriterControl, control);
    if (SUCCEEDED(hr))
        hr = control->SetOutputFormat(job.outputFormat);
    if (FAILED(hr))
        return hr;

    ComPtr<IAudioEncoderParams> params;
    ComPtr<ITagWriter> tags;
    // The format decides who encodes and who takes the tags. Ogg Vorbis uses one filter for both,
    // WMA takes its parameters through the writer without a separate encoder, and MP3 encodes in a
    // filter but hands its tags to the writer. WAV matches no branch, so its job values stay as
    // given.
    if (job.outputFormat == DSLIB_DVD_AUDIO_OGG_VORBIS) {
        hr = DSLibAddFilter(graph, m_encoder.Put(), kOggVorbisEncoder, L"PW OggVorbisEncoder");
        if (SUCCEEDED(hr))
            hr = m_encoder.As(IID_IAudioEncoderParams, params);
        if (SUCCEEDED(hr))
            hr = m_encoder.As(IID_ITagWriter, tags);
    } else if (job.outputFormat == DSLIB_DVD_AUDIO_WMA) {
        hr = control.As(IID_IAudioEncoderParams, params);
    } else if (job.outputFormat == DSLIB_DVD_AUDIO_MP3) {
        // The LAME filter is chosen only when its library can be loaded; otherwise the ACM encoder
        // takes its place.
        hr = LameLibraryLoads() ? DSLibAddFilter(graph, m_encoder.Put(), kLameMp3Encoder, L"PW MP3 Encoder")
                                : DSLibAddFilter(graph, m_encoder.Put(), kAcmMp3Encoder, L"PW MP3 ACM");
        if (SUCCEEDED(hr))
            hr = m_encoder.As(IID_IAudioEncoderParams, params);
        if (SUCCEEDED(hr))
            hr = control.As(IID_ITagWriter, tags);
    }
    if (FAILED(hr))
        return hr;
    if (tags)
        WriteTags(tags.Get(), job.tags);
    // This has to come before the PCM format is filled in, since it can rewrite the job's channels
    // and sample rate.
    if (params) {
        hr = SetEncoderParams(params.Get(), job);
        if (FAILED(hr))
            return hr;
    }

    // Forgets what an earlier job connected with, so that this job's items start from its own
    // format.
    m_connectionType.Clear();
    m_haveConnectionType = false;
    m_connectionFormat = {};
    m_connectionFormat.wFormatTag = WAVE_FORMAT_PCM;
    m_connectionFormat.nChannels = static_cast<WORD>(job.channels);
    m_connectionFormat.nSamplesPerSec = static_cast<DWORD>(job.sampleRate);
    m_connectionFormat.wBitsPerSample = 16;
    // Two channels of 16 bits give blocks of 4 bytes, and at 48000 Hz 192000 bytes per second.
    m_connectionFormat.nBlockAlign = static_cast<WORD>(16 * job.channels / 8);
    m_connectionFormat.nAvgBytesPerSec = m_connectionFormat.nBlockAlign * m_connectionFormat.nSamplesPerSec;
    return S_OK;
}

HRESULT CDSLibDvdAudioEncoder::SetEncoderParams(IAudioEncoderParams* params, DSLibDvdAudioJob& job)
{
    LONG sampleRate = job.sampleRate;
    LONG channels = job.channels;
    LONG bits = 16;
    // The job counts in kbit/s and the encoder in bit/s: 128 becomes 128000.
    LONG bitrate = job.bitrate * 1000;
    LONG vbr = AUDIO_ENCODER_VBR;
    const bool wantsVbr = job.vbr == 1 || job.vbr == 3;
    // The values go in by pointer so that the encoder can replace them. Variable bitrate is
    // requested only for a job.vbr of 1 or 3; otherwise that pointer is null.
    HRESULT hr = params->SetParameters(&sampleRate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr,
                                       wantsVbr ? &vbr : nullptr, nullptr, nullptr);
    // S_FALSE means that the encoder accepted the set with changes, so the adjusted values go back
    // into the job. Any other success keeps the job's values.
    if (hr == 1) {
        job.bitrate = bitrate / 1000;
        job.channels = channels;
        job.sampleRate = sampleRate;
        return S_OK;
    }
    if (SUCCEEDED(hr))
        return S_OK;
    // All four values are set again, because the refused call may have altered them. The retry
    // also drops the request for a variable bitrate.
    sampleRate = 48000;
    channels = 2;
    bits = 16;
    bitrate = 128000;
    hr = params->SetParameters(&sampleRate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr, nullptr,
                               nullptr);
    if (FAILED(hr))
        return E_FAIL;
    // Without this the PCM format would still be built from the refused values.
    job.bitrate = 128;
    job.channels = 2;
    job.sampleRate = 48000;
    return S_OK;
}
