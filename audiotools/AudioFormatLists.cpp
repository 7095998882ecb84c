/*
 * Fills combo boxes from two fixed tables of values and string resources, and finds rows again by
 * value. The value travels as item data, so callers never parse the shown text.
 */
#include "AudioFormatLists.h"

#include <iterator>

namespace {

struct ValueRow
{
    int value;
    UINT text;
};

// 350 kbit/s is text 2215, 8 kbit/s text 2198; "None" is 2022.
constexpr ValueRow kBitrates[] = {
    {350, 2215}, {320, 2214}, {256, 2213}, {224, 2212}, {192, 2211}, {160, 2210}, {128, 2209},
    {112, 2208}, {96, 2207},  {80, 2206},  {64, 2205},  {56, 2204},  {48, 2203},  {40, 2202},
    {32, 2201},  {24, 2200},  {16, 2199},  {8, 2198},   {0, 2022},
};

// Largest first, the order in which the rows are added.
constexpr ValueRow kFrequencies[] = {
    {96000, 2197}, {88200, 2196}, {48000, 2195}, {44100, 2194}, {32000, 2193}, {24000, 2192},
    {22050, 2191}, {16000, 2190}, {12000, 2189}, {11025, 2188}, {8000, 2187},  {6000, 2186},
};

void AddRow(CComboBox& list, const ValueRow& row)
{
    CString text;
    text.LoadString(row.text);
    // AddString returns the row's real position, so the value lands on the right row even in a
    // sorting list; errors are negative.
    const int index = list.AddString(text);
    if (index >= 0)
        list.SetItemData(index, static_cast<DWORD_PTR>(row.value));
}

}  // namespace

void FillBitrateCombo(CComboBox& list, bool bIncludeNone, int nMaximum)
{
    list.ResetContent();
    for (const ValueRow& row : kBitrates) {
        // A maximum of 128 leaves the twelve rows from 128 to 8.
        if (row.value > nMaximum || (row.value == 0 && !bIncludeNone))
            continue;
        AddRow(list, row);
    }
}

void FillFrequencyCombo(CComboBox& list)
{
    list.ResetContent();
    for (const ValueRow& row : kFrequencies)
        AddRow(list, row);
}

int GetSelectedFrequency(CComboBox& list)
{
    const int row = list.GetCurSel();
    return row >= 0 ? static_cast<int>(list.GetItemData(row)) : 96000;
}

bool SelectComboByData(CComboBox& list, DWORD_PTR nValue)
{
    for (int row = 0; row < list.GetCount(); ++row) {
        if (list.GetItemData(row) == nValue) {
            list.SetCurSel(row);
            return true;
        }
    }
    // The selection is unchanged here, so callers choose their own fallback.
    return false;
}
