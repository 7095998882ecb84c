// Plain fakes of the recorder and the file object for the capture page's
// rules: devices with their sources for the recorder, a call log and chosen
// failures for the file object. No COM registration: the rules take the
// interfaces directly.
#pragma once

#include <afx.h>

#include <NctAudio.h>

#include <map>
#include <string>
#include <vector>

// Supplies the IUnknown and IDispatch methods, so that a fake written on top of it only has to
// implement the methods of its own interface. Nothing here counts references or deletes the
// object: whoever creates a fake owns it and must keep it alive as long as a pointer to it is in
// use.
template <class Interface>
class FakeDispatch : public Interface
{
public:
    // Refuses every interface, IUnknown included, so code under test has to be given the interface
    // pointer it needs and cannot reach it by a query.
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        // The out pointer is cleared first because COM asks for a null result from a failed query,
        // and callers may test the pointer instead of the code.
        return E_NOINTERFACE;
    }
    // The constants 2 and 1 stand for no real count. Release does not come down to zero, so
    // unbalanced calls neither destroy the fake nor show up in a test.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

// Starts unselected, so a test that needs a source already chosen sets the flag when it builds the
// device.
struct FakeSource
{
    std::wstring name;
    bool selected = false;
};

// Holds its sources by value, so a copied device has sources of its own and changes to the copy do
// not reach the first one.
struct FakeDevice
{
    std::wstring name;
    bool enabled = true;
    std::vector<FakeSource> sources;
};

// Timer, format, start and stop calls succeed without doing anything, while the two calls that
// deliver samples answer E_NOTIMPL. It therefore suits rules about choosing devices and sources,
// not the flow of sound.
class FakeRecorder : public FakeDispatch<IAudioRecord2>
{
public:
    // The parameter hides the member of the same name: the outer name is the member, the one
    // inside std::move the parameter. The list arrives by value, so a test reads later changes
    // from the public member and not from the vector it passed in.
    explicit FakeRecorder(std::vector<FakeDevice> devices) : devices(std::move(devices)) {}

    STDMETHODIMP get_devInputCount(LONG* highest) override;
    STDMETHODIMP get_devInput(LONG* device) override;
    STDMETHODIMP put_devInput(LONG device) override;
    STDMETHODIMP get_devInputName(BSTR* name) override;
    STDMETHODIMP get_devSrcEnabled(VARIANT_BOOL* enabled) override;
    STDMETHODIMP get_srcInputCount(LONG* highest) override;
    STDMETHODIMP put_srcInput(LONG source) override;
    STDMETHODIMP get_srcInputName(BSTR* name) override;
    STDMETHODIMP get_srcSelectEnabled(VARIANT_BOOL* selectable) override;
    STDMETHODIMP get_srcSelect(VARIANT_BOOL* selected) override;
    STDMETHODIMP put_srcSelect(VARIANT_BOOL selected) override;
    STDMETHODIMP put_TimerInterval(LONG) override { return S_OK; }
    STDMETHODIMP put_TimerEnabled(VARIANT_BOOL) override { return S_OK; }
    STDMETHODIMP SetFormatArray(LONG, LONG) override { return S_OK; }
    STDMETHODIMP StartDevice() override { return S_OK; }
    STDMETHODIMP StopDevice() override { return S_OK; }
    STDMETHODIMP ReceiveArray(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentArray(LONG, VARIANT*) override { return E_NOTIMPL; }
    // Reports no error even after a call that answered E_NOTIMPL, so such a failure shows in the
    // HRESULT alone.
    STDMETHODIMP get_LastErrorNum(LONG* error) override
    {
        *error = 0;
        return S_OK;
    }

    std::vector<FakeDevice> devices;
    // Both start at 0 whatever list the constructor received, even an empty one.
    LONG device = 0;
    LONG source = 0;
};

// Calls that answer E_NOTIMPL leave their out parameters untouched, so a rule that reaches one of
// them meets a failing HRESULT and must not use the value.
class FakeFile : public FakeDispatch<IAudioFile2>
{
public:
    STDMETHODIMP SetFormatFromMenu(VARIANT_BOOL* accepted) override;
    STDMETHODIMP SetFormatMP2(LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatMP3(LONG frequency, LONG bitrate, LONG channels) override;
    STDMETHODIMP SetFormatOggVorbis(LONG frequency, LONG channels, LONG nominal, LONG minimum, LONG maximum,
                                    LONG quality) override;
    STDMETHODIMP SetFormatPCM(LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatWMA(LONG profile) override;
    STDMETHODIMP put_WmaFormatEnabled(VARIANT_BOOL enabled) override;
    STDMETHODIMP get_Mp3EncoderType(Mp3EncoderTypeConstants*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Mp3EncoderType(Mp3EncoderTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatMpegAvailable(LONG, LONG, LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatOggVorbisAvailable(LONG, LONG, LONG, LONG, LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP OpenFile(BSTR, FormatTypeConstants, OpenModeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP CreateFile(BSTR fileName, FormatTypeConstants fileType) override;
    STDMETHODIMP ReadFile(LONG, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP WriteFile(VARIANT* samples) override;
    STDMETHODIMP CloseFile() override;
    STDMETHODIMP SetFormatArray(LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_ArrayFrequency(LONG* frequency) override;
    STDMETHODIMP get_ArrayChannels(LONG* channels) override;
    STDMETHODIMP get_nChannels(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_nSamples(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_FormatString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LastErrorNum(LONG* error) override;

    std::vector<std::string> log;
    // A call named here fails and sets LastErrorNum to the value.
    std::map<std::string, LONG> failures;
    // LastErrorNum after a call that succeeds, by call name.
    std::map<std::string, LONG> errorsAfter;
    LONG lastError = 0;
    // Stereo at 44100 Hz is the starting state; both fields are public, so a test can set another
    // format before it hands the fake over.
    LONG arrayChannels = 2;
    LONG arrayFrequency = 44100;

private:
    // The name comes separately from the entry because the two maps above are keyed by the call
    // name alone.
    HRESULT Call(const std::string& entry, const std::string& name);
};
