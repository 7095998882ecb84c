// A stream title split into the parts %1, %2 and %3 of a title pattern such
// as "%1 - %2" (artist, title).
#pragma once

#include <array>
#include <string>

using TitleFields = std::array<std::string, 3>;

// The parts, trimmed of blanks. A title that does not follow the pattern
// goes whole into %2; an empty title gives three empty parts.
TitleFields SplitStreamTitle(const std::string& title, const std::string& pattern);
