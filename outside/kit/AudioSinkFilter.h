// A sink filter that writes what its input pins receive into a file of its
// own (IFileSinkFilter gives the name). It counts as a renderer, so the graph
// waits for its EC_COMPLETE. Only one input is connected at a time.
//
// The file lives as name + ".part" while it is written. A run that ends with
// the end of the stream keeps it open, so that the next run (the next segment
// of the same output) continues it; FinishFile, a new file name, leaving the
// graph or going away completes it and gives it its name. A run stopped
// before the end of its stream, or one whose writing failed, deletes it. A
// file that cannot be begun or written is reported to the graph as
// EC_ERRORABORT.
#pragma once

#include "DShowRenderer.h"
#include "DShowSeekingPassThrough.h"
#include "FileSinkFilter.h"

#include <initializer_list>
#include <memory>
#include <vector>

// How one file type lays out its file.
class CAudioFileLayout
{
public:
    virtual ~CAudioFileLayout() = default;
    // The file is new and empty.
    virtual HRESULT Begin(CPartFile& file) = 0;
    // One sample's data, in stream order.
    virtual HRESULT Write(CPartFile& file, IMediaSample* sample) = 0;
    // The last data was written: fix up what depends on the whole file.
    virtual HRESULT Complete(CPartFile& file) = 0;
};

// Appends the sample's data to the file.
HRESULT AppendSampleData(CPartFile& file, IMediaSample* sample);

class CAudioSinkFilter : public CFileSinkFilter, public IFileSinkFilter
{
public:
    CAudioSinkFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid, std::initializer_list<LPCWSTR> pinNames);
    ~CAudioSinkFilter() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSinkFilter
    HRESULT STDMETHODCALLTYPE SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE*) override
    {
        return SetOutputName(fileName);
    }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override
    {
        return GetOutputName(fileName, type);
    }

protected:
    // The layout of a new file for the type of the connected input.
    virtual HRESULT CreateLayout(const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout) = 0;

    // Deletes the open file: S_FALSE without one, VFW_E_NOT_STOPPED unless stopped.
    HRESULT AbandonFile();
    // The bytes in the open file (0 without one).
    LONGLONG FileSize() const;

private:
    HRESULT AcceptInput(int pin, const AM_MEDIA_TYPE& type) override;
    HRESULT BeginOrContinueOutput() override;
    HRESULT CompleteOutputLocked() override;
    void AbandonOutputLocked() override;
    bool RunEnded() override;
    void Running() override;
    HRESULT ReceiveSample(int pin, IMediaSample* sample) override;
    void InputEnded(int pin) override;

    // Per pin: the source's positions through that pin.
    std::vector<std::unique_ptr<CFilterSeekingPassThrough>> m_seeking;

    // Under the stream lock.
    std::unique_ptr<CAudioFileLayout> m_layout;
    CMediaType m_fileType;

    // Under the filter lock.
    CRendererCompletion m_completion{*this};
};
