// The speed list of a writer chooser, shared by the recording page and its
// settings dialog: the chosen writer's record from the device list and the
// medium in it decide the entries. Also the kind and room of that medium.
#pragma once

#include "BurnSpeedList.h"

#include <afxwin.h>

#include <cstdint>

struct BurnWriterState
{
    bool found = false;
    int mediaType = 0;
};

// Looks the writer up by its packed address; when the device list has it,
// the combo is refilled (item data = KB/s) and the device's current write
// speed selected by the rule. A writer that is not found is traced under
// the source name and leaves the combo as it is.
BurnWriterState FillBurnSpeedCombo(CComboBox& combo, DWORD packedAddress, BurnSpeedRule rule, LPCSTR source, int line);
// The media type of the disc in the writer; 0 when it cannot be opened.
int BurnMediaTypeOfWriter(DWORD packedAddress);
// The bytes that the disc in the writer holds when empty, in 2048-byte
// blocks; 0 when there is no disc or the writer does not tell.
uint64_t BurnDiscCapacityOfWriter(DWORD packedAddress);
