/*
 * Builds and configures the video part of a job's graph for one destination stream. SetSettings
 * keeps a private copy of the settings, ConnectInput picks the encoder from the chosen item and
 * joins it to the source pin, Configure passes the values on for the given pass, and GetOutputPin
 * yields the pin for the next stage. They must run in that order, since each relies on what the
 * one before stored. An empty m_connectionType marks a stream that is not connected yet.
 * ReleaseChain undoes everything except the name of the statistics file, which two-pass encoding
 * needs beyond one chain.
 */
#include "BEBaseVideoStream.h"

#include "BEAVCSettings.h"
#include "BECmFormatSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BECmVideoSettings.h"
#include "BEQvm2OptionBlock.h"
#include "DSLibEnumerate.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "OutsideFilterClsids.h"

namespace {

// The mutex has to be recursive because locked methods call each other: SetSettings calls
// ReleaseChain, and Configure reaches GetOutputPin through FillOutputType.
typedef std::lock_guard<std::recursive_mutex> Lock;

// Gives the 36 characters of the GUID without braces. With braces and terminator the text takes 39
// of the 40 places, and since it holds only hex digits and hyphens the narrowing cast loses
// nothing.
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
    // A result above MAX_PATH means that the buffer was too small and holds no usable path. A
    // valid one ends with a backslash, so a file name can be appended directly.
    return length == 0 || length > MAX_PATH ? std::string() : std::string(folder, length);
}

// The source's YV12 pictures in the kind of format block of the type it
// prefers, when it offers them: the encoders take them without converting.
bool PlanarTypeOf(IPin* source, const AM_MEDIA_TYPE* preferred, CMediaType& planar)
{
    if (!preferred || preferred->majortype != MEDIATYPE_Video)
        return false;
    bool found = false;
    DSLibForEachMediaType(source, [&](const AM_MEDIA_TYPE& offered) {
        // The variable is overwritten for each type offered, so the walk has to stop at the first
        // match, which the returned value asks for. A matching type that cannot be copied counts
        // as no match.
        found = offered.subtype == MEDIASUBTYPE_YV12 && offered.formattype == preferred->formattype &&
                SUCCEEDED(planar.Set(offered));
        return found;
    });
    return found;
}

}  // namespace

CDSLibBEBaseVideoStream::CDSLibBEBaseVideoStream(CDSLibGraph* graph) : m_graph(graph)
{
}

CDSLibBEBaseVideoStream::~CDSLibBEBaseVideoStream()
{
    // ReleaseChain leaves the statistics file alone, so a chain rebuilt for the second pass can
    // still use it; it goes with the object.
    if (!m_statsFileName.empty())
        DeleteFileA(m_statsFileName.c_str());
    ReleaseChain();
}

HRESULT CDSLibBEBaseVideoStream::SetSettings(CPSDOM* settings)
{
    if (!settings)
        return E_POINTER;
    auto* video = dynamic_cast<CDSLibBECmVideoSettings*>(settings);
    // The cast alone would also let a derived class through, and the copy below would cut off its
    // extra members. The name check limits it to the exact class.
    if (!video || settings->GetClassName() != "CDSLibBECmVideoSettings")
        return E_INVALIDARG;
    Lock lock(m_lock);
    // This must come before the new copy is stored, because ReleaseChain also drops m_settings.
    ReleaseChain();
    auto copy = std::make_unique<CDSLibBECmVideoSettings>();
    *copy = *video;
    m_settings = std::move(copy);
    return S_OK;
}

void CDSLibBEBaseVideoStream::RemoveFromGraph(ComPtr<IBaseFilter>& filter)
{
    // A filter that is not in this graph is only released, not removed.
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
    m_frontResizerUnsized = false;
    m_settings.reset();
    // This points into the settings just destroyed, so the two must be cleared together.
    m_chosen = nullptr;
    m_codec = Codec::None;
    m_savedBlock.reset();
    // Emptying the type is what allows ConnectInput to build again.
    m_connectionType.Clear();
    m_aspectX = -1;
    m_aspectY = -1;
}

