// The destination video stream's encoder configurations: the QVM2 option
// blocks, the H.264 and Flash video settings documents, Motion JPEG's bit
// rate.
#include "BEBaseVideoStream.h"

#include "BEAVCSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BEQvm2OptionBlock.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "IFlvEncoderConfig.h"
#include "IH264EncoderConfig.h"
#include "IMjpegEncoderConfig.h"
#include "PSXml.h"
#include "QVM2CodecDocuments.h"

namespace {

// Converts from the system's ANSI code page, the way file names and settings documents reach the
// wide-character interfaces. The early return for empty text is needed because MultiByteToWideChar
// fails for a length of zero.
std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // The first call measures and the second converts. The explicit source length leaves the
    // closing null out of both counts, so the string has exactly the converted characters.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// The GUID's text without braces.
}  // namespace

// Reads the picture from the encoder's connected input, so it must run after the stages are in
// place: the resize is then worked out against the picture that the encoder really receives.
// m_chosen must be a QVM2 item, as the cast does not check it.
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
    const BEEncoderResize resize = BEQvm2ResizeSize(BEQvm2ResizeAsked(item), item.iResize_width.value,
                                                    item.iResize_height.value, item.bKeepAspectRatio.value, m_aspectX,
                                                    m_aspectY, picture, m_sizeAlignment);
    return BEMakeQvm2OptionBlock(item, pass, m_statsFileName, resize, block);
}

HRESULT CDSLibBEBaseVideoStream::PrepareEncoderPass(CDSLibBECmFileFormatSettings* format, int pass, int width,
                                                    int height)
{
    if (!m_encoder)
        return E_POINTER;
    HRESULT hr = EnsureStatsFileName(pass);
    // The second pass stops here. It reuses the chain that the analysis pass built, and
    // m_savedBlock has to survive until ConfigureQvm2 takes it. The other passes drop an older
    // block and run the stages.
    if (FAILED(hr) || pass == BE_PASS_SECOND)
        return hr;
    m_savedBlock.reset();
    return RunStages(format, width, height);
}

// Resets the encoder, then gives it an option block that is either built from the settings or
// carried over from the analysis pass. The output is reconnected last, once the options have been
// accepted.
HRESULT CDSLibBEBaseVideoStream::ConfigureQvm2(CDSLibBECmFileFormatSettings* format, int pass)
{
    auto& item = *static_cast<CDSLibBECmVideoSettingQVM2*>(m_chosen);
    HRESULT hr = PrepareEncoderPass(format, pass, item.iResize_width.value, item.iResize_height.value);
    if (FAILED(hr))
        return hr;
    ComPtr<IQvm2CodecConfig> config;
    hr = m_encoder->QueryInterface(IID_IQvm2CodecConfig, config.PutVoid());
    if (FAILED(hr))
        return hr;
    Qvm2EncoderOptions reset = BEQvm2ResetBlock();
    hr = config->SetOption(kQvm2OptionReset, &reset, 0);
    if (FAILED(hr))
        return hr;
    Qvm2EncoderOptions block;
    // The second pass repeats the analysis block with just the pass number changed, so that both
    // passes run with equal options and the same statistics file name. Without a saved block one
    // is built afresh.
    if (pass == BE_PASS_SECOND && m_savedBlock) {
        block = *m_savedBlock;
        block.pass = BE_PASS_SECOND;
        // A saved block serves one second pass; the next analysis pass stores its own.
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

// Hands the settings over as an XML document made from the item itself. The two-pass values are
// therefore written into the stream's own copy of the settings before it is saved to text.
HRESULT CDSLibBEBaseVideoStream::ConfigureAvc(CDSLibBECmFileFormatSettings* format, int pass)
{
    auto& item = *static_cast<QVM2x2PropertyAVCProfile*>(m_chosen);
    HRESULT hr = PrepareEncoderPass(format, pass, item.iResize_width.value, item.iResize_height.value);
    if (FAILED(hr))
        return hr;
    ComPtr<IH264EncoderConfig> config;
    hr = m_encoder->QueryInterface(IID_IH264EncoderConfig, config.PutVoid());
    if (FAILED(hr))
        return hr;
    // A single pass accepts just the three one-pass rate modes. For the two passes the asked mode
    // is replaced, and the statistics file name links the analysis with the pass that follows.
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
    // The string is freed before the result is looked at, so a refused configuration does not leak
    // it.
    hr = config->SetConfiguration(text);
    SysFreeString(text);
    if (FAILED(hr))
        return hr;
    return ReconnectEncoderOutput();
}

// Fills a fresh document instead of passing the item on: bit rate, mode and statistics file vary,
// and the other values set here are fixed. Unlike its neighbours it checks the item's type and
// answers E_INVALIDARG for a different one.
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
    // The stages are left alone in the second pass, which finds them in place from the analysis.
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

// The missing output type is refused first, before the stages change the graph. The type is not
// filled in here.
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

// Runs the stages without asking for an encoder. In that case ConnectStageOutput moves m_inputPin
// on to the last stage's output. Two-pass work and an external encoder are refused.
HRESULT CDSLibBEBaseVideoStream::ConfigureWmv(CDSLibBECmFileFormatSettings* format, int pass)
{
    auto& item = *static_cast<CDSLibBECmVideoSettingWMV*>(m_chosen);
    if (pass != BE_PASS_SINGLE || item.bUseExternalEncoder)
        return E_INVALIDARG;
    return RunStages(format, item.iResize_width.value, item.iResize_height.value);
}
