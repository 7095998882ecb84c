/*
 * Finds one entry in the text of the update list and decides whether it offers a newer version.
 * FindUpdate cuts the version and address out between semicolons, ParseVersion turns a version
 * into digit strings, IsNewer compares these part by part, and IsWebAddress checks the address
 * before it is handed out. The parsing works on views into the caller's text, which must stay
 * alive until FindUpdate returns; the address in the result is a copy.
 */
#include "UpdateList.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace {

std::string_view Trim(std::string_view text)
{
    const char* const kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    // For blank or empty text first is npos, and substr would throw.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsDigit(char c)
{
    // A char above 0x7F may be negative, which isdigit must not be given.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The parts of "2.5.0.12" or "2, 5, 0, 12" without leading zeros; none when
// a part is empty or holds anything but digits.
std::optional<std::vector<std::string_view>> ParseVersion(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find_first_of(".,");
        std::string_view part = Trim(text.substr(0, end));
        // A trailing separator, as in "2.5.", leaves an empty last part and therefore no version
        // at all.
        if (part.empty() || !std::all_of(part.begin(), part.end(), IsDigit))
            return std::nullopt;
        // In "000" no other digit is found, so min limits npos to the size and the part becomes
        // empty: zero is the empty string.
        part.remove_prefix(std::min(part.find_first_not_of('0'), part.size()));
        parts.push_back(part);
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

// Numbers of any length as digit strings without leading zeros.
int CompareNumbers(std::string_view a, std::string_view b)
{
    // Without leading zeros the longer number is the larger: "12" beats "5" here, though as text
    // it would sort first.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool IsNewer(const std::vector<std::string_view>& listed, const std::vector<std::string_view>& own)
{
    for (std::size_t i = 0; i < std::max(listed.size(), own.size()); ++i) {
        const int order = CompareNumbers(i < listed.size() ? listed[i] : std::string_view(),
                                         i < own.size() ? own[i] : std::string_view());
        if (order != 0)
            return order > 0;
    }
    return false;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// An http or https address with a host and without blanks or control characters.
bool IsWebAddress(std::string_view address)
{
    std::size_t scheme = 0;
    if (StartsWithNoCase(address, "http://"))
        scheme = 7;
    else if (StartsWithNoCase(address, "https://"))
        scheme = 8;
    if (scheme == 0 || address.size() == scheme || address[scheme] == '/')
        return false;
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == 0x7F; });
}

}  // namespace

std::string UpdateListKey(std::string_view language)
{
    // The closing bracket ends the language number, so the key for 1 is not found inside the one
    // for 12.
    return "[bravikvelmora_2_" + std::string(language) + "]";
}

UpdateFinding FindUpdate(std::string_view list, std::string_view key, std::string_view ownVersion)
{
    const UpdateFinding none{UpdateVerdict::NoUpdateOffered, {}};
    list = list.substr(0, kUpdateListLimit);
    const std::size_t at = list.find(key);
    if (at == std::string_view::npos)
        return none;
    // The entry: key, version, address, each closed by ';'; a cut-off entry ends the search.
    const std::size_t afterKey = list.find(';', at + key.size());
    // npos + 1 would wrap to 0 and search from the start of the list, so a missing first semicolon
    // is passed on as npos.
    const std::size_t afterVersion = afterKey == std::string_view::npos ? afterKey : list.find(';', afterKey + 1);
    if (afterVersion == std::string_view::npos)
        return none;
    const auto listed = ParseVersion(list.substr(afterKey + 1, afterVersion - afterKey - 1));
    if (!listed)
        return none;
    const auto own = ParseVersion(ownVersion);
    // Decided before the address is looked at: an entry that is not newer counts as up to date
    // even if its address is cut off or unusable.
    if (!IsNewer(*listed, own.value_or(std::vector<std::string_view>())))
        return {UpdateVerdict::UpToDate, {}};
    const std::size_t afterAddress = list.find(';', afterVersion + 1);
    if (afterAddress == std::string_view::npos)
        return none;
    const std::string_view address = Trim(list.substr(afterVersion + 1, afterAddress - afterVersion - 1));
    if (!IsWebAddress(address))
        return none;
    return {UpdateVerdict::UpdateAvailable, std::string(address)};
}
