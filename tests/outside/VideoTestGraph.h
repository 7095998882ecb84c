// Graphs of the outside video decoders: a source, a decoder, Wine's sample
// grabber taking RGB32 (or YV12) and the null renderer; the pictures that the grabber
// saw, and the native ffmpeg's decoding of the same file to compare with.
#pragma once

#include "DemuxTestGraph.h"

#include "support/DShowTestGraph.h"

#include <mutex>
#include <string>
#include <vector>

struct GrabbedPicture
{
    bool timed = false;
    REFERENCE_TIME start = 0;
    std::string pixels;  // BGRA, top row first; or YV12's planes as they came
};

// Keeps every picture that Wine's sample grabber hands over (its samples are
// RGB32, bottom-up, or YV12).
class CPictureCollector : public ISampleGrabberCB
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SampleCB(double time, IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, long) override { return S_OK; }

    void SetSize(LONG width, LONG height, bool planar = false);
    std::vector<GrabbedPicture> Pictures();
    void Clear();

private:
    std::mutex m_mutex;
    LONG m_width = 0;
    LONG m_height = 0;
    bool m_planar = false;
    std::vector<GrabbedPicture> m_pictures;
};

struct VideoTestGraph
{
    // Adds the decoder and connects the pin (by default the source's first
    // video pin) to its first input, its output through the grabber taking
    // the subtype (RGB32 or YV12) to the null renderer.
    HRESULT ConnectDecoder(REFCLSID decoderClsid, IPin* from = nullptr, REFGUID subtype = MEDIASUBTYPE_RGB32);
    long Run() { return source.Run(); }
    // After Start, while pushed samples run through: the first of
    // EC_COMPLETE, EC_ERRORABORT and EC_USERABORT, or E_ABORT when none
    // came in time; the graph stops.
    long WaitForEnd();

    DemuxTestGraph source;  // its demuxer is the source or demultiplexer
    ComPtr<IPin> videoPin;
    ComPtr<IBaseFilter> decoder;
    ComPtr<IBaseFilter> grabberFilter;
    CPictureCollector pictures;
    LONG width = 0;
    LONG height = 0;
};

// The index-th output pin whose first type is video (not sub-pictures); null when none.
ComPtr<IPin> VideoPinOf(IBaseFilter* filter, int index = 0);

// The first video stream of a file decoded by the native ffmpeg into BGRA (or
// yuv420p) pictures, one for each picture of the stream.
struct NativePictures
{
    LONG width = 0;
    LONG height = 0;
    std::vector<std::string> pictures;
};
NativePictures DecodeNatively(LPCSTR path, bool planar = false);

struct MeanColour
{
    double blue = 0, green = 0, red = 0;
};
// The mean colour of the rows [top, bottom) of a BGRA picture.
MeanColour MeanOf(const std::string& pixels, LONG width, LONG top, LONG bottom);
// The largest difference of a channel.
double Difference(const MeanColour& a, const MeanColour& b);
