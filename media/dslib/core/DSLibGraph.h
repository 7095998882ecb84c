// The filter graph of a graph owner: the graph with its control, event,
// seeking and position interfaces, a capture graph builder bound to it, a
// handle on the known-filters table, a lock and the owner's log.
#pragma once

#include "DSLibFiltersManager.h"
#include "DSLibLog.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"
#include "KorComInitGuard.h"

#include <dshow.h>

// What the graph's constructor throws: the HRESULT of the first failing step.
struct bad_hresult
{
    HRESULT hr;
};

// Prepares the constructing thread for DirectShow work: COM (apartment-
// threaded, else multithreaded) and all floating-point exceptions masked.
class CDSLibBaseManager
{
public:
    CDSLibBaseManager();
    virtual ~CDSLibBaseManager();
    CDSLibBaseManager(const CDSLibBaseManager&) = delete;
    CDSLibBaseManager& operator=(const CDSLibBaseManager&) = delete;

    // The apartment model COM took on the constructing thread (2, 0 or -1).
    int GetComModel() const { return m_comInit.Model(); }
    DSLibFiltersManagerUser& FiltersUser() { return m_filtersUser; }
    DSLibLog& Log() { return m_log; }

protected:
    KorComInitGuard m_comInit;
    DSLibFiltersManagerUser m_filtersUser;
    CCritSec m_lock;
    ComPtr<ICaptureGraphBuilder2> m_captureBuilder;
    ComPtr<IGraphBuilder> m_graphBuilder;
    ComPtr<IFilterGraph2> m_filterGraph2;
    ComPtr<IMediaControl> m_mediaControl;
    ComPtr<IMediaSeeking> m_mediaSeeking;
    ComPtr<IMediaPosition> m_mediaPosition;
    ComPtr<IMediaEvent> m_mediaEvent;
    ComPtr<IMediaEventEx> m_mediaEventEx;
    ComPtr<IVideoWindow> m_videoWindow;
    ComPtr<IBasicAudio> m_basicAudio;
    DSLibLog m_log;
};

class CDSLibGraph : public CDSLibBaseManager
{
public:
    // Throws bad_hresult when the graph or one of its interfaces cannot be had.
    CDSLibGraph();
    ~CDSLibGraph() override;

    // Interfaces without a new reference, valid while the graph lives.
    IGraphBuilder* GraphBuilder() const { return m_graphBuilder.Get(); }
    IFilterGraph2* FilterGraph2() const { return m_filterGraph2.Get(); }
    ICaptureGraphBuilder2* CaptureGraphBuilder() const { return m_captureBuilder.Get(); }
    IMediaControl* MediaControl() const { return m_mediaControl.Get(); }
    IMediaEvent* MediaEvent() const { return m_mediaEvent.Get(); }
    IMediaEventEx* MediaEventEx() const { return m_mediaEventEx.Get(); }
    IMediaPosition* MediaPosition() const { return m_mediaPosition.Get(); }

    // Creates a filter through the known-filters table and adds it under the
    // caller's name, else the table's friendly name, else the filter's own
    // name, else "F-" and its address. The out filter is optional.
    HRESULT AddFilterByClsid(REFCLSID clsid, IBaseFilter** filter, LPCWSTR name);
    // Stops the graph and removes every filter; a filter that cannot be
    // removed ends the walk with that failure.
    HRESULT StopAndRemoveAll();
    // Removes the chain of filters that feeds the pin (the pin's own filter
    // too when it is an output pin); a filter that cannot be removed ends the
    // walk with that failure.
    HRESULT RemoveUpstreamChain(IPin* pin);

    // The seeking interface under the lock, without a new reference.
    IMediaSeeking* GetMediaSeeking();
    HRESULT RefreshMediaSeeking();
    // Asked of the graph on first use; null when it has none. No new reference.
    IVideoWindow* GetVideoWindow();
    IBasicAudio* GetBasicAudio();
};
