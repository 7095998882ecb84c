/*
 * Builds small DirectShow graphs around a demultiplexer or source and makes the reference data to
 * compare their output with. AddDemuxer or AddFileSource comes first and sets the filter,
 * ConnectAudio then finds its audio pin and puts a sink behind it, and Run or Start plays the
 * graph; each step uses the pointers the one before has stored. The reference bytes come from
 * running ffmpeg on the same file, and WriteCd writes a CD folder whose content is known in
 * advance.
 */
#include "DemuxTestGraph.h"

#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <cstring>

HRESULT DemuxTestGraph::AddDemuxer(REFCLSID clsid, LPCSTR path)
{
    reader = testsupport::AddFileSource(graph.GraphBuilder(), path);
    if (!reader)
        return E_FAIL;
    const HRESULT hr = graph.AddFilterByClsid(clsid, demuxer.Put(), L"Demuxer");
    if (FAILED(hr))
        return hr;
    return graph.GraphBuilder()->ConnectDirect(testsupport::PinOf(reader.Get(), PINDIR_OUTPUT).Get(),
                                               testsupport::PinOf(demuxer.Get(), PINDIR_INPUT).Get(), nullptr);
}

HRESULT DemuxTestGraph::AddFileSource(REFCLSID clsid, LPCSTR path)
{
    HRESULT hr = graph.AddFilterByClsid(clsid, demuxer.Put(), L"Source");
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> file;
    hr = demuxer.As(IID_IFileSourceFilter, file);
    if (FAILED(hr))
        return hr;
    // Load takes a wide path, so the ANSI path is converted. The length -1 converts the
    // terminating null as well, which has to fit in MAX_PATH with the rest.
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
    return file->Load(wide, nullptr);
}

HRESULT DemuxTestGraph::ConnectAudio(int index, bool gateOpen)
{
    audioPin = AudioPinOf(demuxer.Get(), index);
    if (!audioPin)
        return VFW_E_NOT_FOUND;
    // sink is a bare pointer to the object whose reference sinkFilter holds, so it is of use only
    // while sinkFilter keeps that filter.
    sinkFilter = MakeCollectingSink(&sink, gateOpen);
    HRESULT hr = graph.GraphBuilder()->AddFilter(sinkFilter.Get(), L"Sink");
    if (FAILED(hr))
        return hr;
    return graph.GraphBuilder()->ConnectDirect(audioPin.Get(), testsupport::PinOf(sinkFilter.Get(), PINDIR_INPUT).Get(),
                                               nullptr);
}

long DemuxTestGraph::Run()
{
    return testsupport::RunToCompletion(graph.GraphBuilder(), 30000);
}

ComPtr<IMediaControl> DemuxTestGraph::Start()
{
    ComPtr<IMediaControl> control;
    ComPtr<IMediaFilter> filter;
    if (FAILED(graph.GraphBuilder()->QueryInterface(IID_IMediaControl, control.PutVoid())) ||
        FAILED(graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid())))
        return nullptr;
    // Without a clock the graph does not wait for presentation times, so a stream of seconds can
    // pass as fast as it is read.
    filter->SetSyncSource(nullptr);
    return SUCCEEDED(control->Run()) ? control : nullptr;
}

ComPtr<IPin> OutputPinOf(IBaseFilter* filter, int index, bool (*accepts)(const AM_MEDIA_TYPE& type))
{
    // The loop has no bound of its own: it ends when no pin is left at the position.
    for (int position = 0;; ++position) {
        ComPtr<IPin> pin = testsupport::PinOf(filter, PINDIR_OUTPUT, position);
        if (!pin)
            return nullptr;
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* type = nullptr;
        // A pin that offers no type is passed over without using up the index.
        if (FAILED(pin->EnumMediaTypes(types.Put())) || types->Next(1, &type, nullptr) != S_OK)
            continue;
        const bool accepted = accepts(*type);
        DeleteMediaType(type);
        // The index counts down at accepted pins only. For audio index 1 on the pins video, audio,
        // audio, the first audio pin takes it to 0 and the second is returned.
        if (accepted && index-- == 0)
            return pin;
    }
}

ComPtr<IPin> AudioPinOf(IBaseFilter* filter, int index)
{
    return OutputPinOf(filter, index, [](const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Audio; });
}

