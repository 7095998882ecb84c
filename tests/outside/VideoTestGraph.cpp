/*
 * Builds a decoding graph whose pictures can be compared with those of the native ffmpeg.
 * ConnectDecoder chains a source pin, the decoder, the sample grabber and a null renderer, then
 * tells the collector the agreed size, which it needs before the first sample. While the graph
 * runs, the grabber calls SampleCB, which stores copies under a lock that the readers share.
 * DecodeNatively yields the reference pictures with the top row first in BGRA, as the collector
 * stores RGB32, so MeanOf and Difference can work on either.
 */
#include "VideoTestGraph.h"

#include "GraphRun.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

HRESULT STDMETHODCALLTYPE CPictureCollector::QueryInterface(REFIID riid, void** ppv)
{
    // No reference is counted here, as AddRef and Release return fixed numbers. The collector is a
    // member of VideoTestGraph and lives as long as that does, whatever the grabber releases.
    if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB) {
        *ppv = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CPictureCollector::SampleCB(double, IMediaSample* sample)
{
    // Samples may arrive on a streaming thread while the test reads the list, so the lock covers
    // the size fields as well as the pictures.
    std::lock_guard<std::mutex> lock(m_mutex);
    GrabbedPicture picture;
    REFERENCE_TIME stop = 0;
    picture.timed = SUCCEEDED(sample->GetTime(&picture.start, &stop));
    BYTE* data = nullptr;
    const size_t row = static_cast<size_t>(m_width) * 4;
    const size_t planarBytes = static_cast<size_t>(m_width) * m_height * 3 / 2;
    // A sample without a pointer or shorter than a full picture is left out, yet the answer stays
    // S_OK so that the stream goes on. At 64 x 48 a picture needs 12288 bytes in RGB32 and 4608 in
    // YV12.
    if (FAILED(sample->GetPointer(&data)) ||
        static_cast<size_t>(sample->GetActualDataLength()) < (m_planar ? planarBytes : row * m_height))
        return S_OK;
    if (m_planar)
        picture.pixels.assign(reinterpret_cast<const char*>(data), planarBytes);
    // Memory holds the bottom row first, so copying from the last stored row back puts the top row
    // first: with 48 rows of 256 bytes the copy begins at byte 12032. Planar pictures are stored
    // top-down already and skip this loop.
    for (LONG y = m_height - 1; !m_planar && y >= 0; --y)
        picture.pixels.append(reinterpret_cast<const char*>(data) + row * y, row);
    m_pictures.push_back(std::move(picture));
    return S_OK;
}

void CPictureCollector::SetSize(LONG width, LONG height, bool planar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_width = width;
    m_height = height;
    m_planar = planar;
}

std::vector<GrabbedPicture> CPictureCollector::Pictures()
{
    // The caller gets a copy, so later samples or a Clear do not disturb it.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pictures;
}

void CPictureCollector::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pictures.clear();
}

ComPtr<IPin> VideoPinOf(IBaseFilter* filter, int index)
{
    // Sub-picture pins can carry the video major type too, so the subtype has to rule them out.
    return OutputPinOf(filter, index, [](const AM_MEDIA_TYPE& type) {
        return type.majortype == MEDIATYPE_Video && type.subtype != MEDIASUBTYPE_DVD_SUBPICTURE;
    });
}

