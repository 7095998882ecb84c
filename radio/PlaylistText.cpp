/*
 * Reads a playlist file as bytes, brings signed Unicode text to the ANSI code page, cuts it into
 * lines and searches lines for station addresses. ReadPlaylistLines chains the first three steps;
 * FindM3uAddresses and FindAsxStation then work on its result. Conversion has to come before
 * splitting, because UTF-16 line ends are two bytes wide.
 */
#include "PlaylistText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string WideToAnsi(const std::wstring& text)
{
    // The Windows conversion functions reject a length of zero, so empty text returns early.
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    // The first call only measures. With an explicit length no terminator is counted, so size is
    // exactly the string's length.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, &ansi[0], size, nullptr, nullptr);
    return ansi;
}

std::wstring Utf8ToWide(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, &text[0], size);
    return text;
}

std::wstring Utf16ToWide(const std::string& bytes, bool bigEndian)
{
    std::wstring text;
    // Takes whole byte pairs; an odd last byte is dropped. The bytes 41 00 give 0x0041 in
    // little-endian order.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<wchar_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return text;
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values, which ANSI characters above 127 would be as plain
    // char.
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& content, const char* signature)
{
    // compare limits itself to the content's length, so content shorter than the signature is
    // simply unequal.
    return content.compare(0, strlen(signature), signature) == 0;
}

// Converts a text with a UTF-8 or UTF-16 signature to ANSI; false when it had none.
bool RemoveSignature(std::string& content)
{
    if (StartsWith(content, "\xEF\xBB\xBF"))
        content = WideToAnsi(Utf8ToWide(content.substr(3)));
    else if (StartsWith(content, "\xFF\xFE"))
        content = WideToAnsi(Utf16ToWide(content.substr(2), false));
    else if (StartsWith(content, "\xFE\xFF"))
        content = WideToAnsi(Utf16ToWide(content.substr(2), true));
    else
        return false;
    return true;
}

}  // namespace

BOOL ReadPlaylistText(LPCSTR path, std::string& text, bool* signature)
{
    text.clear();
    try {
        CFile file;
        // Sharing is unrestricted, so a list that another program holds open for writing can still
        // be read.
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return FALSE;
        // Room for the whole file at once: a large list grows no copies.
        text.reserve(static_cast<size_t>(file.GetLength()));
        char block[65536];
        for (UINT n; (n = file.Read(block, sizeof(block))) > 0;)
            text.append(block, n);
    } catch (CException* e) {
        // MFC throws its exceptions by pointer, and the catcher must delete them. After a failed
        // read, text may still hold the blocks read so far.
        e->Delete();
        return FALSE;
    }
    const bool converted = RemoveSignature(text);
    if (signature != nullptr)
        *signature = converted;
    return TRUE;
}

size_t FindAnyOf(std::string_view text, std::string_view set, size_t from)
{
    // A start at or past the end gives npos, so callers may continue from the last hit plus one.
    for (size_t i = from; i < text.size(); ++i) {
        for (char c : set) {
            if (text[i] == c)
                return i;
        }
    }
    return std::string_view::npos;
}

// The views point into text, which must outlive them and stay unchanged. Blank lines are kept as
// empty views, but a final line end adds none: "a\r\nb\rc\n" gives a, b and c, with loneCr true.
std::vector<std::string_view> SplitPlaylistLines(const std::string& text, bool* loneCr)
{
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool lone = false;
    // Read as bytes, not in text mode: a Ctrl+Z inside a value must not end the file.
    const std::string_view all(text);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = FindAnyOf(all, "\r\n", start);
        if (end == std::string_view::npos)
            end = all.size();
        lines.push_back(all.substr(start, end - start));
        if (end < all.size() && all[end] == '\r') {
            // Skips the LF of a CR LF pair, which would otherwise produce an extra empty line.
            if (end + 1 < all.size() && all[end + 1] == '\n')
                ++end;
            else
                lone = true;
        }
        start = end + 1;
    }
    if (loneCr != nullptr)
        *loneCr = lone;
    return lines;
}

BOOL ReadPlaylistLines(LPCSTR path, std::vector<std::string>& lines, bool* recoded)
{
    lines.clear();
    std::string text;
    bool signature = false;
    if (!ReadPlaylistText(path, text, &signature))
        return FALSE;
    bool loneCr = false;
    // Copies each line, because the views would dangle once the local text is gone.
    for (std::string_view line : SplitPlaylistLines(text, &loneCr))
        lines.emplace_back(line);
    if (recoded != nullptr)
        *recoded = signature || loneCr;
    return TRUE;
}

std::vector<CString> FindM3uAddresses(const std::vector<std::string>& lines)
{
    std::vector<CString> addresses;
    for (const std::string& line : lines) {
        // Upper changes no lengths, so a position found in the upper-case copy also fits the
        // original line, whose case is kept in the address.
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
            // If either quote is missing, the address from an earlier line stays.
            const size_t open = line.find('"', ref);
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos)
                address = CString(line.substr(open + 1, close - open - 1));
            // A title on the same line as a reference is not looked at.
            continue;
        }
        const size_t titleStart = upper.find("<TITLE>");
        // 7 is the length of "<TITLE>"; the closing tag counts only after it.
        const size_t titleEnd = titleStart == std::string::npos ? titleStart : upper.find("</TITLE>", titleStart + 7);
        if (titleEnd != std::string::npos)
            title = CString(line.substr(titleStart + 7, titleEnd - titleStart - 7));
    }
    return address.IsEmpty() ? FALSE : TRUE;
}
