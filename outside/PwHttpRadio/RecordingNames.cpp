/*
 * Turns a naming pattern and title fields into a relative path that Windows accepts, and checks
 * whether a path lies below a folder. BuildRecordingName cleans the fields, then searches for the
 * longest cut of them at which the name that Compose builds passes Fits. Each resulting component
 * goes through CleanNameComponent and is joined with backslashes; no extension is added.
 */
#include "RecordingNames.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

const size_t kMaxComponent = 120;

bool IsReservedChar(unsigned char c)
{
    // Both slashes are included, so a field such as "AC/DC" becomes "AC_DC" and cannot open a
    // folder of its own.
    return c < 0x20 || c == 0x7F || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos;
}

std::string TrimEnds(const std::string& text)
{
    // Windows drops trailing dots and blanks from names, and "." or ".." would move between
    // folders; here they become empty. Trimming '-' also removes a separator left by an empty
    // field: " - Song" becomes "Song".
    const char* const edge = " .-\t";
    const size_t first = text.find_first_not_of(edge);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(edge) - first + 1);
}

bool IsDeviceName(const std::string& component)
{
    // Windows reserves device names with an extension too, so "nul.txt" is compared as "NUL", and
    // blanks before the dot are ignored.
    std::string base = component.substr(0, component.find('.'));
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* name : kNames)
        if (base == name)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '0' &&
           base[3] <= '9';
}

// Reserved characters replaced, ends trimmed.
std::string CleanText(const std::string& text)
{
    std::string cleaned = text;
    for (char& c : cleaned)
        if (IsReservedChar(static_cast<unsigned char>(c)))
            c = '_';
    return TrimEnds(cleaned);
}

// The components of a name, each field (already cleaned) cut to at most
// share characters; not yet cut to the component limit.
std::vector<std::string> Compose(const std::string& pattern, const TitleFields& cleaned, size_t share,
                                 const std::string& defaultName)
{
    std::vector<std::string> parts(1);
    // %1 to %3 pick a field, any other '%' is plain text, and either slash starts a new component.
    // Inserted text is not scanned again, so "%2" inside a title stays as it is. Trimming after
    // the cut removes a blank the cut may have left at the end.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '3')
            parts.back() += TrimEnds(cleaned[static_cast<size_t>(pattern[++i] - '1')].substr(0, share));
        else if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    std::vector<std::string> components;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string component = CleanText(parts[i]);
        // Only the last component, the file name, gets a substitute when empty; empty folder
        // components are dropped. The result therefore has at least one component, which Fits
        // needs for its size() - 1.
        if (i + 1 == parts.size() && component.empty())
            component = CleanText(defaultName);
        if (i + 1 == parts.size() && component.empty())
            component = "Recording";
        if (!component.empty())
            components.push_back(component);
    }
    return components;
}

bool Fits(const std::vector<std::string>& components, size_t maxLength)
{
    size_t length = components.size() - 1;
    for (const std::string& component : components) {
        // An overlong component counts as not fitting, so the fields are shortened before
        // CleanNameComponent would chop the end of the component.
        if (component.size() > kMaxComponent)
            return false;
        length += CleanNameComponent(component).size();
    }
    return length <= maxLength;
}

std::string FullPath(const std::string& path)
{
    char buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof(buffer), buffer, nullptr);
    // A result as large as the buffer is the size needed, not a written path; the caller sees an
    // empty string for any failure.
    if (length == 0 || length >= sizeof(buffer))
        return std::string();
    return std::string(buffer, length);
}

}  // namespace

std::string CleanNameComponent(const std::string& text)
{
    std::string cleaned = CleanText(text);
    // The cut can expose a blank or dot at the end, hence the second trim. The device test runs on
    // the final text: "NUL" becomes "_NUL".
    if (cleaned.size() > kMaxComponent)
        cleaned = TrimEnds(cleaned.substr(0, kMaxComponent));
    if (!cleaned.empty() && IsDeviceName(cleaned))
        cleaned.insert(0, "_");
    return cleaned;
}

std::string BuildRecordingName(const std::string& pattern, const TitleFields& fields, const std::string& defaultName,
                               size_t maxLength)
{
    TitleFields cleaned;
    size_t longest = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        cleaned[i] = CleanText(fields[i]);
        longest = std::max(longest, cleaned[i].size());
    }
    // The longest share of every field with which the name fits.
    size_t low = 0;
    // Binary search over the share. Rounding up matters: with low 4 and high 5 it tries 5, while
    // rounding down would try 4 again without end. Share 0 is not tested, so when the pattern's
    // fixed text alone is too long the name can exceed maxLength.
    size_t high = longest;
    while (low < high) {
        const size_t share = (low + high + 1) / 2;
        if (Fits(Compose(pattern, cleaned, share, defaultName), maxLength))
            low = share;
        else
            high = share - 1;
    }
    std::string name;
    for (const std::string& component : Compose(pattern, cleaned, low, defaultName)) {
        if (!name.empty())
            name += '\\';
        name += CleanNameComponent(component);
    }
    return name;
}

// Both paths are made absolute first, which resolves ".." parts; GetFullPathNameA works on the
// text, so neither has to exist.
bool IsPathInsideFolder(const std::string& path, const std::string& folder)
{
    const std::string fullPath = FullPath(path);
    std::string fullFolder = FullPath(folder);
    if (fullPath.empty() || fullFolder.empty())
        return false;
    // The closing backslash keeps "C:\Music2\a" from counting as inside "C:\Music".
    if (fullFolder.back() != '\\')
        fullFolder += '\\';
    // The path must be longer than the folder, so the folder itself is not inside, and the
    // comparison of the first characters stays within the path.
    return fullPath.size() > fullFolder.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fullPath.c_str(), static_cast<int>(fullFolder.size()),
                          fullFolder.c_str(), static_cast<int>(fullFolder.size())) == CSTR_EQUAL;
}
