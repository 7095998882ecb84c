/*
 * Answers questions about a chosen writer and the disc in it. The device list gives the supported
 * speeds and the media type, while the current write speed and the capacity are asked of the drive
 * through a grabber. Failures come back as 0 or as a state with found unset.
 */
#include "BurnWriterSpeeds.h"

#include "CutlaneDevices.h"

#include <KorDriveList.h>
#include <KorTrace.h>

#include <cstring>

namespace {

DWORD CurrentWriteSpeed(const BYTE address[4])
{
    Cutlane::GrabberHolder holder;
    if (!Cutlane::AcquireGrabber(address, holder, nullptr, nullptr))
        return 0;
    DWORD currentRead = 0, maximumRead = 0, currentWrite = 0, maximumWrite = 0;
    // A failed query ends as 0, which ChooseBurnSpeed takes as "current speed unknown".
    if (!holder.grabber->GetSpeeds(&currentRead, &maximumRead, &currentWrite, &maximumWrite))
        currentWrite = 0;
    holder.Release();
    return currentWrite;
}

}  // namespace

BurnWriterState FillBurnSpeedCombo(CComboBox& combo, DWORD packedAddress, BurnSpeedRule rule, LPCSTR source, int line)
{
    BurnWriterState state;
    BYTE address[4];
    KorUnpackDeviceAddress(packedAddress, address);
    Cutlane::DeviceInfo device;
    const HRESULT hr = packedAddress == KOR_NO_DEVICE ? E_INVALIDARG : Cutlane::g_Devices.FindDevice(address, device);
    if (FAILED(hr)) {
        TraceHResult(source, line, hr);
        return state;
    }
    state.found = true;
    state.mediaType = Cutlane::g_Devices.GetMediaTypeOfDevice(address);
    const std::vector<BurnSpeedEntry> entries = ListBurnSpeeds(device.writeSpeeds, state.mediaType, rule);
    combo.ResetContent();
    for (const BurnSpeedEntry& entry : entries) {
        const int index = combo.AddString(entry.label);
        combo.SetItemData(index, entry.speed);
    }
    // The result is an index into entries, so the combo has to keep the order of insertion; a
    // sorted one would select the wrong speed.
    combo.SetCurSel(ChooseBurnSpeed(entries, CurrentWriteSpeed(address), rule));
    return state;
}

int BurnMediaTypeOfWriter(DWORD packedAddress)
{
    if (packedAddress == KOR_NO_DEVICE)
        return 0;
    BYTE address[4];
    KorUnpackDeviceAddress(packedAddress, address);
    return Cutlane::g_Devices.GetMediaTypeOfDevice(address);
}

uint64_t BurnDiscCapacityOfWriter(DWORD packedAddress)
{
    if (packedAddress == KOR_NO_DEVICE)
        return 0;
    BYTE address[4];
    KorUnpackDeviceAddress(packedAddress, address);
    Cutlane::GrabberHolder holder;
    if (!Cutlane::AcquireGrabber(address, holder, nullptr, nullptr))
        return 0;
    CutlaneLib::DiscInformation disc = {};
    if (!holder.grabber->GetDiscInformation(&disc))
        return 0;
    uint32_t blocks = 0;
    memcpy(&blocks, disc.bytes + CutlaneLib::DiscInformation::CAPACITY_BLOCKS, sizeof(blocks));
    // Widened before multiplying, as 32 bits are too few: 2,298,496 blocks make 4,707,319,808
    // bytes, above the 32-bit limit of 4,294,967,295.
    return static_cast<uint64_t>(blocks) * 2048;
}
