/*
 * Converts between stored setting values and what the settings page shows.
 */
#include "GeneralSettingsChoices.h"

#include "res/BravikResource.h"

#include <KorAppHelpers.h>

#include <algorithm>
#include <cstdlib>

// The position in this table is also the entry's index in the drop-down, and "Custom" must stay at
// index 9.
const BandwidthChoice g_BandwidthChoices[10] = {
    {"Modem (56 Kbit)", 56},     {"ISDN (64 Kbit)", 64},
    {"ISDN 2x (128 Kbit)", 128}, {"DSL (1000 Kbit)", 1000},
    {"DSL (2000 Kbit)", 2000},   {"DSL (3000 Kbit)", 3000},
    {"DSL (6000 Kbit)", 6000},   {"T1 (1.544 Mbit)", 1544},
    {"T3+ (44 Mbit)", 44000},    {nullptr, 0},
};

// 1544 gives index 7; 1500 is not in the table and gives 9.
int FindBandwidthChoice(int nKbps)
{
    for (int i = 0; i < kCustomBandwidthChoice; ++i) {
        if (g_BandwidthChoices[i].nKbps == nKbps)
            return i;
    }
    return kCustomBandwidthChoice;
}

CString BandwidthChoiceText(int nChoice)
{
    if (nChoice == kCustomBandwidthChoice)
        return LoadModuleString(IDS_BANDWIDTH_CUSTOM);
    return g_BandwidthChoices[nChoice].lpszText;
}

// "150" gives 99, "-3" gives 0, and so does text without a leading number.
int ClampPregap(LPCSTR lpszText)
{
    return std::clamp(std::atoi(lpszText), 0, 99);
}

CString ShortenMusicFolder(const CString& strPath)
{
    const int nFirst = strPath.Find('\\');
    const int nLast = strPath.ReverseFind('\\');
    if (nFirst < 1 || nFirst >= nLast)
        return strPath;
    // For C:\A\B\C the backslashes found are at 2 and 6; the last one before 6 is at 4, and Mid(4)
    // is \B\C.
    const int nSecondLast = strPath.Left(nLast).ReverseFind('\\');
    return "..." + strPath.Mid(nSecondLast);
}
