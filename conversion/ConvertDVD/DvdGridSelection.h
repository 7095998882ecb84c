// What the extraction page's title grid holds for one title group, read out
// for the extraction run: the group's rows by position and its chapter items.
#pragma once

#include <afx.h>

#include <vector>

struct DvdGridChapter
{
    CString name;  // the item's value
    bool checked = false;
    LONGLONG start = 0;  // 100-ns units
    LONGLONG end = 0;
};

struct DvdGridTitle
{
    LONG titleNumber = 0;  // the group's data: the title's index
    bool checked = false;
    LONGLONG start = 0;  // 100-ns units
    LONGLONG end = 0;
    CString naming;     // row 0 "File Name": one of the four pattern texts
    CString splitting;  // row 1 "Splitting": "By Program" or "By Chapter"
    CString language;   // row 2 "Language": "name (0x..)"; empty without the row
    // Row 3 "Output File Description", its rows 0..4.
    CString title;
    CString artist;
    CString album;
    CString year;
    CString comment;
    std::vector<DvdGridChapter> chapters;  // row 4 "Chapters / Titles"
};
