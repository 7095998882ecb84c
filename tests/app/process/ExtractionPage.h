// Bravik's extraction page driven from outside as a user works it: the
// source chosen in the folder browser that its browse button opens, check
// boxes of the title grid clicked, "&Convert" pressed and its last box answered.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

namespace processtests {

extern const char kExtractionHeader[];

// Presses the source's browse button and Enter in the folder browser, which
// opens at the remembered folder. True when the browser opened and closed again.
bool ChooseSourceInFolderBrowser(HWND hPage);
// Waits until the title grid shows the scanned disc.
bool WaitForTitleGrid(HWND hPage);

// Rows of a scanned title in the grid, the title expanded: the title itself,
// its four rows, the group of its chapters, then the chapters.
enum : int { kTitleRow = 0, kFirstChapterRow = 6 };
// The title's check box, and the check box of a chapter (from 0) of the title.
void ClickTitleCheckBox(HWND hPage);
void ClickChapterCheckBox(HWND hPage, int chapter);

// Presses "&Convert" and answers the box that ends the run; its text, empty
// when none came within the time.
std::string ConvertAndAnswer(HWND hPage, DWORD timeoutMs);

// The MP3 files in the folder and its sub-folders.
std::vector<CString> Mp3FilesUnder(const CString& folder);

}  // namespace processtests
