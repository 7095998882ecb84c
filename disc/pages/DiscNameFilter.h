// The disc name as the recording page takes it: no characters that a file
// system refuses, at most 16 characters.
#pragma once

#include <afx.h>

constexpr int kDiscNameLength = 16;

// Removes backslashes, pairs of slashes and : * ? " < > |, then cuts the
// text to 16 characters. Single slashes stay.
CString CleanDiscName(const CString& text);