HRESULT VideoTestGraph::ConnectDecoder(REFCLSID decoderClsid, IPin* from, REFGUID subtype)
{
    IGraphBuilder* builder = source.graph.GraphBuilder();
    videoPin = from ? ComPtr<IPin>(from) : VideoPinOf(source.demuxer.Get());
    if (!videoPin)
        return VFW_E_NOT_FOUND;
    // The decoder joins the graph before its pins are used, because ConnectDirect works on filters
    // of the same graph.
    HRESULT hr = source.graph.AddFilterByClsid(decoderClsid, decoder.Put(), L"Decoder");
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(videoPin.Get(), testsupport::PinOf(decoder.Get(), PINDIR_INPUT).Get(), nullptr);
    if (FAILED(hr))
        return hr;
    grabberFilter = testsupport::AddSystemFilter(builder, CLSID_SampleGrabber, L"Grabber");
    ComPtr<IBaseFilter> renderer = testsupport::AddSystemFilter(builder, CLSID_NullRenderer, L"Renderer");
    ComPtr<ISampleGrabber> grabber;
    if (!grabberFilter || !renderer || FAILED(grabberFilter.As(IID_ISampleGrabber, grabber)))
        return E_FAIL;
    // A partial type restricts what the grabber accepts. Asking for FORMAT_VideoInfo matters
    // because the size is read below through VIDEOINFOHEADER; VIDEOINFOHEADER2 keeps its bitmap
    // header at another offset.
    AM_MEDIA_TYPE taken = {};
    taken.majortype = MEDIATYPE_Video;
    taken.subtype = subtype;
    taken.formattype = FORMAT_VideoInfo;
    hr = grabber->SetMediaType(&taken);
    // The 0 selects SampleCB, which receives the sample with its times; 1 would select BufferCB,
    // which ignores its data here.
    if (SUCCEEDED(hr))
        hr = grabber->SetCallback(&pictures, 0);
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(testsupport::PinOf(decoder.Get(), PINDIR_OUTPUT).Get(),
                                    testsupport::PinOf(grabberFilter.Get(), PINDIR_INPUT).Get(), nullptr);
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(testsupport::PinOf(grabberFilter.Get(), PINDIR_OUTPUT).Get(),
                                    testsupport::PinOf(renderer.Get(), PINDIR_INPUT).Get(), nullptr);
    AM_MEDIA_TYPE connected = {};
    if (SUCCEEDED(hr))
        hr = grabber->GetConnectedMediaType(&connected);
    if (FAILED(hr))
        return hr;
    if (connected.formattype == FORMAT_VideoInfo && connected.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(connected.pbFormat);
        width = info->bmiHeader.biWidth;
        height = std::abs(info->bmiHeader.biHeight);
    }
    // GetConnectedMediaType hands over a format block that the caller has to free, and info points
    // into it, so the size is copied out first.
    FreeMediaType(connected);
    pictures.SetSize(width, height, subtype == MEDIASUBTYPE_YV12);
    return width > 0 && height > 0 ? S_OK : E_FAIL;
}

long VideoTestGraph::WaitForEnd()
{
    // The result is taken before stopping, so the graph has run to its end or the wait has expired
    // by then.
    const long result = WaitForGraphEnd(source.graph.MediaEvent());
    source.graph.MediaControl()->Stop();
    return result;
}

NativePictures DecodeNatively(LPCSTR path, bool planar)
{
    // A failure of either tool, or a size that cannot be parsed, returns an empty result with size
    // 0 and no pictures. The planar form is yuv420p, with U before V, whereas the grabber's YV12
    // has V before U.
    NativePictures native;
    std::string output;
    const std::string file = testsupport::NativePathArgument(path);
    if (testsupport::RunNativeTool(
            "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 " + file, output) !=
            0 ||
        std::sscanf(output.c_str(), "%ld,%ld", &native.width, &native.height) != 2)
        return {};
    testsupport::TempFolder folder;
    // The passthrough mode keeps ffmpeg from repeating or dropping pictures to even out the rate,
    // which would break a comparison picture by picture.
    const CString raw = folder / "pictures.raw";
    if (testsupport::RunNativeTool("ffmpeg -v error -nostdin -y -i " + file +
                                       " -map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt " +
                                       (planar ? "yuv420p " : "bgra ") + testsupport::NativePathArgument(raw),
                                   output) != 0)
        return {};
    const std::string bytes = testsupport::ReadFileBytes(raw);
    // The factor counts half bytes per pixel: 3 for planar and 8 for BGRA, so 64 x 48 gives 4608
    // or 12288. A size of 0 would never advance the loop below, hence its check; an incomplete
    // last picture is dropped.
    const size_t size = static_cast<size_t>(native.width) * native.height * (planar ? 3 : 8) / 2;
    for (size_t at = 0; size && at + size <= bytes.size(); at += size)
        native.pictures.push_back(bytes.substr(at, size));
    return native;
}

MeanColour MeanOf(const std::string& pixels, LONG width, LONG top, LONG bottom)
{
    MeanColour mean;
    const size_t row = static_cast<size_t>(width) * 4;
    double count = 0;
    for (LONG y = top; y < bottom; ++y) {
        // Both limits matter: the row's end, and the end of the string when the picture has fewer
        // rows than asked for. No pixel at all leaves the mean at 0.
        for (size_t at = row * y; at + 4 <= row * (y + 1) && at + 4 <= pixels.size(); at += 4) {
            // The cast to BYTE comes first because char may be signed, and 0xFF would then count
            // as -1.
            mean.blue += static_cast<BYTE>(pixels[at]);
            mean.green += static_cast<BYTE>(pixels[at + 1]);
            mean.red += static_cast<BYTE>(pixels[at + 2]);
            ++count;
        }
    }
    if (count > 0) {
        mean.blue /= count;
        mean.green /= count;
        mean.red /= count;
    }
    return mean;
}

double Difference(const MeanColour& a, const MeanColour& b)
{
    // Taking the largest channel keeps one wrong colour from being averaged away: (10, 20, 30)
    // against (12, 20, 25) gives 5.
    return std::max({std::abs(a.blue - b.blue), std::abs(a.green - b.green), std::abs(a.red - b.red)});
}
