// Reading playlist files as lines of text, and the M3U and ASX rules that
// find stations in them.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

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
