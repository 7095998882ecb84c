/*
 * Scripted doubles of the recorder and the audio file, which let the capture code run without a
 * sound device or a real file. The recorder answers from its device list at a current device and
 * source, so a caller picks these with the put methods before it reads names or flags. The file's
 * actions all pass through one function that logs them in order and applies the failures a test
 * has set. Their outcome stays in the last error until the next action.
 */
#include "FakeCaptureObjects.h"

namespace {

// The string is newly allocated, and the caller frees it with SysFreeString.
HRESULT Text(const std::wstring& text, BSTR* out)
{
    *out = SysAllocString(text.c_str());
    return S_OK;
}

}  // namespace

// Reports the highest index, not the number of devices: two devices give 1 and none gives -1.
STDMETHODIMP FakeRecorder::get_devInputCount(LONG* highest)
{
    *highest = static_cast<LONG>(devices.size()) - 1;
    return S_OK;
}

STDMETHODIMP FakeRecorder::get_devInput(LONG* value)
{
    *value = device;
    return S_OK;
}

// A refused index leaves the current choice as it was. A new device starts at source 0, because
// the old source number could lie beyond the new device's sources.
STDMETHODIMP FakeRecorder::put_devInput(LONG value)
{
    if (value < 0 || value >= static_cast<LONG>(devices.size()))
        return E_INVALIDARG;
    device = value;
    source = 0;
    return S_OK;
}

// Reads the current device without a range check, so the list must hold at least one device.
STDMETHODIMP FakeRecorder::get_devInputName(BSTR* name)
{
    return Text(devices[device].name, name);
}

STDMETHODIMP FakeRecorder::get_devSrcEnabled(VARIANT_BOOL* enabled)
{
    *enabled = devices[device].enabled ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP FakeRecorder::get_srcInputCount(LONG* highest)
{
    *highest = static_cast<LONG>(devices[device].sources.size()) - 1;
    return S_OK;
}

// The range is that of the current device, so the device has to be chosen first. A device without
// sources refuses every index.
STDMETHODIMP FakeRecorder::put_srcInput(LONG value)
{
    if (value < 0 || value >= static_cast<LONG>(devices[device].sources.size()))
        return E_INVALIDARG;
    source = value;
    return S_OK;
}

// Needs a current device with at least one source; an empty one must be recognized by its highest
// index of -1 beforehand.
STDMETHODIMP FakeRecorder::get_srcInputName(BSTR* name)
{
    return Text(devices[device].sources[source].name, name);
}

STDMETHODIMP FakeRecorder::get_srcSelectEnabled(VARIANT_BOOL* selectable)
{
    *selectable = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP FakeRecorder::get_srcSelect(VARIANT_BOOL* selected)
{
    *selected = devices[device].sources[source].selected ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Leaves the other sources of the device as they are, so several can be selected at once.
STDMETHODIMP FakeRecorder::put_srcSelect(VARIANT_BOOL selected)
{
    devices[device].sources[source].selected = selected != VARIANT_FALSE;
    return S_OK;
}

// The entry is logged even when the call then fails. A name in failures returns E_FAIL with its
// code and takes precedence over errorsAfter, which lets the call succeed but leaves an error
// behind. With neither, the last error goes back to 0, so a call's error must be read before the
// next call. Both maps are searched by the bare name, as "CreateFile", not by the logged text with
// its arguments.
HRESULT FakeFile::Call(const std::string& entry, const std::string& name)
{
    log.push_back(entry);
    const auto failure = failures.find(name);
    if (failure != failures.end()) {
        lastError = failure->second;
        return E_FAIL;
    }
    const auto error = errorsAfter.find(name);
    lastError = error != errorsAfter.end() ? error->second : 0;
    return S_OK;
}

// Accepted is set even when the call is scripted to fail, so only the HRESULT shows that failure.
STDMETHODIMP FakeFile::SetFormatFromMenu(VARIANT_BOOL* accepted)
{
    *accepted = VARIANT_TRUE;
    return Call("SetFormatFromMenu", "SetFormatFromMenu");
}

STDMETHODIMP FakeFile::SetFormatMP3(LONG frequency, LONG bitrate, LONG channels)
{
    return Call("SetFormatMP3(" + std::to_string(frequency) + "," + std::to_string(bitrate) + "," +
                    std::to_string(channels) + ")",
                "SetFormatMP3");
}

STDMETHODIMP FakeFile::SetFormatOggVorbis(LONG frequency, LONG channels, LONG nominal, LONG minimum, LONG maximum,
                                          LONG quality)
{
    return Call("SetFormatOggVorbis(" + std::to_string(frequency) + "," + std::to_string(channels) + "," +
                    std::to_string(nominal) + "," + std::to_string(minimum) + "," + std::to_string(maximum) + "," +
                    std::to_string(quality) + ")",
                "SetFormatOggVorbis");
}

STDMETHODIMP FakeFile::SetFormatWMA(LONG profile)
{
    return Call("SetFormatWMA(" + std::to_string(profile) + ")", "SetFormatWMA");
}

STDMETHODIMP FakeFile::put_WmaFormatEnabled(VARIANT_BOOL enabled)
{
    return Call(std::string("WmaFormatEnabled=") + (enabled ? "true" : "false"), "WmaFormatEnabled");
}

// Each wide character is cut to one char, which keeps only ASCII paths readable in the log. The
// type is logged as its number, as in "CreateFile(C:\r\a.wav,2)" for MP3.
STDMETHODIMP FakeFile::CreateFile(BSTR fileName, FormatTypeConstants fileType)
{
    const std::wstring wide(fileName);
    return Call("CreateFile(" + std::string(wide.begin(), wide.end()) + "," + std::to_string(fileType) + ")",
                "CreateFile");
}

// The samples are ignored, so tests can pass an empty VARIANT.
STDMETHODIMP FakeFile::WriteFile(VARIANT*)
{
    return Call("WriteFile", "WriteFile");
}

STDMETHODIMP FakeFile::CloseFile()
{
    return Call("CloseFile", "CloseFile");
}

STDMETHODIMP FakeFile::get_ArrayFrequency(LONG* frequency)
{
    *frequency = arrayFrequency;
    return S_OK;
}

STDMETHODIMP FakeFile::get_ArrayChannels(LONG* channels)
{
    *channels = arrayChannels;
    return S_OK;
}

// Bypasses the log and the scripted failures, so reading the error neither clears it nor adds an
// entry to the calls a test compares.
STDMETHODIMP FakeFile::get_LastErrorNum(LONG* error)
{
    *error = lastError;
    return S_OK;
}
