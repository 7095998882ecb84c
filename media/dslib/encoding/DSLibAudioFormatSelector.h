// The output formats of the chosen audio compressor: the wave formats that
// its output pin offers, and the choice of one by connecting the pin again.
#pragma once

#include "DSLibAudioCodecInterfaces.h"
#include "DSLibBaseObject.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <dshow.h>

#include <vector>

class CDSLibGraph;

class CDSLibAudioFormatSelector : public CDSLibBaseObject, public IDSLibAudioFormatSelector
{
public:
    // E_FAIL in result without a graph.
    CDSLibAudioFormatSelector(HRESULT* result, CDSLibGraph* graph);

    DSHOW_FORWARD_IUNKNOWN
    // IDSLibAudioFormatSelector; the stream-configuration request gives the
    // pin's IAMStreamConfig; other ids E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE RefreshFormatList() override;
    HRESULT STDMETHODCALLTYPE GetFormatCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetFormat(LONG index, WAVEFORMATEX* format) override;
    // E_FAIL when the pin no longer offers the entry's format; else the
    // result of connecting the pin again.
    HRESULT STDMETHODCALLTYPE SelectFormat(LONG index) override;
    HRESULT STDMETHODCALLTYPE GetSelectedFormat(LONG* index) override;

    // The pin whose formats are listed: an output pin itself, for an input
    // pin the output pin connected to it. Null detaches (E_POINTER).
    HRESULT SetPin(IPin* pin);

private:
    HRESULT Reconnect();

    CDSLibGraph* m_graph;
    ComPtr<IPin> m_pin;
    std::vector<WAVEFORMATEX> m_formats;
    LONG m_selected = -1;
    CCritSec m_lock;
};
