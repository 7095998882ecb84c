// The drop-down lists of sample frequencies and bitrates that the capture
// page, the audio conversion page and its settings dialog share. Each row's
// item data is its value (Hz, kbit/s).
#pragma once

#include <afxwin.h>

// Empties the list and adds the bitrates from 350 down to 8 kbit/s that are
// at most nMaximum, then the "None" row (0) when bIncludeNone is set.
void FillBitrateCombo(CComboBox& list, bool bIncludeNone, int nMaximum);
// Empties the list and adds the frequencies from 96 kHz down to 6 kHz.
void FillFrequencyCombo(CComboBox& list);
// The selected row's frequency; 96000 without a selection.
int GetSelectedFrequency(CComboBox& list);
// Selects the first row whose item data is nValue; false when there is none.
bool SelectComboByData(CComboBox& list, DWORD_PTR nValue);
