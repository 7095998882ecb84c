// What the source chooser reads of a DVD on a drive or in a folder.
#pragma once

#include <afx.h>

// Total bytes of the files (not folders) directly in the folder.
ULONGLONG KorFolderSize(LPCSTR path);
// The bytes of the largest title set under root\VIDEO_TS: the files
// VTS_nn_* for nn from 1 up to the first number without files, less the menu
// VOBs ("_0.VOB") and the backups (".BUP"). False when no file was counted.
bool KorLargestTitleSet(LPCSTR root, ULONGLONG& largest);
// The DVD folder of a folder that the user chose: the folder itself when it
// ends in "\VIDEO_TS" or holds VIDEO_TS.IFO and VIDEO_TS.BUP, else its
// VIDEO_TS sub-folder; empty when that folder does not hold both files.
CString KorDvdFolderOfChoice(LPCSTR chosen);
