#include "BEBaseVideoStream.h"

#include "BECmFormatSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BECmVideoSettings.h"
#include "BEAVCSettings.h"
#include "BEQvm2OptionBlock.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "IFlvEncoderConfig.h"
#include "IFrameRateCorrector.h"
#include "IH264EncoderConfig.h"
#include "IMjpegEncoderConfig.h"
#include "IVideoResizer.h"
#include "OutsideFilterClsids.h"
#include "PSXml.h"
#include "QVM2CodecDocuments.h"

#include <cmath>

namespace {

typedef std::lock_guard<std::recursive_mutex> Lock;

const long kNoSelection = static_cast<long>(0x80000001);

// The frame rate taken when the source's is unknown, and the range asked rates must lie in.
const double kDefaultFrameRate = 25.0;
const double kMinFrameRate = 0.1;
const double kMaxFrameRate = 120.1;

// The uncompressed types the stages take, ending with GUID_NULL.
const GUID kStageSubtypes[] = {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24,
                               GUID_NULL};
// The Motion JPEG encoder takes RGB only.
const GUID kRgbSubtypes[] = {MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24, GUID_NULL};

bool RateInRange(double rate)
{
    return rate >= kMinFrameRate && rate <= kMaxFrameRate;
}

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// The GUID's text without braces.
std::string GuidText(const GUID& guid)
{
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c != L'{' && *c != L'}')
            narrow += static_cast<char>(*c);
    }
    return narrow;
}

std::string TempFolder()
{
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH + 1, folder);
    return length == 0 || length > MAX_PATH ? std::string() : std::string(folder, length);
}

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

CDSLibBEBaseVideoStream::CDSLibBEBaseVideoStream(CDSLibGraph* graph) : m_graph(graph) {}

CDSLibBEBaseVideoStream::~CDSLibBEBaseVideoStream()
{
    if (!m_statsFileName.empty())
        DeleteFileA(m_statsFileName.c_str());
    ReleaseChain();
}

HRESULT CDSLibBEBaseVideoStream::SetSettings(CPSDOM* settings)
{
    if (!settings)
        return E_POINTER;
    auto* video = dynamic_cast<CDSLibBECmVideoSettings*>(settings);
    if (!video || settings->GetClassName() != "CDSLibBECmVideoSettings")
        return E_INVALIDARG;
    Lock lock(m_lock);
    ReleaseChain();
    auto copy = std::make_unique<CDSLibBECmVideoSettings>();
    *copy = *video;
    m_settings = std::move(copy);
    return S_OK;
}

void CDSLibBEBaseVideoStream::RemoveFromGraph(ComPtr<IBaseFilter>& filter)
{
    if (filter && m_graph && DSLibIsFilterInGraph(filter.Get(), m_graph->FilterGraph2()) == S_OK)
        m_graph->FilterGraph2()->RemoveFilter(filter.Get());
    filter.Reset();
}

void CDSLibBEBaseVideoStream::ReleaseChain()
{
    Lock lock(m_lock);
    m_inputPin.Reset();
    RemoveFromGraph(m_encoder);
    RemoveFromGraph(m_intermediate);
    RemoveFromGraph(m_frameRateCorrector);
    RemoveFromGraph(m_resizer);
    m_settings.reset();
    m_chosen = nullptr;
    m_codec = Codec::None;
    m_savedBlock.reset();
    m_connectionType.Clear();
    m_aspectX = -1;
    m_aspectY = -1;
}

void CDSLibBEBaseVideoStream::SetAspectRatio(LONGLONG x, LONGLONG y)
{
    Lock lock(m_lock);
    m_aspectX = x;
    m_aspectY = y;
}

