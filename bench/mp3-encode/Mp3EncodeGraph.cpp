// Encodes a WAV file into an MP3 file through the program's filter graph, for
// bench/mp3-encode/run:
//
//   Mp3EncodeGraph.exe <encoder class id> <kbit/s> <wav> <mp3> [build-only]
//
// File Source (Async) -> WAVE parser -> the encoder -> PW Audio Writer (MP3),
// the filters taken from the known-filters table, run without a reference
// clock to the end. With "build-only" the graph is built and connected but
// not run: the start-up that the figures leave out. The MP3 ACM codec beside
// the program is added as a driver of the process, as the program does.
#include "AcmCodecDriver.h"
#include "DSLibGraph.h"
#include "IAudioEncoderParams.h"
#include "IAudioWriterControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const CLSID kClsidWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

// The -1 length makes the conversion copy the terminating null too, so up to 259 wide characters
// fit beside it.
std::wstring Wide(const char* text)
{
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH);
    return wide;
}

// Walks the filter's pins in their own order and returns the first with the wanted direction, or
// an empty pointer when none matches or the pins cannot be listed. It does not ask whether that
// pin is already connected.
ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION direction)
{
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> pin;
    if (FAILED(filter->EnumPins(pins.Put())))
        return {};
    // Next answers S_FALSE when no pin is left. That is a success code, so a SUCCEEDED test would
    // not end the loop.
    while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
        PIN_DIRECTION found;
        if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction)
            return pin;
    }
    return {};
}

HRESULT Connect(CDSLibGraph& graph, IBaseFilter* from, IBaseFilter* to)
{
    ComPtr<IPin> output = FirstPin(from, PINDIR_OUTPUT);
    ComPtr<IPin> input = FirstPin(to, PINDIR_INPUT);
    if (!output || !input)
        return E_FAIL;
    // ConnectDirect inserts no converter between the two pins, so formats that don't match fail
    // here and the graph keeps just the filters added by hand. The null media type leaves the pins
    // to agree on a format.
    return graph.GraphBuilder()->ConnectDirect(output.Get(), input.Get(), nullptr);
}

int Fail(const char* step, HRESULT hr)
{
    std::fprintf(stderr, "%s failed: 0x%08lx\n", step, static_cast<unsigned long>(hr));
    return 1;
}

// Returns the exit code: 0 when done, 1 after Fail has named the step. The graph is declared first
// and so destroyed last, after the interface pointers below have been released.
int Encode(const CLSID& encoderClsid, LONG kbps, const char* wav, const char* mp3, bool run)
{
    CDSLibGraph graph;
    ComPtr<IBaseFilter> source, parser, encoder, writer;
    HRESULT hr = graph.AddFilterByClsid(CLSID_AsyncReader, source.Put(), L"File Source (Async)");
    ComPtr<IFileSourceFilter> file;
    // A failure in any of the three calls stays in hr and skips the later ones, so the single
    // check below covers them all.
    if (SUCCEEDED(hr) && SUCCEEDED(hr = source.As(IID_IFileSourceFilter, file)))
        hr = file->Load(Wide(wav).c_str(), nullptr);
    if (FAILED(hr))
        return Fail("the file source", hr);
    // The source must be connected at this point: the WAVE parser creates its output pin only once
    // its input is connected, and connecting the encoder needs that pin.
    if (FAILED(hr = graph.AddFilterByClsid(kClsidWaveParser, parser.Put(), L"WAVE parser")) ||
        FAILED(hr = Connect(graph, source.Get(), parser.Get())))
        return Fail("the WAVE parser", hr);

    if (FAILED(hr = graph.AddFilterByClsid(encoderClsid, encoder.Put(), L"MP3 encoder")))
        return Fail("the encoder", hr);
    ComPtr<IAudioEncoderParams> params;
    // The input format is fixed here, not read from the WAV file. The bit rate is passed in bits
    // per second: 128 on the command line becomes 128000.
    LONG rate = 44100, channels = 2, bits = 16, bitrate = kbps * 1000;
    if (FAILED(hr = encoder.As(IID_IAudioEncoderParams, params)) ||
        FAILED(hr = params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr,
                                          nullptr, nullptr)))
        return Fail("the encoder's parameters", hr);
    if (FAILED(hr = Connect(graph, parser.Get(), encoder.Get())))
        return Fail("connecting the encoder", hr);

    ComPtr<IAudioWriterControl> control;
    ComPtr<IFileSinkFilter> sink;
    if (FAILED(hr = graph.AddFilterByClsid(CLSID_PwAudioWriter, writer.Put(), L"PW Audio Writer")) ||
        FAILED(hr = writer.As(IID_IAudioWriterControl, control)) ||
        FAILED(hr = control->SetOutputFormat(AUDIO_FILE_TYPE_MP3)) ||
        FAILED(hr = writer.As(IID_IFileSinkFilter, sink)) || FAILED(hr = sink->SetFileName(Wide(mp3).c_str(), nullptr)))
        return Fail("the writer", hr);
    if (FAILED(hr = Connect(graph, encoder.Get(), writer.Get())))
        return Fail("connecting the writer", hr);
    if (!run)
        return 0;

    ComPtr<IMediaFilter> filter;
    // With no sync source, samples are not held back until their presentation time, so the run
    // goes as fast as the filters can work. The clock has to be set while the graph is stopped,
    // hence before Run.
    if (FAILED(hr = graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(filter.Put()))) ||
        FAILED(hr = filter->SetSyncSource(nullptr)) || FAILED(hr = graph.MediaControl()->Run()))
        return Fail("running", hr);
    long code = 0;
    // The wait also succeeds when the run ends by an error or an abort; only the event code tells
    // these from a complete run, so both are checked.
    hr = graph.MediaEvent()->WaitForCompletion(INFINITE, &code);
    // Stops before the check, so the graph is stopped on the failure path too, and before the
    // writer finishes its file.
    graph.MediaControl()->Stop();
    if (FAILED(hr) || code != EC_COMPLETE)
        return Fail("the run", FAILED(hr) ? hr : E_FAIL);
    if (FAILED(hr = control->FinishFile()))
        return Fail("finishing the file", hr);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CLSID clsid = {};
    if ((argc != 5 && argc != 6) || FAILED(CLSIDFromString(Wide(argv[1]).c_str(), &clsid)) ||
        (argc == 6 && std::strcmp(argv[5], "build-only") != 0)) {
        std::fprintf(stderr, "usage: Mp3EncodeGraph <encoder class id> <kbit/s> <wav> <mp3> [build-only]\n");
        return 2;
    }
    // Lives in main, outside Encode, so it outlasts the graph and the filters in it.
    AcmCodecDriver codec;
    codec.Register("l3Codecp.acm");
    try {
        return Encode(clsid, std::atol(argv[2]), argv[3], argv[4], argc == 5);
    } catch (const bad_hresult& error) {
        return Fail("the graph", error.hr);
    }
}
