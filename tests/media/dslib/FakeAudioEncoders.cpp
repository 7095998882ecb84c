/*
 * Provides fake audio encoders and makes them known to the system. ScopedClassObject registers
 * itself as the class factory of a class id, so that COM creates the filter its function makes.
 * ScopedCompressorEntry lists a class id among the audio compressors in the registry. Each undoes
 * its registration when destroyed, so both must live as long as the code under test looks for
 * encoders.
 */
#include "FakeAudioEncoders.h"

#include <mmreg.h>
#include <uuids.h>

CMediaType MakeWaveType(WORD tag, WORD channels, DWORD rate)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    return MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &format, sizeof(format));
}

CFakeLameEncoder::CFakeLameEncoder(DWORD inputRate)
{
    m_block.sampleRate = inputRate;
    AddOutputPin({MakeWaveType(WAVE_FORMAT_MPEGLAYER3, 2, inputRate)});
}

CFakeMpegAudioEncoder::CFakeMpegAudioEncoder()
{
    AddOutputPin({MakeWaveType(WAVE_FORMAT_MPEG, 2, 32000)});
}

ScopedClassObject::ScopedClassObject(REFCLSID clsid, std::function<ComPtr<IBaseFilter>()> make)
    : m_make(std::move(make))
{
    CoRegisterClassObject(clsid, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
}

ScopedClassObject::~ScopedClassObject()
{
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
}

HRESULT STDMETHODCALLTYPE ScopedClassObject::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE ScopedClassObject::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    ++created;
    // The temporary pointer keeps the new filter alive until the end of the statement, by which
    // time QueryInterface has added the caller's reference.
    return m_make()->QueryInterface(riid, ppv);
}

ScopedCompressorEntry::ScopedCompressorEntry(REFCLSID clsid, const std::wstring& name, const std::wstring& description)
{
    WCHAR category[40], filter[40];
    StringFromGUID2(CLSID_AudioCompressorCategory, category, 40);
    StringFromGUID2(clsid, filter, 40);
    // The system's device enumerator looks for a category's filters under its Instance key.
    m_key = std::wstring(L"CLSID\\") + category + L"\\Instance\\" + filter;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, m_key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const auto setText = [key](LPCWSTR value, const std::wstring& text) {
        // The registry wants the size in bytes with the terminator: three characters give (3 + 1)
        // * 2 = 8.
        RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    };
    setText(L"FriendlyName", name);
    setText(L"CLSID", filter);
    if (!description.empty())
        setText(L"Description", description);
    RegCloseKey(key);
}

ScopedCompressorEntry::~ScopedCompressorEntry()
{
    // Deletes the key with its values and whatever lies below it.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, m_key.c_str());
}
