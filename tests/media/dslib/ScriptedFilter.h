// A filter whose pins offer the media types a test scripts, for behaviour
// that no filter of Wine shows (DV, interlaced video, odd format blocks).
#pragma once

#include <afx.h>

#include "DShowFilter.h"
#include "DShowPins.h"

#include <memory>
#include <vector>

class CScriptedFilter : public CBaseFilter
{
public:
    explicit CScriptedFilter(REFCLSID clsid = GUID_NULL);
    ~CScriptedFilter() override;

    // An output pin offering these types in this order.
    void AddOutputPin(std::vector<CMediaType> types);
    // Replaces the types that an output pin offers.
    void SetOutputTypes(int index, std::vector<CMediaType> types);
    // An input pin that takes any type.
    void AddInputPin();
    // Makes JoinFilterGraph(null) fail, so that the graph cannot remove it.
    void RefuseToLeaveGraphs(bool refuse) { m_refuseToLeave = refuse; }

    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

private:
    CCritSec m_filterLock;
    std::vector<std::unique_ptr<CBasePin>> m_pins;
    bool m_refuseToLeave = false;
};

// A new scripted filter with one reference.
ComPtr<IBaseFilter> MakeScriptedFilter(CScriptedFilter** filter, REFCLSID clsid = GUID_NULL);

// Media types for scripts.
CMediaType MakeType(REFGUID major, REFGUID subtype, REFGUID formatType = GUID_NULL, const void* block = nullptr,
                    ULONG blockSize = 0);
// A video type with a VIDEOINFOHEADER or VIDEOINFOHEADER2 block of the given
// size (0: the whole header), its compression and interlace flags set.
CMediaType MakeVideoType(REFGUID subtype, REFGUID formatType, DWORD compression = 0, DWORD interlaceFlags = 0,
                         ULONG blockSize = 0);
// A FOURCC subtype.
GUID FourccGuid(DWORD fourcc);
