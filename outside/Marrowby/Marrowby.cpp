// The DVD protection check: the disc in a recorder counts as protected when
// its folder holds the file "PROTECTED.MARK".
#include "Cutlane.h"
#include "VirtualRecorders.h"

#include <windows.h>

extern "C" int CUTLANE_CALL CheckForDVDProtection(int port, int path, int target, int lun)
{
    const auto recorder = cutlane::FindRecorder(port, path, target, lun);
    return recorder && GetFileAttributesA(recorder->File("PROTECTED.MARK").c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}
