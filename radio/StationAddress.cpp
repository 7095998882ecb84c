#include "StationAddress.h"

#include <cstring>

namespace {

const char* const kSchemes[] = {"http://", "https://", "mms://", "ftp://"};

// The length of the scheme with its "://", or 0 for another scheme.
int SchemeLength(const CString& address)
{
    for (const char* scheme : kSchemes) {
        const int length = static_cast<int>(strlen(scheme));
        if (address.Left(length).CompareNoCase(scheme) == 0)
            return length;
    }
    return 0;
}

// Control characters, blanks, quotes and angle brackets: none stands in an
// address (a blank or a bracket is the rest of a line or of markup).
bool HoldsForbiddenCharacter(const CString& address)
{
    for (int i = 0; i < address.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>')
            return true;
    }
    return false;
}

}  // namespace

bool IsStationAddress(const CString& address)
{
    const int start = SchemeLength(address);
    if (start == 0 || HoldsForbiddenCharacter(address))
        return false;
    // The authority ends at the path, query or fragment; the host follows a
    // user name and stands before the port.
    CString authority = address.Mid(start);
    const int end = authority.FindOneOf("/?#");
    if (end >= 0)
        authority = authority.Left(end);
    const int at = authority.ReverseFind('@');
    const CString host = at >= 0 ? authority.Mid(at + 1) : authority;
    return !host.IsEmpty() && host[0] != ':';
}
