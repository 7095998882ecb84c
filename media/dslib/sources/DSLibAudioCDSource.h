// The source of audio CDs in the DVD preview: inside its owner's graph the
// outside CD audio source reads a track (or the disc), the WAVE parser parses
// its stream and the outside visualisation filter turns the sound into a
// picture. The visualisation's video and audio outputs are the source's
// output pins. Track navigation goes to the CD filter and takes effect when
// applied, which parses the new track's stream.
#pragma once

#include "DSLibBaseFileSource.h"

class CDSLibAudioCDSource : public CDSLibBaseFileSource
{
public:
    // The graph is the owner's and must outlive the source.
    explicit CDSLibAudioCDSource(CDSLibGraph* graph);
    // Takes its filters out of the graph.
    ~CDSLibAudioCDSource() override;

    // Builds the CD's graph part, also again over an earlier one.
    HRESULT Open(LPCWSTR path, int flag) override;

    // Forwarded to the CD filter's IDvdPlusControls2; E_POINTER without one.
    HRESULT DvdGetCurrentTitle(LONG* title) override;
    HRESULT DvdSelectTitle(LONG title) override;
    HRESULT DvdSelectChapter(LONG title, LONG chapter) override;
    HRESULT DvdOperation4(LONG a, LONG b, LONG c, LONG d) override;
    HRESULT DvdOperation5(LONG a, LONG b) override;
    // Calls nothing: S_FALSE.
    HRESULT DvdOperation6() override;
    HRESULT DvdOperation7(LONG a, LONG b) override;
    HRESULT DvdOperation8(LONG a, LONG b) override;
    HRESULT DvdOperation9(LONG a) override;
    HRESULT DvdOperation10(LONG a) override;
    // Applies the chosen track on the CD filter and connects its stream
    // anew; E_POINTER before a successful build.
    HRESULT DvdApply() override;

    // Both without the description text; a picture rate under 1 becomes 25.
    HRESULT STDMETHODCALLTYPE GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info) override;

private:
    // Under the source lock.
    HRESULT Build(LPCWSTR path);
    HRESULT AddListedFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter);
    // Intelligent connection of the filter's first output to the other's first input.
    HRESULT ConnectFirstPins(IBaseFilter* from, IBaseFilter* to);
    template <class Call>
    HRESULT ForwardToFilter(Call call);

    ComPtr<IBaseFilter> m_cdFilter;
    ComPtr<IBaseFilter> m_waveParser;
    ComPtr<IBaseFilter> m_visualization;
};
