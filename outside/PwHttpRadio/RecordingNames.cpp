#include "RecordingNames.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

const size_t kMaxComponent = 120;

bool IsReservedChar(unsigned char c)
{
    return c < 0x20 || c == 0x7F || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos;
}

std::string TrimEnds(const std::string& text)
{
    const char* const edge = " .-\t";
    const size_t first = text.find_first_not_of(edge);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(edge) - first + 1);
}

bool IsDeviceName(const std::string& component)
{
    std::string base = component.substr(0, component.find('.'));
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* name : kNames)
        if (base == name)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9';
}

std::string FullPath(const std::string& path)
{
    char buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof(buffer), buffer, nullptr);
    if (length == 0 || length >= sizeof(buffer))
        return std::string();
    return std::string(buffer, length);
}

}  // namespace

std::string CleanNameComponent(const std::string& text)
{
    std::string cleaned = text;
    for (char& c : cleaned)
        if (IsReservedChar(static_cast<unsigned char>(c)))
            c = '_';
    cleaned = TrimEnds(cleaned);
    if (cleaned.size() > kMaxComponent)
        cleaned = TrimEnds(cleaned.substr(0, kMaxComponent));
    if (!cleaned.empty() && IsDeviceName(cleaned))
        cleaned.insert(0, "_");
    return cleaned;
}

std::string BuildRecordingName(const std::string& pattern, const TitleFields& fields, const std::string& defaultName)
{
    std::vector<std::string> components(1);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '3') {
            components.back() += CleanNameComponent(fields[static_cast<size_t>(pattern[++i] - '1')]);
        } else if (c == '\\' || c == '/') {
            components.emplace_back();
        } else {
            components.back() += c;
        }
    }
    std::string name;
    for (size_t i = 0; i < components.size(); ++i) {
        std::string component = CleanNameComponent(components[i]);
        if (i + 1 == components.size() && component.empty())
            component = CleanNameComponent(defaultName);
        if (i + 1 == components.size() && component.empty())
            component = "Recording";
        if (component.empty())
            continue;
        if (!name.empty())
            name += '\\';
        name += component;
    }
    return name;
}

bool IsPathInsideFolder(const std::string& path, const std::string& folder)
{
    const std::string fullPath = FullPath(path);
    std::string fullFolder = FullPath(folder);
    if (fullPath.empty() || fullFolder.empty())
        return false;
    if (fullFolder.back() != '\\')
        fullFolder += '\\';
    return fullPath.size() > fullFolder.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fullPath.c_str(), static_cast<int>(fullFolder.size()),
                          fullFolder.c_str(), static_cast<int>(fullFolder.size())) == CSTR_EQUAL;
}
