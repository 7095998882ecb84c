// The settings of the MPEG-1 audio encoder filter: the owner's bitrate and
// channel count as layer II settings of the filter, and the sample rate of
// its output.
#pragma once

#include "DSLibBaseSettings.h"
#include "DShowComPtr.h"
#include "IMpegAudioEncoderSettings.h"

#include <dshow.h>

class CDSLibGraph;

class CDSLibAudioMpeg1Settings : public CDSLibBaseSettings
{
public:
    CDSLibAudioMpeg1Settings(IUnknown* outer, CDSLibGraph* graph, IBaseFilter* encoder);

    // Channels and bitrate of the filter's block (its layer's bitrate table),
    // the sample rate of the first audio type of its output pin.
    HRESULT GetParams(DSLibAudioParams* params) override;
    // Writes a layer II block for the channels and bitrate; a connected
    // output pin is disconnected for the write and connected again.
    HRESULT ApplyParams(const DSLibAudioParams& params) override;

    // The block as last read or written.
    const MpegAudioEncoderBlock& Settings() const { return m_settings; }

private:
    CDSLibGraph* m_graph;
    ComPtr<IBaseFilter> m_encoder;
    MpegAudioEncoderBlock m_settings = {};
};
