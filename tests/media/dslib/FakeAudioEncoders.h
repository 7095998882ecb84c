// Stand-ins for audio encoder and compressor filters: the LAME and MPEG-1
// audio encoders with their private interfaces, class objects that COM
// creates them from, and entries of the system's audio-compressor category.
#pragma once

#include "ScriptedFilter.h"

#include "ILameWrapperConfig.h"
#include "IMpegAudioEncoderSettings.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// A LAME encoder filter that keeps its block and refuses chosen bitrates;
// its output pin offers one MP3 type.
class CFakeLameEncoder : public CScriptedFilter, public ILameWrapperConfig
{
public:
    explicit CFakeLameEncoder(DWORD inputRate = 44100);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_ILameWrapperConfig)
            return GetInterface(static_cast<ILameWrapperConfig*>(this), ppv);
        return CScriptedFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE GetConfig(LameWrapperConfigBlock* config) override
    {
        if (failReads)
            return E_UNEXPECTED;
        *config = m_block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetConfig(LameWrapperConfigBlock config) override
    {
        tried.push_back(config.bitrate);
        if (refused.count(config.bitrate) || config.bitrate != config.maxBitrate)
            return E_INVALIDARG;
        m_block = config;
        return S_OK;
    }

    const LameWrapperConfigBlock& Block() const { return m_block; }

    std::set<DWORD> refused;
    std::vector<DWORD> tried;
    bool failReads = false;

private:
    LameWrapperConfigBlock m_block = {};
};
// An MPEG-1 audio encoder filter whose output pin offers one type at
// 32000 Hz; it notes whether the pin was connected when the block was written.
class CFakeMpegAudioEncoder : public CScriptedFilter, public IMpegAudioEncoderSettings, public IMpegAudioEncoderControl
{
public:
    CFakeMpegAudioEncoder();

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IMpegAudioEncoderSettings)
            return GetInterface(static_cast<IMpegAudioEncoderSettings*>(this), ppv);
        if (ppv && riid == IID_IMpegAudioEncoderControl)
            return GetInterface(static_cast<IMpegAudioEncoderControl*>(this), ppv);
        return CScriptedFilter::NonDelegatingQueryInterface(riid, ppv);
    }

#define UNUSED_SLOT(n)                                                                                                 \
    HRESULT STDMETHODCALLTYPE Unused##n() override                                                                     \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }
    UNUSED_SLOT(3)
    UNUSED_SLOT(4)
    UNUSED_SLOT(5)
    UNUSED_SLOT(6)
    UNUSED_SLOT(7)
    UNUSED_SLOT(8)
    UNUSED_SLOT(9)
    UNUSED_SLOT(10)
#undef UNUSED_SLOT

    HRESULT STDMETHODCALLTYPE GetSettings(MpegAudioEncoderBlock* settings) override
    {
        *settings = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSettings(const MpegAudioEncoderBlock* settings) override
    {
        ComPtr<IPin> peer;
        connectedWhileWritten = SUCCEEDED(GetPin(0)->ConnectedTo(peer.Put()));
        ++writes;
        if (FAILED(writeResult))
            return writeResult;
        block = *settings;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Prepare(LONG value, LONG* result) override
    {
        preparedWith = value;
        *result = 0;
        return prepareResult;
    }

    MpegAudioEncoderBlock block = {MPEG_AUDIO_MODE_TWO_CHANNELS, 2, 0, 8, 7, 7, 7, 7, 7};
    HRESULT prepareResult = S_OK;
    HRESULT writeResult = S_OK;
    LONG preparedWith = 0;
    int writes = 0;
    bool connectedWhileWritten = false;
};

// An audio type with a wave format block.
CMediaType MakeWaveType(WORD tag, WORD channels, DWORD rate);

// A sink whose input pin refuses every type while asked to.
class CPickySink : public CBaseFilter
{
public:
    CPickySink() : CBaseFilter(L"Picky", nullptr, m_filterLock, GUID_NULL), m_pin(this, m_filterLock) {}

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }

    bool refuse = false;

private:
    class Pin : public CBaseInputPin
    {
    public:
        Pin(CPickySink* sink, CCritSec& lock) : CBaseInputPin(sink, lock, L"In"), m_sink(sink) {}
        HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override
        {
            return m_sink->refuse ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
        }

    private:
        CPickySink* m_sink;
    };

    CCritSec m_filterLock;
    Pin m_pin;
};

// A class object of this process that COM creates filters from while it lives.
class ScopedClassObject : public IClassFactory
{
public:
    ScopedClassObject(REFCLSID clsid, std::function<ComPtr<IBaseFilter>()> make);
    ~ScopedClassObject();
    ScopedClassObject(const ScopedClassObject&) = delete;
    ScopedClassObject& operator=(const ScopedClassObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    int created = 0;

private:
    std::function<ComPtr<IBaseFilter>()> m_make;
    DWORD m_cookie = 0;
};

// An entry of the system's audio-compressor category while it lives; an
// empty description is left out.
class ScopedCompressorEntry
{
public:
    ScopedCompressorEntry(REFCLSID clsid, const std::wstring& name, const std::wstring& description);
    ~ScopedCompressorEntry();
    ScopedCompressorEntry(const ScopedCompressorEntry&) = delete;
    ScopedCompressorEntry& operator=(const ScopedCompressorEntry&) = delete;

private:
    std::wstring m_key;
};
