// The program's file chooser as a page's own button or toolbar button opens
// it: read on the screen while its modal loop runs, then cancelled.
#pragma once

#include <afxwin.h>

#include <functional>
#include <vector>

namespace testsupport {

struct ShownFileChooser
{
    bool shown = false;
    CString label;
    // The label's width and the width of its text in its font.
    int labelWidth = 0;
    int labelTextWidth = 0;
    CString labelTip;
    // The names of the shell list's rows, sorted.
    std::vector<CString> listed;
    // The folders that the tree shows inside the folder shown, sorted.
    std::vector<CString> subFolders;
};

// Empty files of these names and a sub-folder "album" in the folder, which
// the chooser with the remember number opens at; false when one is missing.
bool MakeChooserFolder(const CString& folder, const std::vector<CString>& names, UINT rememberNumber);

// What the open chooser shows.
ShownFileChooser ReadFileChooser(HWND hChooser);
// Runs the user's action, which opens the file chooser on this thread at
// once or by a posted command, reads the chooser once it shows and cancels
// it; shown is false when none opened.
ShownFileChooser ReadFileChooserOpenedBy(const std::function<void()>& action);

// A click on the toolbar button of the command among the window's children,
// as the mouse gives it to the bar; false when no bar has the command.
bool ClickToolBarButton(CWnd& parent, UINT command);

}  // namespace testsupport
