// File drag and drop: the drop target that windows register for dropped
// files, the drags of files out of the program, and the shell helpers
// around them.
#pragma once

#include "KORFileDragSource.h"
#include "KORFileDropTarget.h"
#include "KorShellFileUtils.h"

#include <KorShortcut.h>
