// The settings of the LAME MP3 encoder filter: the owner's bitrate, sample
// rate and channel count in the filter's configuration block.
#pragma once

#include "DSLibBaseSettings.h"
#include "DShowComPtr.h"
#include "ILameWrapperConfig.h"

#include <dshow.h>

class CDSLibGraph;

class CDSLibAudioLameMp3Settings : public CDSLibBaseSettings
{
public:
    CDSLibAudioLameMp3Settings(IUnknown* outer, CDSLibGraph* graph, IBaseFilter* encoder);

    // Mode, bitrate and input sample rate of the filter's block.
    HRESULT GetParams(DSLibAudioParams* params) override;
    // Writes the mode, the resample rate and the bitrate snapped to a valid
    // MPEG-1 layer III rate; when the filter refuses it, each lower valid
    // rate in turn. The last refusal when it takes none.
    HRESULT ApplyParams(const DSLibAudioParams& params) override;

    // The block as last read from the filter.
    const LameWrapperConfigBlock& Config() const { return m_config; }

private:
    HRESULT Interface(ComPtr<ILameWrapperConfig>& config);

    CDSLibGraph* m_graph;
    ComPtr<IBaseFilter> m_encoder;
    LameWrapperConfigBlock m_config = {};
};
