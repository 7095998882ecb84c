// Reading playlist files as lines of text, and the M3U and ASX rules that
// find stations in them.
#pragma once

#include <afx.h>

#include <string>
#include <string_view>
#include <vector>

// The file's text in the ANSI code page: a text that starts with a UTF-8 or
// UTF-16 signature is converted, and signature, when given, tells whether it
// had one. FALSE when the file cannot be opened or read.
BOOL ReadPlaylistText(LPCSTR path, std::string& text, bool* signature = nullptr);
// The first position from from on that holds one of the characters of set,
// else npos. A plain loop: the library's search calls memchr per character.
size_t FindAnyOf(std::string_view text, std::string_view set, size_t from = 0);

// The lines of text without their line ends (LF, CR LF or a lone CR), as
// views into text. loneCr, when given, tells whether a lone CR ended a line.
std::vector<std::string_view> SplitPlaylistLines(const std::string& text, bool* loneCr = nullptr);

// The lines of the file without their line ends (LF, CR LF or a lone CR),
// each read whole, in the ANSI code page: a text that starts with a UTF-8 or
// UTF-16 signature is converted. FALSE when the file cannot be opened or
// read. recoded, when given, tells whether the file had a signature or lone
// CR line ends, a form that writing the lines again would not keep.
BOOL ReadPlaylistLines(LPCSTR path, std::vector<std::string>& lines, bool* recoded = nullptr);

// M3U: from each line that contains "http://" in any case, the address from
// there up to the first ";", blank or "," (as written).
std::vector<CString> FindM3uAddresses(const std::vector<std::string>& lines);

// ASX: the address of the last line with "<REF HREF" (between the next two
// double quotes) and the title of the last other line between "<TITLE>" and
// "</TITLE>", tags in any case. FALSE when no address was found.
BOOL FindAsxStation(const std::vector<std::string>& lines, CString& address, CString& title);
