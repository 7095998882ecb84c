// The rows that the conversion page's list shows for its entries: one row
// per file entry; per DVD entry a row per title and, below an expanded
// title, a row per chapter. Kept apart from the list control so that the
// rows can be checked without a window.
#pragma once

#include "ConvertInfo.h"

#include <array>
#include <vector>

inline constexpr int ConvertListColumns = 5;
// Column 2's value of a title row: (title << 16) | ConvertTitleRowMark.
inline constexpr DWORD ConvertTitleRowMark = 0xFFFF;

struct ConvertListCell
{
    CString text;
    CString toolTip;
    int check = -1;  // -1 no check box, else its state
    int image = -1;
    bool bold = false;
    bool compactPath = false;
    // A drop-down of these names (owned by the entry or the page) with its selection.
    const CStringArray* choices = nullptr;
    int choice = 0;
};

struct ConvertListRow
{
    CConvertInfo* entry = nullptr;
    std::array<ConvertListCell, ConvertListColumns> cells;
    bool hasCellData = false;  // column 2's value below is set (DVD rows)
    DWORD cellData = 0;
    bool enabled = true;
};

// The page's default choice lists for a file without named streams.
struct ConvertDefaultChoices
{
    ConvertDefaultChoices();  // "First audio stream"/"no audio steam", "no audio steam", "No Subtitles"

    CStringArrayEx audioNames;
    CStringArrayEx noAudioNames;
    CStringArrayEx noSubtitleNames;
};

struct ConvertListContent
{
    std::vector<ConvertListRow> rows;
    bool holdsDisc = false;  // the last entry was a DVD or a program list
};

// The rows for the entries; a file title's audio and subtitle choices are
// reset to the first. E_FAIL (with the rows so far) on an entry of unknown kind.
HRESULT BuildConvertListRows(CConvertInfoList& entries, const ConvertDefaultChoices& defaults,
                             ConvertListContent& content);

// Title and chapter of a DVD row's column 2 value; chapter -1 for a title row.
void SplitConvertCellData(DWORD cellData, int& title, int& chapter);
