// Recordings from the page to the CD recorder: files picked with the page's
// Add button in the program's file chooser, Start, the progress dialog's
// log, its Close and the page's status line.
#pragma once

#include "BurnPageFixture.h"

#include "KORTaskProgressDialog.h"

#include <string>
#include <vector>

// The lines of the dialog's log as "kind:text".
std::vector<std::string> LogLines(CWnd& dialog);
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part);
// What the window shows, as a PNG file among the test artefacts.
void SaveShot(CWnd& window, LPCSTR name);

// A recording runs the burn task in the modeless progress dialog; closing
// the dialog after the end frees the page and the application again.
class BurnPageRecording : public BurnPageTest
{
protected:
    // The chooser's shell list, as the program's application sets it up.
    static void SetUpTestSuite();

    // The folder that the chooser remembers shows the files named, and only
    // those; the user picks all of them with the page's Add button.
    void AddWithTheChooser(const CString& shown, const std::vector<std::string>& names);
    // Presses Start with the CD recorder chosen and waits for the task's end;
    // its dialog stays open.
    CKORTaskProgressDialog* Record();
    // Close in the ended dialog: the page and the application are free
    // again, and the page's status line shows.
    CString CloseDialog(CKORTaskProgressDialog& dialog);
    // Records, expects the recording completed and closes the dialog.
    void RecordAndClose();
    CString Status();
};
