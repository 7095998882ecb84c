// The output names of the conversion jobs: one file name inside the
// destination folder, made unique, with the source's thumbnail beside it.
#pragma once

#include <afx.h>

// Whether the path's whole extension, in any case, is that of an audio file
// (".mp3", ".ogg", ".wav", ".wma", ".m4a").
bool IsAudioFilePath(LPCSTR path);

// Makes the text one path element: the characters that a file name cannot
// hold, the backslash included, become '_'. False for "." and "..", which
// name folders.
bool CleanNameElement(CString& text);

// The folder joined with the file name, made unique among the existing files
// and the names handed out before when unique is set. False when the path
// would be too long or no unique name is free: path then only names it.
bool JoinOutputName(LPCSTR folder, LPCSTR fileName, bool unique, CString& path);

// Copies the thumbnail, when there is one, beside the output as ".THM".
void CopyThumbnailBeside(LPCSTR thumbnail, LPCSTR outputName);
