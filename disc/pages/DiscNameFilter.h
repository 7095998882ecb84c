// The disc name as the recording page takes it: no characters that a file
// system refuses, at most 16 characters.
#pragma once

#include <afx.h>

constexpr int kDiscNameLength = 16;

// Removes backslashes, pairs of slashes and : * ? " < > |. Single slashes stay.
CString RemoveRefusedDiscNameCharacters(const CString& text);
// The refused characters removed, then cut to 16 characters.
CString CleanDiscName(const CString& text);
