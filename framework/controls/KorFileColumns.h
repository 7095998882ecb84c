// The file chooser's column widths and its label with the filter's kinds.
#pragma once

#include <afxwin.h>

#include <vector>

// The kinds of file columns, each with its title string.
enum KorFileColumnKind : int {
    KOR_FILECOLUMN_NAME = 0,
    KOR_FILECOLUMN_SIZE = 1,
    KOR_FILECOLUMN_TYPE = 2,
    KOR_FILECOLUMN_MODIFIED = 3,
    KOR_FILECOLUMN_PATH = 4,
};

// The Modified columns' text of a last-write time (date, time with seconds, full year).
CString KorFormatModifiedTime(const FILETIME& time);
// The column's title.
CString KorFileColumnTitle(int nKind);
// The wider of the title and a sample text (the size of 1 MB, the current
// time), each with 2 pixels, in the font selected into the DC.
int KorMeasureFileColumn(CDC* pDC, int nKind);
// When the columns and the vertical scroll bar leave room in the client
// width, the room is shared out evenly (rounded down) to the columns named.
void KorShareSpareWidth(std::vector<int>& widths, int nClientWidth, int nScrollWidth,
                        const std::vector<size_t>& growing);

// The filter's kinds as a user reads them: "*.avi, *.mpg" ("*.*" for every file).
CString KorFilterKindsText(const CString& filter);
// A label that ends in ":" with " (" + kinds + "):" in place of every ":",
// with as many whole kinds as let the text fit the width in the DC's font,
// then "..."; without a filter the label stays.
CString KorLabelWithFilter(const CString& label, const CString& filter, CDC* pDC, int nWidth);