namespace {

std::string NativeOutput(LPCSTR path, int index, const std::string& options)
{
    testsupport::TempFolder folder;
    const CString out = folder / "stream.out";
    std::string output;
    // 0:a:N counts audio streams alone, so a video stream before them does not shift the index.
    const std::string command = "ffmpeg -v error -nostdin -y -i " + testsupport::NativePathArgument(path) +
                                " -map 0:a:" + std::to_string(index) + " " + options + " " +
                                testsupport::NativePathArgument(out);
    // A failed run gives an empty string. Callers check the reference for that, as otherwise an
    // empty delivery would equal it.
    if (testsupport::RunNativeTool(command, output) != 0)
        return {};
    return testsupport::ReadFileBytes(out);
}

}  // namespace

std::string NativeAudioPackets(LPCSTR path, int index)
{
    return NativeOutput(path, index, "-c copy -f data");
}

std::string NativeBigEndianPcm(LPCSTR path, int index)
{
    return NativeOutput(path, index, "-c:a pcm_s16be -f s16be");
}

int Ac3FrameCount(const std::string& bytes)
{
    // Frame sizes in 16-bit words at 48 kHz, by frame size code / 2.
    static const int kWords48k[] = {64,  80,  96,  112, 128, 160, 192,  224,  256, 320,
                                    384, 448, 512, 640, 768, 896, 1024, 1152, 1280};
    int frames = 0;
    size_t at = 0;
    // Five bytes are needed because the size code sits in the fifth. A shorter tail ends the loop
    // with at before the end, which gives -1.
    while (at + 5 <= bytes.size()) {
        const auto* p = reinterpret_cast<const BYTE*>(bytes.data() + at);
        // The low six bits hold the size code, where both codes of a pair mean the same size at 48
        // kHz. The byte 0x14 is code 20, entry 10: 384 words, so the next frame starts 768 bytes
        // on. The top two bits must be 0, which is 48 kHz, as the table covers no other rate.
        const int sizeCode = (p[4] & 0x3F) >> 1;
        if (p[0] != 0x0B || p[1] != 0x77 || (p[4] >> 6) != 0 || sizeCode >= 19)
            return -1;
        at += kWords48k[sizeCode] * 2;
        ++frames;
    }
    // A last frame that is cut short takes at past the end and also gives -1. No bytes at all are
    // 0 frames.
    return at == bytes.size() ? frames : -1;
}

// Writes the low byte first whatever the host's order. The string must already reach at + 3.
static void PutLittle32(std::string& bytes, size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A failed ASSERT_TRUE returns from this function only, so the caller goes on and has to notice in
// its own checks.
void WriteCd(LPCSTR folder, const std::vector<unsigned>& trackSectors)
{
    constexpr unsigned kSectorBytes = 2352;
    std::string audio;
    unsigned start = 0;
    for (unsigned index = 0; index < trackSectors.size(); ++index) {
        // 44 bytes are the 12 of the RIFF header, 8 of the chunk header and 24 of chunk data,
        // hence the sizes 36 and 24 below. Fields not set here stay zero.
        std::string cda(44, '\0');
        std::memcpy(&cda[0], "RIFF", 4);
        PutLittle32(cda, 4, 36);
        std::memcpy(&cda[8], "CDDAfmt ", 8);
        PutLittle32(cda, 16, 24);
        // The shift binds tighter than the or: track 2 gives 0x00020001, version 1 in the low half
        // and the number in the high half.
        PutLittle32(cda, 20, 1 | (index + 1) << 16);  // version, track number
        // Starts are a running total in sectors: tracks of 75, 150 and 30 start at 0, 75 and 225.
        PutLittle32(cda, 28, start);
        PutLittle32(cda, 32, trackSectors[index]);
        char name[16];
        std::snprintf(name, sizeof(name), "\\Track%02u.cda", index + 1);
        ASSERT_TRUE(testsupport::WriteFileBytes(CString(folder) + name, cda));
        audio.append(static_cast<size_t>(trackSectors[index]) * kSectorBytes, static_cast<char>(index + 1));
        start += trackSectors[index];
    }
    ASSERT_TRUE(testsupport::WriteFileBytes(CString(folder) + "\\CDAudio.pcm", audio));
}
