// The destination video stream's stages in front of the encoder: the
// frame-rate corrector and the resizer.
#include "BEBaseVideoStream.h"

#include "BECmFormatSettings.h"
#include "BEVideoGeometry.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "IFrameRateCorrector.h"
#include "IVideoResizer.h"
#include "OutsideFilterClsids.h"

#include <cmath>
#include <cstdlib>

namespace {

const long kNoSelection = static_cast<long>(0x80000001);

// The frame rate taken when the source's is unknown, and the range asked rates must lie in.
const double kDefaultFrameRate = 25.0;
const double kMinFrameRate = 0.1;
const double kMaxFrameRate = 120.1;

// The uncompressed types the stages take, ending with GUID_NULL.
const GUID kStageSubtypes[] = {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24, GUID_NULL};
// The Motion JPEG encoder takes RGB only.
const GUID kRgbSubtypes[] = {MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24, GUID_NULL};

// Both ends belong to the range. A rate that is not a number fails the comparisons and so counts
// as outside.
bool RateInRange(double rate)
{
    return rate >= kMinFrameRate && rate <= kMaxFrameRate;
}

// Turns both "nothing selected" values, kNoSelection and -1, into the fallback, so callers get a
// usable mode for a setting that was left open.
long SelectedOr(CPSStaticEnumertorList& choice, long fallback)
{
    const long value = choice.GetSelectedValue(nullptr);
    return value == kNoSelection || value == -1 ? fallback : value;
}

// The pin's picture: size and aspect ratio from its video header.
HRESULT PictureOf(IPin* pin, BEPictureSize& picture)
{
    DSLibVideoHeader header;
    HRESULT hr = DSLibGetPinVideoHeader(pin, &header);
    if (FAILED(hr))
        return hr;
    picture = {header.bitmap.biWidth, header.bitmap.biHeight, static_cast<LONG>(header.aspectX),
               static_cast<LONG>(header.aspectY)};
    return S_OK;
}

}  // namespace

// The order matters: a front resizer gets its size first, then the corrector goes in, then the
// resizer. When the front resizer exists, AddResizer finds m_resizer set and adds no second one.
// Width and height below 1 keep the source's size.
HRESULT CDSLibBEBaseVideoStream::RunStages(CDSLibBECmFileFormatSettings* format, int width, int height)
{
    // Sized while its output still goes straight to the encoder.
    HRESULT hr = SizeFrontResizer(format, width, height);
    if (FAILED(hr))
        return hr;
    hr = AddFrameRateCorrector(format->bChangeFrameRate.value, format->dFrameRate.value);
    if (FAILED(hr))
        return hr;
    return AddResizer(format, width, height);
}

// Puts the corrector between the upstream pin and the encoder, or at the end of the chain when
// there is no encoder. A second call returns S_FALSE and does not take a new rate. S_OK can also
// mean that no corrector was needed.
HRESULT CDSLibBEBaseVideoStream::AddFrameRateCorrector(bool change, double rate)
{
    if (m_frameRateCorrector)
        return S_FALSE;
    ComPtr<IPin> encoderInput;
    if (m_encoder && FAILED(DSLibGetInputPin(m_encoder.Get(), 0, encoderInput.Put())))
        return E_INVALIDARG;
    // The pin whose video header tells the current frame rate: the encoder's input, or the end of
    // the chain so far.
    IPin* side = m_encoder ? encoderInput.Get() : m_inputPin.Get();
    if (!side)
        return E_INVALIDARG;
    DSLibVideoHeader header;
    HRESULT hr = DSLibGetPinVideoHeader(side, &header);
    if (FAILED(hr))
        return hr;

    // A frame time below 100 units counts as unknown. The corrector then goes in even if no change
    // is asked, at 25 frames a second unless a rate within the range is asked. A rate outside the
    // range is an error just for sources whose own rate is known.
    double target = kDefaultFrameRate;
    if (header.avgTimePerFrame < 100) {
        if (change && RateInRange(rate))
            target = rate;
    } else {
        // Frame times are in units of 100 nanoseconds: 400000 gives 10000000 / 400000 = 25 frames
        // a second.
        double sourceRate = 10000000.0 / static_cast<double>(header.avgTimePerFrame);
        // NTSC video at 29.97 always passes the corrector when a rate is asked.
        if (header.bitmap.biWidth == 720 && std::labs(header.bitmap.biHeight) == 480 &&
            header.avgTimePerFrame == 333667)
            sourceRate = 416666.6666666667;
        // The tolerance hides rounding in the frame time. A 1280x720 source with 333667 units runs
        // at about 29.97, so asking for 29.97 adds no corrector, while asking for 25 does.
        if (!change || std::fabs(sourceRate - rate) <= 0.01)
            return S_OK;
        if (!RateInRange(rate))
            return E_INVALIDARG;
        target = rate;
    }

    IGraphBuilder* graph = m_graph->GraphBuilder();
    ComPtr<IPin> upstream(m_inputPin);
    if (m_encoder) {
        hr = encoderInput->ConnectedTo(upstream.Put());
        if (FAILED(hr))
            return hr;
        // The graph's Disconnect breaks one pin's side, so both ends need a call before either can
        // be connected again.
        graph->Disconnect(upstream.Get());
        graph->Disconnect(encoderInput.Get());
    }
    hr = m_graph->AddFilterByClsid(CLSID_PwFrameRateCorrector, m_frameRateCorrector.Put(), L"PWFrameRateCorrector");
    if (FAILED(hr))
        return hr;
    ComPtr<IFrameRateCorrector> control;
    hr = m_frameRateCorrector->QueryInterface(IID_IFrameRateCorrector, control.PutVoid());
    if (FAILED(hr))
        return hr;
    CMediaType chosen;
    hr = ChooseStageInput(upstream.Get(), chosen);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input;
    hr = DSLibGetInputPin(m_frameRateCorrector.Get(), 0, input.Put());
    // The chosen uncompressed type is tried first. If the pins refuse it, Connect lets the graph
    // negotiate and, where needed, put converters in between.
    if (SUCCEEDED(hr) && FAILED(graph->ConnectDirect(upstream.Get(), input.Get(), &chosen)))
        hr = graph->Connect(upstream.Get(), input.Get());
    // The rate is set before the output is connected, so that the next connection is made with the
    // rate already known to the corrector.
    if (SUCCEEDED(hr))
        hr = control->SetFrameRate(target);
    if (FAILED(hr))
        return hr;
    return ConnectStageOutput(m_frameRateCorrector.Get(), encoderInput.Get());
}

