// What the general settings page shows for its settings: the bandwidth
// choices, the pregap's range and the music folder in the path-naming texts.
#pragma once

#include <afx.h>

struct BandwidthChoice
{
    // Null for "Custom", whose text is a string resource.
    LPCSTR lpszText;
    int nKbps;
};

// In the drop-down's order; the last is "Custom" with 0.
extern const BandwidthChoice g_BandwidthChoices[10];
const int kCustomBandwidthChoice = 9;

// The entry of that value; "Custom" for any other.
int FindBandwidthChoice(int nKbps);
CString BandwidthChoiceText(int nChoice);

// The number of the text (atoi) within 0 to 99.
int ClampPregap(LPCSTR lpszText);

// "..." and the last two parts of the path (C:\A\B\C shows as ...\B\C)
// when its first backslash follows its first character and comes before
// its last backslash; otherwise the path whole.
CString ShortenMusicFolder(const CString& strPath);
