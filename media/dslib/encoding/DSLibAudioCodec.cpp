/*
 * Lists the audio compressors an encoding job can use and puts the chosen one into the job's
 * graph. RefreshCodecList builds the list and the other calls address its records by position, so
 * a position is good only for the list it was read from. SelectCodec takes the old filter out,
 * creates the new one from its record, adds it to the graph and hands its output pin to the format
 * selector. Methods call each other while holding m_lock, so the lock has to be one that its owner
 * can take again.
 */
#include "DSLibAudioCodec.h"

#include "DSLibAudioLameMp3Settings.h"
#include "DSLibAudioMpeg1Settings.h"
#include "DSLibFiltersManager.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "ILameWrapperConfig.h"
#include "IMpegAudioEncoderSettings.h"

#include <uuids.h>

#include <cwchar>

namespace {

// "PW AMR Encoder" of the known-filters table, {BCEB276C-1F69-4DBF-BCBF-1940A35E8629}
// (its decoder is {BCEB672C-...}).
const CLSID kAmrEncoder = {0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};

// Reads a text property of a compressor into a field of 256 characters
// (at most 255 kept).
bool ReadText(IPropertyBag* properties, LPCOLESTR property, WCHAR (&field)[256])
{
    VARIANT value;
    VariantInit(&value);
    // A property of another variant type counts as unread and leaves the field as it was, which is
    // empty in a default record.
    const bool read = SUCCEEDED(properties->Read(property, &value, nullptr)) && value.vt == VT_BSTR;
    if (read) {
        // wcsncpy writes no terminator when the text fills the count, so the last element is set
        // by hand: a name of 300 characters keeps its first 255.
        wcsncpy(field, value.bstrVal, 255);
        field[255] = L'\0';
    }
    VariantClear(&value);
    return read;
}

// Calls visit(moniker, record) for each audio compressor of the system whose
// friendly name reads (record holds its name and description) until it
// returns true. S_FALSE when the category is empty.
template <class Visit>
HRESULT ForEachSystemCompressor(Visit visit)
{
    ComPtr<ICreateDevEnum> devices;
    HRESULT hr = CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                  devices.PutVoid());
    if (FAILED(hr))
        return hr;
    ComPtr<IEnumMoniker> monikers;
    hr = devices->CreateClassEnumerator(CLSID_AudioCompressorCategory, monikers.Put(), 0);
    // An empty category gives S_FALSE and a null enumerator, so a test for failure alone would let
    // the null pointer through to the loop.
    if (hr != S_OK || !monikers)
        return FAILED(hr) ? hr : S_FALSE;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.Put(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> properties;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, properties.PutVoid())))
            continue;
        DSLibAudioCodecInfo record;
        // The class id stays GUID_NULL for a system compressor; CreateCodecFilter finds it again
        // by its name instead.
        record.kind = DSLIB_CODEC_SYSTEM;
        if (!ReadText(properties.Get(), L"FriendlyName", record.name))
            continue;
        // The result is ignored because a compressor without a description is still listed, with
        // that text empty.
        ReadText(properties.Get(), L"Description", record.description);
        if (visit(moniker.Get(), record))
            break;
    }
    // An early stop and a full walk both end here, so a visitor has to carry out its own result,
    // as CreateCodecFilter does with bound.
    return S_OK;
}

}  // namespace

CDSLibAudioCodec::CDSLibAudioCodec(HRESULT* result, CDSLibGraph* graph) : CDSLibBaseObject(nullptr), m_graph(graph)
{
    HRESULT created = S_OK;
    m_formatSelector = std::make_unique<CDSLibAudioFormatSelector>(&created, graph);
    if (result)
        *result = created;
    DSLibAddEncoderEntry(m_builtIn, &kAmrEncoder, DSLIB_CODEC_BUILT_IN, "PW AMR Encoder", 0);
    DSLibAddEncoderEntry(m_builtIn, &CLSID_LameMp3Encoder, DSLIB_CODEC_BUILT_IN, "Lame Mp3 Encoder", 29000);
    DSLibAddEncoderEntry(m_builtIn, &CLSID_MpegAudioEncoder, DSLIB_CODEC_BUILT_IN, "MPEG1 Audio Encoder", 29001);
}

