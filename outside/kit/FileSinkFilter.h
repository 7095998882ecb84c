// What the sink filters that write their inputs into a file of their own
// share: input pins that hand each sample over under the stream lock, the
// file's name, the renderer flag and the state changes around the output.
//
// Pausing from stopped with an input connected begins the output, or
// continues the one a run before left open; a failure there is reported to
// the graph as EC_ERRORABORT. A run stopped before the end of its streams, or
// one whose writing failed, deletes the output. A new file name, leaving the
// graph or going away completes an output that holds whole runs.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"
#include "PartFile.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Whether the types are the same, format bytes and all.
bool SameMediaType(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);

class CFileSinkFilter : public CBaseFilter
{
public:
    CFileSinkFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid, std::initializer_list<LPCWSTR> pinNames);
    ~CFileSinkFilter() override;

    ULONG STDMETHODCALLTYPE GetMiscFlags() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

protected:
    // Whether input pin `pin` takes the type.
    virtual HRESULT CheckInputType(int pin, const AM_MEDIA_TYPE& type) = 0;
    // Whether input pin `pin` may connect with the type.
    virtual HRESULT AcceptInput(int pin, const AM_MEDIA_TYPE& type) { return CheckInputType(pin, type); }
    // Under both locks, as the filter pauses from stopped with an input
    // connected: S_FALSE when the output stays closed.
    virtual HRESULT BeginOrContinueOutput() = 0;
    // Under both locks, with the output open.
    virtual HRESULT CompleteOutputLocked() = 0;
    // Under both locks.
    virtual void AbandonOutputLocked() = 0;
    // Under the filter lock as the filter stops: whether the run that stops
    // reached the end of its streams.
    virtual bool RunEnded() = 0;
    // After the filter started running.
    virtual void Running() = 0;
    // Streaming threads: one sample, under the stream lock; the end of an input.
    virtual HRESULT ReceiveSample(int pin, IMediaSample* sample) = 0;
    virtual void InputEnded(int pin) = 0;

    // The parts of IFileSinkFilter: a new name first completes the open
    // output; it fails when no file can be created under it.
    HRESULT SetOutputName(LPCOLESTR fileName);
    HRESULT GetOutputName(LPOLESTR* fileName, AM_MEDIA_TYPE* type);
    const std::wstring& OutputName() const { return m_fileName; }

    // Completes the output: S_FALSE without one, VFW_E_NOT_STOPPED unless stopped.
    HRESULT CompleteFile();
    // For the destructors: completes or deletes the output as leaving the graph does.
    void CloseOutput();

    CBaseInputPin& Input(int pin);
    // The first connected input, or null.
    CBaseInputPin* ConnectedInput();
    bool AnyInputConnected();
    bool IsStopped();

    CCritSec m_filterLock;
    // Taken by the streaming threads around each write, after the filter lock elsewhere.
    CCritSec m_streamLock;

    // Under the stream lock: the output's file, and whether its writing failed.
    CPartFile m_file;
    bool m_writeFailed = false;

private:
    class InputPin;

    void CloseOutputLocked();

    std::vector<std::unique_ptr<InputPin>> m_pins;
    std::wstring m_fileName;
};
