/*
 * Builds filters whose pins follow a test's script, and the media types to feed them. Output pins
 * offer a list of types in order, input pins take anything, and the filter owns both kinds in one
 * vector whose positions are the pin indexes. A test makes a filter, adds its pins and then hands
 * it to a graph or to the code under test.
 */
#include "ScriptedFilter.h"

#include <dvdmedia.h>

namespace {

class CScriptedOutputPin : public CBaseOutputPin
{
public:
    CScriptedOutputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, std::vector<CMediaType> types)
        : CBaseOutputPin(filter, lock, name), m_types(std::move(types))
    {
    }

    // Compares major type and subtype alone, so a type with another format block still passes. A
    // pin with an empty list refuses everything.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        for (const CMediaType& offered : m_types)
            if (offered.majortype == type.majortype && offered.subtype == type.subtype)
                return S_OK;
        return VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        // The end of the list is a success code, so a caller has to compare with S_OK rather than
        // use SUCCEEDED.
        if (position < 0 || static_cast<size_t>(position) >= m_types.size())
            return VFW_S_NO_MORE_ITEMS;
        type = m_types[static_cast<size_t>(position)];
        return S_OK;
    }

    void SetTypes(std::vector<CMediaType> types) { m_types = std::move(types); }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = 1;
        request->cbBuffer = 1024;
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }

private:
    std::vector<CMediaType> m_types;
};

class CAnyInputPin : public CBaseInputPin
{
public:
    using CBaseInputPin::CBaseInputPin;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }
};

}  // namespace

CScriptedFilter::CScriptedFilter(REFCLSID clsid) : CBaseFilter(L"Scripted", nullptr, m_filterLock, clsid)
{
}

CScriptedFilter::~CScriptedFilter() = default;

void CScriptedFilter::AddOutputPin(std::vector<CMediaType> types)
{
    m_pins.push_back(std::make_unique<CScriptedOutputPin>(this, m_filterLock, L"Out", std::move(types)));
}

void CScriptedFilter::SetOutputTypes(int index, std::vector<CMediaType> types)
{
    CAutoLock lock(m_filterLock);
    // The index counts input pins too: after AddInputPin and then AddOutputPin the output pin is
    // 1. The cast is unchecked, so the index must name an output pin.
    static_cast<CScriptedOutputPin*>(GetPin(index))->SetTypes(std::move(types));
}

void CScriptedFilter::AddInputPin()
{
    m_pins.push_back(std::make_unique<CAnyInputPin>(this, m_filterLock, L"In"));
}

HRESULT STDMETHODCALLTYPE CScriptedFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    // Only leaving, a null graph, is refused; joining still works.
    if (!graph && m_refuseToLeave)
        return E_FAIL;
    return CBaseFilter::JoinFilterGraph(graph, name);
}

int CScriptedFilter::GetPinCount()
{
    return static_cast<int>(m_pins.size());
}

CBasePin* CScriptedFilter::GetPin(int index)
{
    return index >= 0 && index < GetPinCount() ? m_pins[static_cast<size_t>(index)].get() : nullptr;
}

ComPtr<IBaseFilter> MakeScriptedFilter(CScriptedFilter** filter, REFCLSID clsid)
{
    auto* created = new CScriptedFilter(clsid);
    // This raw pointer carries no reference; it is good as long as something holds the returned
    // one.
    if (filter)
        *filter = created;
    return ComPtr<IBaseFilter>(created);
}

CMediaType MakeType(REFGUID major, REFGUID subtype, REFGUID formatType, const void* block, ULONG blockSize)
{
    CMediaType type;
    type.majortype = major;
    type.subtype = subtype;
    type.SetFormat(formatType, block, blockSize);
    return type;
}

CMediaType MakeVideoType(REFGUID subtype, REFGUID formatType, DWORD compression, DWORD interlaceFlags, ULONG blockSize)
{
    if (formatType == FORMAT_VideoInfo2) {
        VIDEOINFOHEADER2 header = {};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biCompression = compression;
        header.dwInterlaceFlags = interlaceFlags;
        // A blockSize below the header's size cuts the block short, which gives tests a truncated
        // format.
        return MakeType(MEDIATYPE_Video, subtype, formatType, &header, blockSize ? blockSize : sizeof(header));
    }
    // Any format type other than FORMAT_VideoInfo2 lands here, where interlaceFlags has no field
    // and is dropped.
    VIDEOINFOHEADER header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biCompression = compression;
    return MakeType(MEDIATYPE_Video, subtype, formatType, &header, blockSize ? blockSize : sizeof(header));
}

GUID FourccGuid(DWORD fourcc)
{
    // FOURCC subtypes differ only in Data1, so any of them can lend the remaining fields.
    GUID guid = MEDIASUBTYPE_YUY2;
    guid.Data1 = fourcc;
    return guid;
}
