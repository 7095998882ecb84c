// Texts in the program's narrow code page as FFmpeg takes them (UTF-8).
#pragma once

#include <string>

std::string Utf8OfNarrow(const char* text);