// SetSettings and ReleaseChain set both values back to -1, so the ratio has to be given after the
// settings.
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
    // The class name selects the branch and the cast confirms it, which the static_cast below
    // relies on.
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
    // The item belongs to m_settings and is valid only until the next ReleaseChain.
    m_chosen = item;

    // Windows Media has no encoder filter in this chain. The source pin is kept and GetOutputPin
    // hands it on. Settings that ask for an external encoder are refused.
    if (m_codec == Codec::Wmv) {
        if (static_cast<CDSLibBECmVideoSettingWMV*>(item)->bUseExternalEncoder)
            return E_INVALIDARG;
        m_inputPin = source;
        return type ? m_connectionType.Set(*type) : S_OK;
    }
    HRESULT hr = S_OK;
    // An encoder left from an earlier call that failed to connect is used again instead of adding
    // a second one.
    if (!m_encoder) {
        hr = m_graph->AddFilterByClsid(encoder, m_encoder.Put(), L"Video Encoder");
        if (FAILED(hr))
            return hr;
    }
    ComPtr<IPin> input;
    hr = DSLibGetInputPin(m_encoder.Get(), 0, input.Put());
    if (FAILED(hr))
        return hr;
    DSLibVideoHeader header;
    // Planar 4:2:0 pictures share one chroma sample among 2 by 2 pixels, so odd sizes go through
    // the resizer first. 853 by 480 leaves a remainder of 1 and is resized; a negative, top-down
    // height of -481 leaves -1 and is caught too.
    if (DSLibGetPinVideoHeader(source, &header) == S_OK && (header.bitmap.biWidth % 2 || header.bitmap.biHeight % 2)) {
        ComPtr<IPin> resized;
        hr = InsertFrontResizer(source, resized);
        if (FAILED(hr))
            return hr;
        source = resized.Get();
        // The given type describes the original pin, not the resizer's output. Null skips both
        // direct attempts below and leaves the choice to Connect.
        type = nullptr;
    }
    IGraphBuilder* graph = m_graph->GraphBuilder();
    CMediaType planar;
    // The attempts go from cheapest to most general: YV12 directly, then the given type directly,
    // then Connect, which may insert converters.
    hr = PlanarTypeOf(source, type, planar) ? graph->ConnectDirect(source, input.Get(), &planar) : E_FAIL;
    if (FAILED(hr))
        hr = type ? graph->ConnectDirect(source, input.Get(), type) : E_FAIL;
    if (FAILED(hr))
        hr = graph->Connect(source, input.Get());
    ComPtr<IPin> peer;
    // The input pin itself is asked whether it is connected; the result of the attempts above does
    // not decide. If it is not, Connect gets one more try.
    if (FAILED(input->ConnectedTo(peer.Put()))) {
        hr = graph->Connect(source, input.Get());
        if (FAILED(hr))
            return hr;
        hr = input->ConnectedTo(peer.Put());
        if (FAILED(hr))
            return hr;
    }
    // Another peer than the source means that Connect inserted a filter before the encoder. It is
    // kept so that ReleaseChain can take it out. QueryPinInfo returns the filter with a reference,
    // which Adopt takes over.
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
    // ConnectionMediaType allocated the format block for the caller, so it is freed whether or not
    // the copy succeeded.
    FreeMediaType(connection);
    return hr;
}

// S_OK means a new name in the given folder; S_FALSE means that a name already existed or that the
// temporary folder had to be used.
HRESULT CDSLibBEBaseVideoStream::BuildStatsFileName(const std::string& folder)
{
    Lock lock(m_lock);
    if (m_statsFileName.size() > 1)
        return S_FALSE;
    GUID guid;
    HRESULT hr = CoCreateGuid(&guid);
    if (FAILED(hr))
        return hr;
    // The GUID keeps streams and jobs from sharing a file. The name has 5 + 36 + 4 = 45
    // characters, so a folder of up to 214 with its separator fits: 259 is below MAX_PATH, which
    // is 260.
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

// Needs a codec chosen by ConnectInput, otherwise it returns E_INVALIDARG. Motion JPEG is accepted
// in a single pass only. The output type is read last, so that it reflects the values just set.
HRESULT CDSLibBEBaseVideoStream::Configure(CDSLibBECmFileFormatSettings* format, int pass, AM_MEDIA_TYPE* outputType)
{
    Lock lock(m_lock);
    if (!format)
        return E_POINTER;
    if (pass < BE_PASS_SINGLE || pass > BE_PASS_SECOND)
        return E_INVALIDARG;
    HRESULT hr;
    switch (m_codec) {
    case Codec::Qvm2:
        hr = ConfigureQvm2(format, pass);
        break;
    case Codec::Avc:
        hr = ConfigureAvc(format, pass);
        break;
    case Codec::Wmv:
        hr = ConfigureWmv(format, pass);
        break;
    case Codec::Mjpeg:
        hr = pass == BE_PASS_SINGLE ? ConfigureMjpeg(format, outputType) : E_INVALIDARG;
        break;
    case Codec::Flv:
        hr = ConfigureFlv(format, pass);
        break;
    default:
        return E_INVALIDARG;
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
    // The old content is freed first, so the caller must pass a zeroed or valid type, not an
    // uninitialised one.
    FreeMediaType(*outputType);
    *outputType = AM_MEDIA_TYPE{};
    // A connected pin reports the agreed type; otherwise the first type it offers is taken. For
    // Windows Media this is the source pin's type.
    if (SUCCEEDED(output->ConnectionMediaType(outputType)))
        return S_OK;
    hr = DSLibGetFirstOutputMediaType(output.Get(), outputType);
    return hr == S_FALSE ? S_OK : hr;
}

HRESULT CDSLibBEBaseVideoStream::ReconnectEncoderOutput()
{
    ComPtr<IPin> output;
    ComPtr<IPin> peer;
    // An output that is not connected yet has nothing to renew, which counts as success.
    if (FAILED(DSLibGetOutputPin(m_encoder.Get(), 0, output.Put())) || FAILED(output->ConnectedTo(peer.Put())))
        return S_OK;
    return m_graph->FilterGraph2()->Reconnect(output.Get());
}

HRESULT CDSLibBEBaseVideoStream::EnsureStatsFileName(int pass)
{
    // An existing name is kept, so both passes work with the same file.
    if (pass == BE_PASS_SINGLE || !m_statsFileName.empty())
        return S_OK;
    return BuildStatsFileName(TempFolder());
}

HRESULT CDSLibBEBaseVideoStream::GetOutputPin(IPin** pin)
{
    Lock lock(m_lock);
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    if (m_encoder)
        return DSLibGetOutputPin(m_encoder.Get(), 0, pin);
    // Only Windows Media may lack an encoder here. The caller receives a reference of its own, and
    // m_inputPin keeps the stream's.
    if (m_codec != Codec::Wmv)
        return E_FAIL;
    // Without encoder the last stage's output, or the source pin.
    if (!m_inputPin)
        return E_POINTER;
    *pin = ComPtr<IPin>(m_inputPin).Detach();
    return S_OK;
}
