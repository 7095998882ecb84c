// A portable player's own file names for converted videos: the folder that
// the player reads and the renaming of its files to "M4V<number>.MP4", the
// ".THM" thumbnails beside them.
#pragma once

#include <afx.h>

#include "BEProfile.h"

// The player's video folder under the destination when the profile is the
// portable player's; empty otherwise.
CString PortablePlayerFolder(CDSLibBEProfile* profile, LPCSTR destinationFolder);

// Renames every "*.MP4" of the folder that does not have the player's name
// yet, with its split parts " [0001].MP4" ... and its ".THM" siblings, to
// "M4V<n>.MP4" numbered from NextPortableFileNumber on.
HRESULT RenameForPortablePlayer(LPCSTR folder);
// 1 + the larger of 10000 and the largest number in a file name of the folder.
long NextPortableFileNumber(LPCSTR folder);
// The largest run of decimal digits in the file name without its extension;
// 0 when there is none.
long LargestNumberInName(LPCSTR path);
