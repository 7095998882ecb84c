// The source list of the audio conversion page as plain operations on its
// entries: which dropped files it takes, removing rows and moving a row.
#pragma once

#include "AudioConvertEntry.h"

#include <vector>

// The path has an extension and it is one of the dot-separated extensions
// (".wav.mp3..."), compared whole and without regard to case.
bool IsConvertibleAudioPath(LPCSTR path, LPCSTR extensions);

// Marks the entries of the rows and removes the marked ones.
void RemoveAudioConvertRows(std::vector<AudioConvertEntry>& entries, const std::vector<int>& rows);

// Swaps the entry of the row with the one above (step -1) or below (+1);
// the row it moved to, or -1 when it cannot move.
int MoveAudioConvertEntry(std::vector<AudioConvertEntry>& entries, int row, int step);
