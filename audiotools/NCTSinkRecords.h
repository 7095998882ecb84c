// What a page or panel keeps of each NCT object: its interface (released
// when replaced or cleared), for a control the window that hosts it, and for
// an object with events the sink with its advise cookie. Each record
// disconnects, releases and destroys what it holds when it goes.
#pragma once

#include <afxwin.h>

#include "NCTEventSink.h"
#include <NctAudio.h>

#include <wrl/client.h>

class NCTAudioEditor2Impl : public NCTEventSink
{
public:
    NCTAudioEditor2Impl() : NCTEventSink(DIID__IAudioEditor2Events) {}
    virtual ~NCTAudioEditor2Impl();

    Microsoft::WRL::ComPtr<IAudioEditor2> m_pEditor;
    CWnd m_wndEditor;

protected:
    virtual void OnBlockOperation(LONG percent) {}
    virtual void OnEndOperation() {}

private:
    void OnNctEvent(DISPID dispId, const DISPPARAMS& params) override;
};

class NCTAudioRecord2Impl : public NCTEventSink
{
public:
    NCTAudioRecord2Impl() : NCTEventSink(DIID__IAudioRecord2Events) {}
    virtual ~NCTAudioRecord2Impl();

    Microsoft::WRL::ComPtr<IAudioRecord2> m_pRecorder;

protected:
    // A recorded block is ready for ReceiveArray.
    virtual void OnEndArrayRecord() {}
    virtual void OnRecorderTimer(LONG currentSamples, LONG leftLevel, LONG rightLevel) {}

private:
    void OnNctEvent(DISPID dispId, const DISPPARAMS& params) override;
};

// Its events (progress and end of a transform) are received and ignored.
class NCTAudioTransform2Impl : public NCTEventSink
{
public:
    NCTAudioTransform2Impl() : NCTEventSink(DIID__IAudioTransform2Events) {}
    virtual ~NCTAudioTransform2Impl();

    Microsoft::WRL::ComPtr<IAudioTransform2> m_pTransform;
};

class NCTAudioDisplay2Impl
{
public:
    NCTAudioDisplay2Impl() = default;
    virtual ~NCTAudioDisplay2Impl() = default;
    NCTAudioDisplay2Impl(const NCTAudioDisplay2Impl&) = delete;
    NCTAudioDisplay2Impl& operator=(const NCTAudioDisplay2Impl&) = delete;

    Microsoft::WRL::ComPtr<IAudioDisplay2> m_pDisplay;
    CWnd m_wndDisplay;
};

// Its mouse events are received and ignored.
class NCTAudioVisualization2Impl : public NCTEventSink
{
public:
    NCTAudioVisualization2Impl() : NCTEventSink(DIID__IAudioVisualization2Events) {}
    virtual ~NCTAudioVisualization2Impl();

    Microsoft::WRL::ComPtr<IAudioVisualization2> m_pVisualization;
    CWnd m_wndVisualization;
};

class NCTAudioVisualizationEx2Impl
{
public:
    NCTAudioVisualizationEx2Impl() = default;
    virtual ~NCTAudioVisualizationEx2Impl() = default;
    NCTAudioVisualizationEx2Impl(const NCTAudioVisualizationEx2Impl&) = delete;
    NCTAudioVisualizationEx2Impl& operator=(const NCTAudioVisualizationEx2Impl&) = delete;

    Microsoft::WRL::ComPtr<IAudioVisualizationEx2> m_pVisualizationEx;
    CWnd m_wndVisualizationEx;
};
