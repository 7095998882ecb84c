/*
 * Walks the recorder's devices and their sources by index and builds one list row for each source
 * that can be offered. Each read refers to the device and source set just before it, so the put
 * calls have to come ahead of the gets. NctCheck guards each call on the recorder, and an error
 * leaves the walk without a list being returned.
 */
#include "CaptureInputs.h"

#include "NctComError.h"

#include <KorTrace.h>

namespace {

constexpr DWORD kCaptureTrace = 8;

// Takes over the string: it is copied first and then freed, so the caller must not use the BSTR
// afterwards. A null BSTR gives an empty text.
CString TakeText(BSTR text)
{
    const CString value(text != nullptr ? text : L"");
    SysFreeString(text);
    return value;
}

}  // namespace

bool IsCaptureSoundMapper(const CString& deviceName)
{
    return deviceName.CompareNoCase("Microsoft Sound Mapper") == 0 ||
           deviceName.CompareNoCase("Microsoft Soundmapper") == 0;
}

CaptureInputList ReadCaptureInputs(IAudioRecord2& recorder)
{
    CaptureInputList list;
    // The recorder reports the highest index, not a count, so 1 means two devices and -1 means
    // none; the loops therefore run up to and including it.
    LONG highestDevice = -1;
    NctCheck(recorder.get_devInputCount(&highestDevice), &recorder);
    list.nDeviceCount = static_cast<int>(highestDevice + 1);
    KorTrace(kCaptureTrace, "AudioCapture: found %d input devices\n", list.nDeviceCount);
    for (LONG device = 0; device <= highestDevice; ++device) {
        // This changes the recorder itself: after the walk it stands on the last device visited,
        // not on the one it had before.
        NctCheck(recorder.put_devInput(device), &recorder);
        VARIANT_BOOL enabled = VARIANT_FALSE;
        NctCheck(recorder.get_devSrcEnabled(&enabled), &recorder);
        BSTR name = nullptr;
        NctCheck(recorder.get_devInputName(&name), &recorder);
        const CString deviceName = TakeText(name);
        // Starts at -1 as well, so a device without sources adds no row.
        LONG highestSource = -1;
        NctCheck(recorder.get_srcInputCount(&highestSource), &recorder);
        KorTrace(kCaptureTrace, "AudioCapture: device %d (%s) has %d sources and is%s enabled for recording\n",
                 static_cast<int>(device), deviceName.GetString(), static_cast<int>(highestSource + 1),
                 enabled ? "" : " NOT");
        if (!enabled)
            continue;
        // Only the mapper is hidden, and only when it is not the one device.
        if (highestDevice > 0 && IsCaptureSoundMapper(deviceName))
            continue;
        for (LONG source = 0; source <= highestSource; ++source) {
            NctCheck(recorder.put_srcInput(source), &recorder);
            BSTR sourceText = nullptr;
            NctCheck(recorder.get_srcInputName(&sourceText), &recorder);
            const CString sourceName = TakeText(sourceText);
            VARIANT_BOOL selectable = VARIANT_FALSE;
            NctCheck(recorder.get_srcSelectEnabled(&selectable), &recorder);
            VARIANT_BOOL selected = VARIANT_FALSE;
            NctCheck(recorder.get_srcSelect(&selected), &recorder);
            KorTrace(kCaptureTrace,
                     "AudioCapture: device %d (%s) source %d (%s) is%s selectable (currently%s selected)\n",
                     static_cast<int>(device), deviceName.GetString(), static_cast<int>(source), sourceName.GetString(),
                     selectable == VARIANT_TRUE ? "" : " NOT", selected ? "" : " NOT");
            // Taken before the row is added, when the size is still the index the new row will
            // get.
            if (selected)
                list.nSelectedRow = static_cast<int>(list.rows.size());
            // Device 1 with source 2 is packed as 0x00010002; CaptureInputDevice and
            // CaptureInputSource take it apart again.
            list.rows.push_back({deviceName + " - " + sourceName,
                                 (static_cast<DWORD>(device & 0xFFFF) << 16) | static_cast<DWORD>(source & 0xFFFF)});
        }
    }
    return list;
}
