// Titles of a disc, a DVD folder or an image that the pages show.
#pragma once

#include <afx.h>

// The title of a source path (the second one, else the first), in upper
// case: a drive's volume label, else the last folder before VIDEO_TS.
CString KorDiscTitleFromPath(LPCSTR path, LPCSTR secondPath);
// The name of the folder that holds the path's last component: "...\Film\VIDEO_TS"
// gives "Film"; "HDD Selected" when the path has no such folder.
CString KorSourceTitleOfPath(LPCSTR path);
// The label of the volume at the root ("E:\"); empty when it cannot be read.
CString KorVolumeLabel(LPCSTR root);
