// The choice of audio compressor for an encoding job: the built-in encoders
// and the system's audio compressors, and the insertion of the chosen one
// into the job's graph with the settings object that fits it. Its format
// selector lists the formats of the inserted compressor's output.
#pragma once

#include "DSLibAudioCodecInterfaces.h"
#include "DSLibAudioFormatSelector.h"
#include "DSLibBaseObject.h"
#include "DSLibBaseSettings.h"
#include "DSLibEncoderEntry.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <dshow.h>

#include <memory>
#include <vector>

class CDSLibGraph;

class CDSLibAudioCodec : public CDSLibBaseObject, public IDSLibAudioCodecSelector
{
public:
    // The format selector's construction result goes to result.
    CDSLibAudioCodec(HRESULT* result, CDSLibGraph* graph);
    // Removes the inserted compressor from the graph.
    ~CDSLibAudioCodec() override;

    DSHOW_FORWARD_IUNKNOWN
    // IDSLibAudioCodecSelector; the format selector's interface and the
    // stream-configuration request are its format selector's; other ids
    // E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE RefreshCodecList() override;
    HRESULT STDMETHODCALLTYPE GetCodecCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetCodecInfo(LONG index, DSLibAudioCodecInfo* info) override;
    HRESULT STDMETHODCALLTYPE Reserved6(LONG_PTR, LONG_PTR, LONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Reserved7(LONG_PTR, LONG_PTR, LONG_PTR) override;
    HRESULT STDMETHODCALLTYPE GetSelectedCodec(LONG* index) override;
    HRESULT STDMETHODCALLTYPE SelectCodec(LONG index) override;

    // The settings of the inserted compressor; null when it has none.
    CDSLibBaseSettings* Settings() const { return m_settings.get(); }

private:
    HRESULT CreateCodecFilter(size_t index, IBaseFilter** filter);
    // Takes the inserted compressor out of the graph with its settings.
    void RemoveEncoder();

    CDSLibGraph* m_graph;
    std::vector<DSLibAudioCodecInfo> m_codecs;
    LONG m_selected = -1;
    CCritSec m_lock;
    ComPtr<IBaseFilter> m_encoder;
    std::unique_ptr<CDSLibAudioFormatSelector> m_formatSelector;
    DSLibEncoderEntryList m_builtIn;
    std::unique_ptr<CDSLibBaseSettings> m_settings;
};
