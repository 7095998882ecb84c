// The preview player of DVD-Video discs and audio CDs: its own graph with a
// video and a sound renderer, and the source of the disc opened last (the
// DVD source or the audio-CD source) connected to them. The caller plays,
// pauses and seeks through the preview's own operations and reaches the
// renderers, the media information, the stream choice and the disc
// navigation through the interfaces, which forward to the renderer or source.
// After a title or chapter was chosen the stream choice is refused until the
// navigation is applied.
#pragma once

#include "DSLibAudioCDSource.h"
#include "DSLibBaseAudioRenderer.h"
#include "DSLibBaseVideoRenderer.h"
#include "DSLibDVDPlusSource.h"
#include "DSLibGraph.h"
#include "IDvdPlusControls2.h"

#include <memory>
#include <optional>

class CDSLibDVDSimplePreview : public CDSLibBaseObject,
                               public IDSLibBaseVideoRenderer,
                               public IDSLibBaseAudioRenderer,
                               public IDSLibSourceMediaInfo,
                               public ISourceStreamSelector,
                               public IDvdPlusControls2
{
public:
    // Makes the graph and both renderers (through the factory). The result
    // is S_OK, or the failure of the graph or of a renderer; a renderer that
    // could not be made is missing, and Open then returns that failure.
    explicit CDSLibDVDSimplePreview(HRESULT* result = nullptr,
                                    DSLibRendererFactory factory = DSLibCreateRendererFilter);
    // Stops the graph, then deletes the renderers and the sources.
    ~CDSLibDVDSimplePreview() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Opens a DVD-Video disc or an audio CD and connects it to the renderers;
    // a null path closes. E_NOTIMPL for a DVD-VR disc, E_FAIL for anything
    // else and for media without video or audio; a failure leaves no source.
    HRESULT Open(LPCWSTR path);
    HRESULT SetPosition(LONGLONG position);
    // Either out may be null.
    HRESULT GetPosition(LONGLONG* current, LONGLONG* duration);
    HRESULT Play();
    HRESULT Stop();
    HRESULT Pause();

    // Null when the graph could not be made.
    CDSLibGraph* Graph() { return m_graph ? &*m_graph : nullptr; }

    // IDSLibBaseVideoRenderer: E_POINTER without a video renderer.
    HRESULT STDMETHODCALLTYPE GetRendererClassId(GUID* clsid) override;
    HRESULT STDMETHODCALLTYPE CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top, LONG width,
                                                LONG height) override;
    HRESULT STDMETHODCALLTYPE SetFullScreen(BOOL on, HWND drain) override;
    HRESULT STDMETHODCALLTYPE GetFullScreen(BOOL* on) override;
    HRESULT STDMETHODCALLTYPE GetVideoWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE GetCurrentImage(LONG* size, LONG* buffer) override;

    // IDSLibBaseAudioRenderer: E_POINTER without a sound renderer.
    HRESULT STDMETHODCALLTYPE GetVolume(LONG* volume) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE GetBalance(LONG* balance) override;
    HRESULT STDMETHODCALLTYPE SetBalance(LONG balance) override;

    // IDSLibSourceMediaInfo: E_POINTER without a source.
    HRESULT STDMETHODCALLTYPE GetSummary(DSLibMediaSummary* summary) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info) override;

    // ISourceStreamSelector: E_POINTER without a source; the operations that
    // change a stream, and the sub-picture description, answer
    // E_ACCESSDENIED until a navigation is applied.
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(int index, bool* enabled, DvdSourceAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStream(int index) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStreamById(int streamId) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(int index, bool* enabled, DvdSourceSubpictureInfo* info) override;
    HRESULT STDMETHODCALLTYPE SelectSubpictureStream(int index) override;
    HRESULT STDMETHODCALLTYPE SelectSubpictureStreamById(int streamId) override;

    // IDvdPlusControls2, forwarded to the source: E_POINTER without one.
    HRESULT STDMETHODCALLTYPE GetSelectedTitle(LONG* title) override;
    HRESULT STDMETHODCALLTYPE SelectTitle(LONG title) override;
    HRESULT STDMETHODCALLTYPE SelectChapter(LONG title, LONG chapter) override;
    HRESULT STDMETHODCALLTYPE Reserved6(LONG a, LONG b, LONG c, LONG d) override;
    HRESULT STDMETHODCALLTYPE Reserved7(LONG a, LONG b) override;
    HRESULT STDMETHODCALLTYPE Reserved8() override;
    HRESULT STDMETHODCALLTYPE Reserved9(LONG a, LONG b) override;
    HRESULT STDMETHODCALLTYPE Reserved10(LONG a, LONG b) override;
    HRESULT STDMETHODCALLTYPE Reserved11(LONG a) override;
    HRESULT STDMETHODCALLTYPE Reserved12(LONG a) override;
    // Applies the navigation on the source and connects its new outputs to
    // the renderers.
    HRESULT STDMETHODCALLTYPE Apply() override;

private:
    HRESULT CreateRenderers(DSLibRendererFactory factory);
    // Under the lock.
    void CloseSources();
    HRESULT DetectSourceKind(LPCWSTR path);
    template <class Source>
    HRESULT OpenSource(std::unique_ptr<Source>& source, LPCWSTR path);
    // Connects the outputs of the current source to both renderers.
    HRESULT ConnectRenderers(IDSLibCnManager* pins);
    template <class Call>
    HRESULT ForwardToSource(Call call);
    template <class Call>
    HRESULT ForwardWhenBuilt(Call call);

    std::optional<CDSLibGraph> m_graph;
    CCritSec m_lock;
    std::unique_ptr<CDSLibBaseVideoRenderer> m_video;
    std::unique_ptr<CDSLibBaseAudioRenderer> m_audio;
    HRESULT m_creation = S_OK;
    DSLibSourceKind m_sourceKind = GUID_NULL;
    std::unique_ptr<CDLibDVDPlusSource> m_dvdSource;
    std::unique_ptr<CDSLibAudioCDSource> m_cdSource;
    CDSLibBaseFileSource* m_current = nullptr;
    bool m_built = false;
};
