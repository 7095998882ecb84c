// The source of DVD-Video discs and folders: inside its owner's graph the
// outside DVD source filter reads the disc, an audio decoder decodes the
// enabled audio stream and the MPEG video decoder the video (with the chosen
// sub-picture stream on its second input). The decoded outputs are the
// source's output pins; the DVD filter's own video, audio and sub-picture
// pins are its stream pins, through which a caller lists and switches the
// streams. Title and chapter navigation goes to the DVD filter and takes
// effect when applied, which rebuilds the source's part of the graph.
#pragma once

#include "DSLibBaseFileSource.h"
#include "IDvdSourceControl.h"

// {78138C83-EF46-4A40-A8F5-5D280D0F3E80}
inline constexpr IID IID_IOldEncoderDVDControl = {
    0x78138C83, 0xEF46, 0x4A40, {0xA8, 0xF5, 0x5D, 0x28, 0x0D, 0x0F, 0x3E, 0x80}};

// The navigation of the earlier encoders: a title, a chapter of the current
// title, and the apply.
struct IOldEncoderDVDControl : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetTitle(LONG title) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetChapter(LONG chapter) = 0;
    virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
};

class CDLibDVDPlusSource : public CDSLibBaseFileSource, public IOldEncoderDVDControl
{
public:
    // The graph is the owner's and must outlive the source.
    explicit CDLibDVDPlusSource(CDSLibGraph* graph);
    // Takes its filters out of the graph.
    ~CDLibDVDPlusSource() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Builds the disc's graph part once: E_ACCESSDENIED for a built source.
    HRESULT Open(LPCWSTR path, int flag) override;
    // The navigation rebuild: S_OK or its failure.
    HRESULT Rebuild() override;

    // Forwarded to the DVD filter's IDvdPlusControls2; E_POINTER without one.
    HRESULT DvdGetCurrentTitle(LONG* title) override;
    HRESULT DvdSelectTitle(LONG title) override;
    HRESULT DvdSelectChapter(LONG title, LONG chapter) override;
    HRESULT DvdOperation4(LONG a, LONG b, LONG c, LONG d) override;
    HRESULT DvdOperation5(LONG a, LONG b) override;
    // Calls nothing: S_FALSE when the filter has the interface.
    HRESULT DvdOperation6() override;
    HRESULT DvdOperation7(LONG a, LONG b) override;
    HRESULT DvdOperation8(LONG a, LONG b) override;
    HRESULT DvdOperation9(LONG a) override;
    HRESULT DvdOperation10(LONG a) override;
    // The navigation rebuild, its result unchanged.
    HRESULT DvdApply() override;

    // ISourceStreamSelector over the stream pins. A negative index is
    // refused; a failed switch is returned as it came.
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(int index, bool* enabled, DvdSourceAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStream(int index) override;
    // S_FALSE when no audio stream has the id.
    HRESULT STDMETHODCALLTYPE SelectAudioStreamById(int streamId) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(int index, bool* enabled, DvdSourceSubpictureInfo* info) override;
    // An index past the sub-pictures turns them all off: S_FALSE.
    HRESULT STDMETHODCALLTYPE SelectSubpictureStream(int index) override;
    // No stream with the id turns them all off: S_FALSE.
    HRESULT STDMETHODCALLTYPE SelectSubpictureStreamById(int streamId) override;

    // IOldEncoderDVDControl
    HRESULT STDMETHODCALLTYPE SetTitle(LONG title) override;
    HRESULT STDMETHODCALLTYPE SetChapter(LONG chapter) override;
    HRESULT STDMETHODCALLTYPE Apply() override;

private:
    // Under the source lock (DSLibDVDPlusSource.cpp).
    HRESULT Build(LPCWSTR path);
    HRESULT NavigationRebuild();
    // Empties both pin lists and takes the listed filters out of the graph.
    void Reset();
    // Makes a filter through the filter table and adds it to the graph and the list.
    HRESULT AddListedFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter);
    // Finds a decoder for the audio pin, adds it to the graph and the list,
    // and connects the pin to it; E_FAIL when there is none.
    HRESULT InsertAudioDecoder(IPin* audio, ComPtr<IBaseFilter>& decoder);
    // Intelligent connection of the pin to the filter's first input.
    HRESULT ConnectToInput(IPin* pin, IBaseFilter* filter);
    // Out of the graph when it is in it.
    HRESULT RemoveFromGraph(IBaseFilter* filter);
    HRESULT AddAgain(IBaseFilter* filter, LPCWSTR name);
    // Takes the audio decoder out of the graph and the list and forgets it.
    void DropAudioDecoder();
    // The DVD filter's pins and the decoders' outputs, listed afresh.
    void FillStreamPins();
    HRESULT FillOutputPins();
    template <class Call>
    HRESULT ForwardToFilter(Call call);

    // Stream switching, under the source lock (DSLibDVDPlusSourceStreams.cpp).
    HRESULT StopGraph();
    HRESULT StreamCount(int kind, int* count);
    // With the graph stopped, the switch to the index (refused when negative).
    template <class Switch>
    HRESULT SelectStream(int index, Switch switchTo);
    // With the graph stopped, the switch to the index of the stream with the id (-1 for none).
    template <class Switch>
    HRESULT SelectStreamById(int kind, LONG streamId, Switch switchTo);
    // Enables only the index-th audio stream and reconnects: S_OK or the failure.
    HRESULT SwitchAudio(int index);
    // Connects the first enabled audio stream through the audio decoder to
    // where the decoder's output went before.
    HRESULT ReconnectAudio();
    // Connects the index-th sub-picture stream to the video decoder's
    // sub-picture input; an index outside them leaves them all off: S_FALSE.
    HRESULT SwitchSubpicture(int index);
    // The index of the first stream pin of the kind whose stream has the id, or -1.
    HRESULT FindStreamById(int kind, LONG streamId, int* index);
    template <class Record>
    HRESULT StreamInfo(int kind, int index, bool* enabled, Record* info,
                       HRESULT (STDMETHODCALLTYPE IDvdSourceControl::*read)(Record*));

    ComPtr<IBaseFilter> m_dvdFilter;
    ComPtr<IBaseFilter> m_videoDecoder;
    ComPtr<IBaseFilter> m_audioDecoder;
};
