// The main frame's choices that depend on numbers only.
#pragma once

#include <afx.h>

// The view shown at start: the command line's view when it named one (not
// -1), else StartWithProjectType - 1, else (for -1) LastProjectType; 22 or
// more becomes the general settings view.
int ChooseStartView(int nCommandLineView, int nStartWithProjectType, int nLastProjectType);
// 800 by 600 scaled by the screen's logical pixels per inch.
SIZE MinimumTrackSize(int nDpiX, int nDpiY);
// The main window's first size: 1024 by 720 scaled like the minimum (every
// page fits beside the task pane), never below the minimum, and within the
// work area.
SIZE InitialWindowSize(SIZE minimum, SIZE workArea, int nDpiX, int nDpiY);