HRESULT CDSLibBEBaseVideoStream::ConnectInput(IPin* source, const AM_MEDIA_TYPE* type)
{
    Lock lock(m_lock);
    if (m_connectionType.majortype != GUID_NULL)
        return S_FALSE;
    if (!m_settings || !source || !m_graph)
        return E_POINTER;
    CPSDOM* item = m_settings->GetItem(m_settings->GetChoice());
    if (!item)
        return E_POINTER;
    const std::string name = item->GetClassName();
    CLSID encoder = GUID_NULL;
    if (name == "CDSLibBECmVideoSettingQVM2" && dynamic_cast<CDSLibBECmVideoSettingQVM2*>(item)) {
        m_codec = Codec::Qvm2;
        encoder = static_cast<CDSLibBECmVideoSettingQVM2*>(item)->guidEncoder;
    } else if (name == "QVM2x2PropertyAVCProfile" && dynamic_cast<QVM2x2PropertyAVCProfile*>(item)) {
        m_codec = Codec::Avc;
        encoder = CLSID_Qvm2H264Encoder;
    } else if (name == "CDSLibBECmVideoSettingWMV" && dynamic_cast<CDSLibBECmVideoSettingWMV*>(item)) {
        m_codec = Codec::Wmv;
    } else if (name == "CDSLibBECmVideoSettingMJPEG" && dynamic_cast<CDSLibBECmVideoSettingMJPEG*>(item)) {
        m_codec = Codec::Mjpeg;
        encoder = CLSID_Qvm2MjpegEncoder;
    } else if (name == "CDSLibBECmVideoSettingFLV" && dynamic_cast<CDSLibBECmVideoSettingFLV*>(item)) {
        m_codec = Codec::Flv;
        encoder = CLSID_FlvEncoder;
    } else {
        return E_INVALIDARG;
    }
    m_chosen = item;

    if (m_codec == Codec::Wmv) {
        if (static_cast<CDSLibBECmVideoSettingWMV*>(item)->bUseExternalEncoder)
            return E_INVALIDARG;
        m_inputPin = source;
        return type ? m_connectionType.Set(*type) : S_OK;
    }
    HRESULT hr = S_OK;
    if (!m_encoder) {
        hr = m_graph->AddFilterByClsid(encoder, m_encoder.Put(), L"Video Encoder");
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IPin> input;
    hr = DSLibGetInputPin(m_encoder.Get(), 0, input.Put());
    if (FAILED(hr))
        return hr;
    IGraphBuilder* graph = m_graph->GraphBuilder();
    hr = type ? graph->ConnectDirect(source, input.Get(), type) : E_FAIL;
    if (FAILED(hr))
        hr = graph->Connect(source, input.Get());
    ComPtr<IPin> peer;
    if (FAILED(input->ConnectedTo(peer.Put()))) {
        hr = graph->Connect(source, input.Get());
        if (FAILED(hr))
            return hr;
        hr = input->ConnectedTo(peer.Put());
        if (FAILED(hr))
            return hr;
    }
    if (peer.Get() != source) {
        PIN_INFO info = {};
        if (SUCCEEDED(peer->QueryPinInfo(&info)))
            m_intermediate = ComPtr<IBaseFilter>::Adopt(info.pFilter);
    }
    AM_MEDIA_TYPE connection = {};
    hr = input->ConnectionMediaType(&connection);
    if (FAILED(hr))
        return hr;
    hr = m_connectionType.Set(connection);
    FreeMediaType(connection);
    return hr;
}

HRESULT CDSLibBEBaseVideoStream::BuildStatsFileName(const std::string& folder)
{
    Lock lock(m_lock);
    if (m_statsFileName.size() > 1)
        return S_FALSE;
    GUID guid;
    HRESULT hr = CoCreateGuid(&guid);
    if (FAILED(hr))
        return hr;
    const std::string file = "video" + GuidText(guid) + ".log";
    std::string name = folder;
    if (!name.empty() && name.back() != '\\' && name.back() != '/')
        name += '\\';
    name += file;
    // The name must fit the encoders' path fields with its terminator.
    if (name.size() < MAX_PATH) {
        m_statsFileName = name;
        return S_OK;
    }
    const std::string temp = TempFolder();
    if (temp.empty() || temp.size() + file.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    m_statsFileName = temp + file;
    return S_FALSE;
}

HRESULT CDSLibBEBaseVideoStream::Configure(CDSLibBECmFileFormatSettings* format, int pass, AM_MEDIA_TYPE* outputType)
{
    Lock lock(m_lock);
    if (!format)
        return E_POINTER;
    if (pass < BE_PASS_SINGLE || pass > BE_PASS_SECOND)
        return E_INVALIDARG;
    HRESULT hr;
    switch (m_codec) {
    case Codec::Qvm2: hr = ConfigureQvm2(format, pass); break;
    case Codec::Avc: hr = ConfigureAvc(format, pass); break;
    case Codec::Wmv: hr = ConfigureWmv(format, pass); break;
    case Codec::Mjpeg: hr = pass == BE_PASS_SINGLE ? ConfigureMjpeg(format, outputType) : E_INVALIDARG; break;
    case Codec::Flv: hr = ConfigureFlv(format, pass); break;
    default: return E_INVALIDARG;
    }
    if (FAILED(hr))
        return hr;
    return FillOutputType(outputType);
}

HRESULT CDSLibBEBaseVideoStream::FillOutputType(AM_MEDIA_TYPE* outputType)
{
    if (!outputType)
        return S_OK;
    ComPtr<IPin> output;
    HRESULT hr = GetOutputPin(output.Put());
    if (FAILED(hr))
        return hr;
    FreeMediaType(*outputType);
    *outputType = AM_MEDIA_TYPE{};
    if (SUCCEEDED(output->ConnectionMediaType(outputType)))
        return S_OK;
    hr = DSLibGetFirstOutputMediaType(output.Get(), outputType);
    return hr == S_FALSE ? S_OK : hr;
}

HRESULT CDSLibBEBaseVideoStream::RunStages(CDSLibBECmFileFormatSettings* format, int width, int height)
{
    HRESULT hr = AddFrameRateCorrector(format->bChangeFrameRate.value, format->dFrameRate.value);
    if (FAILED(hr))
        return hr;
    return AddResizer(format, width, height);
}

HRESULT CDSLibBEBaseVideoStream::AddFrameRateCorrector(bool change, double rate)
{
    if (m_frameRateCorrector)
        return S_FALSE;
    ComPtr<IPin> encoderInput;
    if (m_encoder && FAILED(DSLibGetInputPin(m_encoder.Get(), 0, encoderInput.Put())))
        return E_INVALIDARG;
    IPin* side = m_encoder ? encoderInput.Get() : m_inputPin.Get();
    if (!side)
        return E_INVALIDARG;
    DSLibVideoHeader header;
    HRESULT hr = DSLibGetPinVideoHeader(side, &header);
    if (FAILED(hr))
        return hr;

    double target = kDefaultFrameRate;
    if (header.avgTimePerFrame < 100) {
        if (change && RateInRange(rate))
            target = rate;
    } else {
        double sourceRate = 10000000.0 / static_cast<double>(header.avgTimePerFrame);
        // NTSC video at 29.97 always passes the corrector when a rate is asked.
        if (header.bitmap.biWidth == 720 && std::labs(header.bitmap.biHeight) == 480 &&
            header.avgTimePerFrame == 333667)
            sourceRate = 416666.6666666667;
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
    const GUID* subtypes = m_codec == Codec::Mjpeg && m_encoder ? kRgbSubtypes : kStageSubtypes;
    CMediaType chosen;
    hr = DSLibSelectOutputMediaType(upstream.Get(), &chosen, DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, subtypes);
    if (FAILED(hr))
        hr = DSLibSelectOutputMediaType(upstream.Get(), &chosen, DSLIB_VIDEO_VIDEOINFO, subtypes);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input;
    ComPtr<IPin> output;
    hr = DSLibGetInputPin(m_frameRateCorrector.Get(), 0, input.Put());
    if (SUCCEEDED(hr) && FAILED(graph->ConnectDirect(upstream.Get(), input.Get(), &chosen)))
        hr = graph->Connect(upstream.Get(), input.Get());
    if (SUCCEEDED(hr))
        hr = control->SetFrameRate(target);
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_frameRateCorrector.Get(), 0, output.Put());
    if (FAILED(hr))
        return hr;
    if (m_encoder)
        return graph->Connect(output.Get(), encoderInput.Get());
    m_inputPin = output;
    return S_OK;
}

HRESULT CDSLibBEBaseVideoStream::AddResizer(CDSLibBECmFileFormatSettings* format, int width, int height)
{
    if (m_resizer)
        return S_FALSE;
    long enhancement = SelectedOr(format->eImageEnhanceMode, 1);
    const long mode = SelectedOr(format->eResizeMode, 1);
    if (mode == 2)
        enhancement = 1;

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
    hr = PictureOf(m_encoder ? encoderInput.Get() : upstream.Get(), picture);
    if (FAILED(hr))
        return hr;
    if (width < 1 || height < 1 || !BEResizerNeeded(width, height, picture))
        return S_OK;

    if (m_encoder) {
        graph->Disconnect(upstream.Get());
        graph->Disconnect(encoderInput.Get());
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
    const GUID* subtypes = m_codec == Codec::Mjpeg && m_encoder ? kRgbSubtypes : kStageSubtypes;
    CMediaType chosen;
    hr = DSLibSelectOutputMediaType(upstream.Get(), &chosen, DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, subtypes);
    if (FAILED(hr))
        hr = DSLibSelectOutputMediaType(upstream.Get(), &chosen, DSLIB_VIDEO_VIDEOINFO, subtypes);
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_resizer.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(upstream.Get(), input.Get(), &chosen);
    ComPtr<IVideoResizer> control;
    if (SUCCEEDED(hr))
        hr = m_resizer->QueryInterface(IID_IVideoResizer, control.PutVoid());
    if (SUCCEEDED(hr))
        hr = control->SetEnhancementMode(enhancement);
    if (SUCCEEDED(hr))
        hr = control->SetOutputSize(width, height);
    if (SUCCEEDED(hr))
        hr = control->SetResizeMode(mode);
    if (SUCCEEDED(hr))
        hr = control->EnableResize(TRUE);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_resizer.Get(), 0, output.Put());
    if (FAILED(hr))
        return hr;
    if (m_encoder)
        return graph->Connect(output.Get(), encoderInput.Get());
    m_inputPin = output;
    return S_OK;
}

HRESULT CDSLibBEBaseVideoStream::ReconnectEncoderOutput()
{
    ComPtr<IPin> output;
    ComPtr<IPin> peer;
    if (FAILED(DSLibGetOutputPin(m_encoder.Get(), 0, output.Put())) || FAILED(output->ConnectedTo(peer.Put())))
        return S_OK;
    return m_graph->FilterGraph2()->Reconnect(output.Get());
}

HRESULT CDSLibBEBaseVideoStream::EnsureStatsFileName(int pass)
{
    if (pass == BE_PASS_SINGLE || !m_statsFileName.empty())
        return S_OK;
    return BuildStatsFileName(TempFolder());
}

HRESULT CDSLibBEBaseVideoStream::FillQvm2Block(int pass, Qvm2EncoderOptions& block)
{
    auto& item = *static_cast<CDSLibBECmVideoSettingQVM2*>(m_chosen);
    ComPtr<IPin> input;
    HRESULT hr = DSLibGetInputPin(m_encoder.Get(), 0, input.Put());
    if (FAILED(hr))
        return hr;
    DSLibVideoStreamInfo info;
    DSLibGetVideoStreamInfo(input.Get(), &info);
    const BEPictureSize picture{info.width, info.height, static_cast<LONG>(info.aspectX),
                                static_cast<LONG>(info.aspectY)};
    const BEEncoderResize resize =
        BEQvm2ResizeSize(BEQvm2ResizeAsked(item), item.iResize_width.value, item.iResize_height.value,
                         item.bKeepAspectRatio.value, m_aspectX, m_aspectY, picture, m_sizeAlignment);
    return BEMakeQvm2OptionBlock(item, pass, m_statsFileName, resize, block);
}

HRESULT CDSLibBEBaseVideoStream::ConfigureQvm2(CDSLibBECmFileFormatSettings* format, int pass)
{
    if (!m_encoder)
        return E_POINTER;
    auto& item = *static_cast<CDSLibBECmVideoSettingQVM2*>(m_chosen);
    HRESULT hr = EnsureStatsFileName(pass);
    if (FAILED(hr))
        return hr;
    if (pass != BE_PASS_SECOND) {
        m_savedBlock.reset();
        hr = RunStages(format, item.iResize_width.value, item.iResize_height.value);
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IQvm2CodecConfig> config;
    hr = m_encoder->QueryInterface(IID_IQvm2CodecConfig, config.PutVoid());
    if (FAILED(hr))
        return hr;
    Qvm2EncoderOptions reset = BEQvm2ResetBlock();
    hr = config->SetOption(kQvm2OptionReset, &reset, 0);
    if (FAILED(hr))
        return hr;
    Qvm2EncoderOptions block;
    if (pass == BE_PASS_SECOND && m_savedBlock) {
        block = *m_savedBlock;
        block.pass = BE_PASS_SECOND;
        m_savedBlock.reset();
    } else {
        hr = FillQvm2Block(pass, block);
        if (FAILED(hr))
            return hr;
    }
    if (pass == BE_PASS_ANALYSE)
        m_savedBlock = std::make_unique<Qvm2EncoderOptions>(block);
    hr = config->SetOption(kQvm2OptionSettings, &block, 0);
    if (SUCCEEDED(hr))
        hr = config->SetOption(kQvm2OptionReset, &block, 0);
    if (FAILED(hr))
        return hr;
    return ReconnectEncoderOutput();
}

HRESULT CDSLibBEBaseVideoStream::ConfigureAvc(CDSLibBECmFileFormatSettings* format, int pass)
{
    if (!m_encoder)
        return E_POINTER;
    auto& item = *static_cast<QVM2x2PropertyAVCProfile*>(m_chosen);
    HRESULT hr = EnsureStatsFileName(pass);
    if (FAILED(hr))
        return hr;
    if (pass != BE_PASS_SECOND) {
        m_savedBlock.reset();
        hr = RunStages(format, item.iResize_width.value, item.iResize_height.value);
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IH264EncoderConfig> config;
    hr = m_encoder->QueryInterface(IID_IH264EncoderConfig, config.PutVoid());
    if (FAILED(hr))
        return hr;
    if (pass == BE_PASS_SINGLE) {
        const long mode = item.eRateControlMode.lValue;
        if (mode != kAvcRateAverageBitrate && mode != kAvcRateConstantQuantizer && mode != kAvcRateConstantQuality)
            return E_INVALIDARG;
    } else {
        item.eRateControlMode.lValue = pass == BE_PASS_ANALYSE ? kAvcRateFirstPass : kAvcRateSecondPass;
        item.wsIntermeiateFile.value = Widen(m_statsFileName);
    }
    const std::string xml = PSSaveToXml(&item);
    if (xml.empty())
        return E_FAIL;
    BSTR text = SysAllocString(Widen(xml).c_str());
    if (!text)
        return E_OUTOFMEMORY;
    hr = config->SetConfiguration(text);
    SysFreeString(text);
    if (FAILED(hr))
        return hr;
    return ReconnectEncoderOutput();
}

HRESULT CDSLibBEBaseVideoStream::ConfigureFlv(CDSLibBECmFileFormatSettings* format, int pass)
{
    auto* item = dynamic_cast<CDSLibBECmVideoSettingFLV*>(m_chosen);
    if (!item)
        return E_INVALIDARG;
    if (!m_encoder)
        return E_POINTER;
    HRESULT hr = EnsureStatsFileName(pass);
    if (FAILED(hr))
        return hr;
    if (pass != BE_PASS_SECOND) {
        hr = RunStages(format, item->iResize_width.value, item->iResize_height.value);
        if (FAILED(hr))
            return hr;
    }
    QVM2x2FLVEncoderDoc doc;
    doc.sTempFileName = Widen(m_statsFileName);
    doc.iMinGOPInterval = 5;
    doc.iMaxGOPInterval = 50;
    doc.dBitrateVariance = 0.75;
    doc.iVBVMinBitrate = 0;
    doc.iVBVMaxBitrate = 0;
    doc.iQuality = 85;
    doc.iBitrate = item->iBitrate.value;
    doc.sEncodingMode = pass == BE_PASS_SINGLE    ? "onepass_abr"
                        : pass == BE_PASS_ANALYSE ? "twopass_abr_first_pass"
                                                  : "twopass_abr_second_pass";
    doc.sMotionEstimationMethod = "normal";
    ComPtr<IFlvEncoderConfig> config;
    hr = m_encoder->QueryInterface(IID_IFlvEncoderConfig, config.PutVoid());
    if (FAILED(hr))
        return hr;
    const std::string xml = PSSaveToXml(&doc);
    if (xml.empty())
        return E_FAIL;
    return config->SetConfiguration(Widen(xml).c_str());
}

HRESULT CDSLibBEBaseVideoStream::ConfigureMjpeg(CDSLibBECmFileFormatSettings* format, AM_MEDIA_TYPE* outputType)
{
    if (!outputType)
        return E_INVALIDARG;
    if (!m_encoder)
        return E_POINTER;
    auto& item = *static_cast<CDSLibBECmVideoSettingMJPEG*>(m_chosen);
    HRESULT hr = RunStages(format, item.iResize_width.value, item.iResize_height.value);
    if (FAILED(hr))
        return hr;
    ComPtr<IMjpegEncoderConfig> config;
    hr = m_encoder->QueryInterface(IID_IMjpegEncoderConfig, config.PutVoid());
    if (SUCCEEDED(hr))
        hr = config->SetBitrateControl(1);
    if (SUCCEEDED(hr))
        hr = config->SetBitrate(item.iBitrate.value);
    return hr;
}

HRESULT CDSLibBEBaseVideoStream::ConfigureWmv(CDSLibBECmFileFormatSettings* format, int pass)
{
    auto& item = *static_cast<CDSLibBECmVideoSettingWMV*>(m_chosen);
    if (pass != BE_PASS_SINGLE || item.bUseExternalEncoder)
        return E_INVALIDARG;
    return RunStages(format, item.iResize_width.value, item.iResize_height.value);
}

HRESULT CDSLibBEBaseVideoStream::GetOutputPin(IPin** pin)
{
    Lock lock(m_lock);
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    if (m_encoder)
        return DSLibGetOutputPin(m_encoder.Get(), 0, pin);
    if (m_codec != Codec::Wmv)
        return E_FAIL;
    // Without encoder the last stage's output, or the source pin.
    if (!m_inputPin)
        return E_POINTER;
    *pin = ComPtr<IPin>(m_inputPin).Detach();
    return S_OK;
}