// Inserts the resizer directly in front of the encoder, or at the end of the chain without one.
// S_FALSE means that a resizer exists already, which may be the front resizer that RunStages has
// just sized.
HRESULT CDSLibBEBaseVideoStream::AddResizer(CDSLibBECmFileFormatSettings* format, int width, int height)
{
    if (m_resizer)
        return S_FALSE;
    IGraphBuilder* graph = m_graph->GraphBuilder();
    ComPtr<IPin> encoderInput;
    ComPtr<IPin> upstream(m_inputPin);
    HRESULT hr = S_OK;
    if (m_encoder) {
        hr = DSLibGetInputPin(m_encoder.Get(), 0, encoderInput.Put());
        if (SUCCEEDED(hr))
            hr = encoderInput->ConnectedTo(upstream.Put());
        if (FAILED(hr))
            return hr;
    }
    if (!upstream)
        return E_INVALIDARG;
    BEPictureSize picture;
    // Read before anything is disconnected, because the header comes from the existing connection.
    hr = PictureOf(m_encoder ? encoderInput.Get() : upstream.Get(), picture);
    if (FAILED(hr))
        return hr;
    // A side below 1 means that no size is asked. This return and the one for a fitting picture
    // leave the graph untouched.
    if (width < 1 || height < 1 || !BEResizerNeeded(width, height, picture))
        return S_OK;

    if (m_encoder) {
        graph->Disconnect(upstream.Get());
        graph->Disconnect(encoderInput.Get());
        // The encoder's output is opened too, since its input is about to get a picture of another
        // size. Just the input is connected again by this method; the output stays open for a
        // later step.
        ComPtr<IPin> encoderOutput;
        ComPtr<IPin> downstream;
        if (SUCCEEDED(DSLibGetOutputPin(m_encoder.Get(), 0, encoderOutput.Put())) &&
            SUCCEEDED(encoderOutput->ConnectedTo(downstream.Put()))) {
            graph->Disconnect(downstream.Get());
            graph->Disconnect(encoderOutput.Get());
        }
    }
    hr = m_graph->AddFilterByClsid(CLSID_PwVideoResizer, m_resizer.Put(), L"Video Resizer");
    if (FAILED(hr))
        return hr;
    CMediaType chosen;
    hr = ChooseStageInput(upstream.Get(), chosen);
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_resizer.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(upstream.Get(), input.Get(), &chosen);
    if (SUCCEEDED(hr))
        hr = SetUpResizer(format, width, height);
    if (FAILED(hr))
        return hr;
    return ConnectStageOutput(m_resizer.Get(), encoderInput.Get());
}