CDSLibAudioCodec::~CDSLibAudioCodec()
{
    CAutoLock lock(m_lock);
    m_selected = -1;
    // The graph is held as a plain pointer and is used here, so it must outlive this object.
    RemoveEncoder();
    m_formatSelector->SetPin(nullptr);
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (riid == IID_IDSLibAudioCodecSelector)
        return GetInterface(static_cast<IDSLibAudioCodecSelector*>(this), ppv);
    if (riid == IID_IDSLibAudioFormatSelector || riid == IID_DSLibAudioStreamConfigRequest)
        return m_formatSelector->NonDelegatingQueryInterface(riid, ppv);
    if (riid == IID_IUnknown)
        return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
    *ppv = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::RefreshCodecList()
{
    CAutoLock lock(m_lock);
    m_codecs.clear();
    // The built-in records go in before the system is asked, so they stay in the list even when
    // the enumeration fails.
    for (const DSLibEncoderEntry& entry : m_builtIn) {
        DSLibAudioCodecInfo record;
        record.kind = DSLIB_CODEC_BUILT_IN;
        record.clsid = entry.clsid;
        DSLibAnsiToWide(record.name, 256, entry.name);
        m_codecs.push_back(record);
    }
    return ForEachSystemCompressor([this](IMoniker*, const DSLibAudioCodecInfo& record) {
        m_codecs.push_back(record);
        // False keeps the walk going, so that each compressor with a readable name is added.
        return false;
    });
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::GetCodecCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    CAutoLock lock(m_lock);
    // The refresh result is dropped: when the system's compressors cannot be read, the count
    // covers the built-in encoders.
    if (m_codecs.empty())
        RefreshCodecList();
    *count = static_cast<LONG>(m_codecs.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::GetCodecInfo(LONG index, DSLibAudioCodecInfo* info)
{
    if (!info)
        return E_POINTER;
    CAutoLock lock(m_lock);
    // The list is not filled here. Before RefreshCodecList or GetCodecCount has run it is empty
    // and every index is refused.
    if (index < 0 || static_cast<size_t>(index) >= m_codecs.size())
        return E_INVALIDARG;
    *info = m_codecs[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::Reserved6(LONG_PTR, LONG_PTR, LONG_PTR)
{
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::Reserved7(LONG_PTR, LONG_PTR, LONG_PTR)
{
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::GetSelectedCodec(LONG* index)
{
    if (!index)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *index = m_selected;
    return S_OK;
}

// Creates the filter of a record without adding it to the graph. A built-in encoder is made from
// its class id; a system record keeps neither moniker nor class id, so the category is walked
// again until a friendly name matches.
HRESULT CDSLibAudioCodec::CreateCodecFilter(size_t index, IBaseFilter** filter)
{
    if (index >= m_codecs.size())
        return E_INVALIDARG;
    const DSLibAudioCodecInfo& record = m_codecs[index];
    if (record.kind == DSLIB_CODEC_BUILT_IN) {
        DSLibFiltersManagerUser user;
        return CDSLibFiltersManager::CreateFilter(user, record.clsid, filter);
    }
    if (record.kind != DSLIB_CODEC_SYSTEM)
        return E_FAIL;
    // Stays E_FAIL when no compressor bears the name any more, for example after it was
    // uninstalled since the last refresh.
    HRESULT bound = E_FAIL;
    size_t named = 0;
    const HRESULT hr = ForEachSystemCompressor([&](IMoniker* moniker, const DSLibAudioCodecInfo& found) {
        // Bounds the walk by the length of the whole list: with 3 built-in and 5 system records,
        // at most 8 named compressors are compared.
        if (++named > m_codecs.size())
            return true;
        // The comparison is case-sensitive, and both names were cut to 255 characters by ReadText,
        // so long names still match. Among equal names the first one found is bound.
        if (std::wcscmp(found.name, record.name) != 0)
            return false;
        bound = moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
        return true;
    });
    return FAILED(hr) ? hr : bound;
}

void CDSLibAudioCodec::RemoveEncoder()
{
    // The settings object was given the encoder filter, so it goes before the filter does.
    m_settings.reset();
    // The graph keeps its own reference to the filter, so releasing m_encoder alone would leave
    // the filter in the graph.
    if (m_encoder && m_graph && m_graph->GraphBuilder())
        m_graph->GraphBuilder()->RemoveFilter(m_encoder.Get());
    m_encoder.Reset();
}

HRESULT STDMETHODCALLTYPE CDSLibAudioCodec::SelectCodec(LONG index)
{
    CAutoLock lock(m_lock);
    // Choosing the current entry again keeps the filter, its connections and its settings
    // untouched.
    if (index == m_selected)
        return S_OK;
    // With 5 records, index 5 is refused here and the current choice stays. Any negative index
    // passes and means no compressor.
    if (index >= 0 && static_cast<size_t>(index) >= m_codecs.size())
        return E_INVALIDARG;
    // Cleared before the work starts, so a failure further down reports no selection; the former
    // compressor is not put back.
    m_selected = -1;
    // Detaching returns E_POINTER by design, so the result is not looked at.
    m_formatSelector->SetPin(nullptr);
    if (index < 0) {
        RemoveEncoder();
        return S_OK;
    }
    IGraphBuilder* graph = m_graph ? m_graph->GraphBuilder() : nullptr;
    if (!graph)
        return E_POINTER;
    RemoveEncoder();

    // The reference stays valid because m_lock keeps other threads from rebuilding the list
    // meanwhile.
    const DSLibAudioCodecInfo& record = m_codecs[static_cast<size_t>(index)];
    ComPtr<IBaseFilter> filter;
    HRESULT hr = CreateCodecFilter(static_cast<size_t>(index), filter.Put());
    if (FAILED(hr))
        return hr;
    hr = graph->AddFilter(filter.Get(), record.name);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> output;
    hr = DSLibGetOutputPin(filter.Get(), 0, output.Put());
    if (SUCCEEDED(hr))
        hr = m_formatSelector->SetPin(output.Get());
    // The filter is already in the graph at this point, so a missing output pin or a refusal by
    // the selector has to take it out again.
    if (FAILED(hr)) {
        graph->RemoveFilter(filter.Get());
        return hr;
    }

    m_encoder = filter;
    m_selected = index;
    // Only these two encoders get a settings object. For the AMR encoder and system compressors,
    // whose class id is GUID_NULL, Settings() stays null.
    if (record.clsid == CLSID_LameMp3Encoder)
        m_settings = std::make_unique<CDSLibAudioLameMp3Settings>(GetOwner(), m_graph, m_encoder.Get());
    else if (record.clsid == CLSID_MpegAudioEncoder)
        m_settings = std::make_unique<CDSLibAudioMpeg1Settings>(GetOwner(), m_graph, m_encoder.Get());
    return S_OK;
}
