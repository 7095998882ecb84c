// Names of recording files. Every part of a name that comes from the stream
// (and from the program's texts alike) is cleaned, so that a path built here
// always lies inside the save folder.
#pragma once

#include "StreamTitle.h"

#include <string>

// One path component from any text: control characters and \ / : * ? " < > |
// become '_'; blanks, dots and '-' are trimmed at both ends (so "." and ".."
// vanish); a device name (CON, NUL, COM1, ...) gets a leading '_'; at most
// 120 characters. Empty when nothing is left.
std::string CleanNameComponent(const std::string& text);

// The relative path of a recording below the save folder: the pattern with
// %1, %2 and %3 replaced by the cleaned title parts, "\" and "/" making
// folders; each component cleaned again; empty folders left out; an empty
// file name replaced by the default name (or "Recording"). No extension.
// Where the name would be too long (a component over 120 characters, the
// whole over maxLength), the longest parts are cut to the same length, so
// that every part keeps its start.
std::string BuildRecordingName(const std::string& pattern, const TitleFields& fields, const std::string& defaultName,
                               size_t maxLength);

// Whether the full form of path lies inside the full form of folder.
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