// Shared by AddResizer and SizeFrontResizer. Resizing is switched on last, after enhancement, size
// and mode have been accepted.
HRESULT CDSLibBEBaseVideoStream::SetUpResizer(CDSLibBECmFileFormatSettings* format, int width, int height)
{
    long enhancement = SelectedOr(format->eImageEnhanceMode, 1);
    const long mode = SelectedOr(format->eResizeMode, 1);
    // Mode 2 overrides the chosen enhancement with 1, whatever the settings ask.
    if (mode == 2)
        enhancement = 1;
    ComPtr<IVideoResizer> control;
    HRESULT hr = m_resizer->QueryInterface(IID_IVideoResizer, control.PutVoid());
    if (SUCCEEDED(hr))
        hr = control->SetEnhancementMode(enhancement);
    if (SUCCEEDED(hr))
        hr = control->SetOutputSize(width, height);
    if (SUCCEEDED(hr))
        hr = control->SetResizeMode(mode);
    if (SUCCEEDED(hr))
        hr = control->EnableResize(TRUE);
    return hr;
}

// Places the resizer right behind the source and returns its output pin for the encoder to connect
// to. On failure the filter is taken out again, so m_resizer does not make AddResizer believe that
// a stage is present.
HRESULT CDSLibBEBaseVideoStream::InsertFrontResizer(IPin* source, ComPtr<IPin>& output)
{
    HRESULT hr = m_graph->AddFilterByClsid(CLSID_PwVideoResizer, m_resizer.Put(), L"Video Resizer");
    if (FAILED(hr))
        return hr;
    CMediaType chosen;
    hr = ChooseStageInput(source, chosen);
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_resizer.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = m_graph->GraphBuilder()->ConnectDirect(source, input.Get(), &chosen);
    // The resizer rounds the picture's sides up to even ones.
    DSLibVideoHeader header;
    if (SUCCEEDED(hr))
        hr = DSLibGetPinVideoHeader(input.Get(), &header);
    ComPtr<IVideoResizer> control;
    if (SUCCEEDED(hr))
        hr = m_resizer->QueryInterface(IID_IVideoResizer, control.PutVoid());
    // Asks for the source's own size. The height can be negative, which marks a top-down bitmap,
    // so its absolute value is used. A 721x-481 header asks for 721x481, which the resizer makes
    // 722x482.
    if (SUCCEEDED(hr))
        hr = control->SetOutputSize(header.bitmap.biWidth, std::labs(header.bitmap.biHeight));
    if (SUCCEEDED(hr))
        hr = control->EnableResize(TRUE);
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_resizer.Get(), 0, output.Put());
    if (FAILED(hr)) {
        RemoveFromGraph(m_resizer);
        return hr;
    }
    // Tells SizeFrontResizer that the final size is still to come.
    m_frontResizerUnsized = true;
    return S_OK;
}

// Gives the front resizer the size that the pass asks for. Without an asked size the even source
// size stays, and the flag remains set for a later pass that names one.
HRESULT CDSLibBEBaseVideoStream::SizeFrontResizer(CDSLibBECmFileFormatSettings* format, int width, int height)
{
    if (!m_frontResizerUnsized || width < 1 || height < 1)
        return S_OK;
    m_frontResizerUnsized = false;
    HRESULT hr = SetUpResizer(format, width, height);
    ComPtr<IPin> output, peer;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_resizer.Get(), 0, output.Put());
    if (SUCCEEDED(hr))
        hr = output->ConnectedTo(peer.Put());
    if (FAILED(hr))
        return hr;
    IGraphBuilder* graph = m_graph->GraphBuilder();
    // The new size takes effect on the connection only when it is negotiated again, so the output
    // is parted from its peer and connected anew.
    graph->Disconnect(peer.Get());
    graph->Disconnect(output.Get());
    return graph->Connect(output.Get(), peer.Get());
}

// Prefers a progressive VIDEOINFO2 type and falls back to the plain VIDEOINFO one. The RGB list
// applies just when a Motion JPEG encoder is present, since the stage's output goes on to it.
HRESULT CDSLibBEBaseVideoStream::ChooseStageInput(IPin* upstream, CMediaType& chosen)
{
    const GUID* subtypes = m_codec == Codec::Mjpeg && m_encoder ? kRgbSubtypes : kStageSubtypes;
    HRESULT hr = DSLibSelectOutputMediaType(upstream, &chosen, DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, subtypes);
    if (FAILED(hr))
        hr = DSLibSelectOutputMediaType(upstream, &chosen, DSLIB_VIDEO_VIDEOINFO, subtypes);
    return hr;
}

HRESULT CDSLibBEBaseVideoStream::ConnectStageOutput(IBaseFilter* stage, IPin* encoderInput)
{
    ComPtr<IPin> output;
    const HRESULT hr = DSLibGetOutputPin(stage, 0, output.Put());
    if (FAILED(hr))
        return hr;
    if (m_encoder)
        return m_graph->GraphBuilder()->Connect(output.Get(), encoderInput);
    // Without an encoder the stage's output becomes the new end of the chain, which is how the
    // resizer finds the corrector in front of it.
    m_inputPin = output;
    return S_OK;
}
