#include "PlaylistText.h"

#include <cctype>

BOOL ReadPlaylistLines(LPCSTR path, std::vector<std::string>& lines)
{
    lines.clear();
    std::string content;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return FALSE;
        char block[16384];
        for (UINT n; (n = file.Read(block, sizeof(block))) > 0;)
            content.append(block, n);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }

    // Read as bytes, not in text mode: a Ctrl+Z inside a value must not end the file.
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        size_t length = end - start;
        if (length > 0 && content[end - 1] == '\r')
            --length;
        lines.push_back(content.substr(start, length));
        start = end + 1;
    }
    return TRUE;
}

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<CString> FindM3uAddresses(const std::vector<std::string>& lines)
{
    std::vector<CString> addresses;
    for (const std::string& line : lines) {
        const size_t start = Upper(line).find("HTTP://");
        if (start == std::string::npos)
            continue;
        const size_t end = line.find_first_of("; ,", start);
        addresses.emplace_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return addresses;
}

BOOL FindAsxStation(const std::vector<std::string>& lines, CString& address, CString& title)
{
    address.Empty();
    title.Empty();
    for (const std::string& line : lines) {
        const std::string upper = Upper(line);
        const size_t ref = upper.find("<REF HREF");
        if (ref != std::string::npos) {
            const size_t open = line.find('"', ref);
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos)
                address = CString(line.substr(open + 1, close - open - 1));
            continue;
        }
        const size_t titleStart = upper.find("<TITLE>");
        const size_t titleEnd = titleStart == std::string::npos ? titleStart : upper.find("</TITLE>", titleStart + 7);
        if (titleEnd != std::string::npos)
            title = CString(line.substr(titleStart + 7, titleEnd - titleStart - 7));
    }
    return address.IsEmpty() ? FALSE : TRUE;
}
