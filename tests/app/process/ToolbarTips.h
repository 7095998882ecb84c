// A toolbar of Bravik used as a user finds its picture buttons: the mouse
// rests on one button after the other until its tool tip names the one
// wanted.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace processtests {

// The middle of each of the toolbar's buttons whose tool tip reads one of
// the texts, on the screen, by its text; false when a text was not found.
bool FindToolbarButtonsByTip(HWND hToolbar, const std::vector<std::string>& tips,
                             std::map<std::string, POINT>* pButtons);

}  // namespace processtests
