// Bravik's file chooser driven from outside, as a user picks files in it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace processtests {

// The open file chooser, or null; it has one caption for files and another
// for files and folders.
HWND FindFileChooser();
// The names its shell list shows (the folder it opened at).
std::vector<std::string> ChooserListedNames(HWND hChooser);
// Clicks each named file in the shell list (Ctrl held after the first),
// then OK. False when a name is not listed.
bool PickInFileChooser(HWND hChooser, const std::vector<std::string>& names);

}  // namespace processtests
