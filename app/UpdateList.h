// The update list on the maker's server: entries of other products and this
// program's entry "key;version;download address;" anywhere in the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Only this many bytes of the list are read.
constexpr std::size_t kUpdateListLimit = 4095;

// This program's key for the language number of its resources.
std::string UpdateListKey(std::string_view language);

enum class UpdateVerdict {
    UpToDate,         // the listed version is not newer than ours
    UpdateAvailable,  // newer, with an http or https download address
    NoUpdateOffered,  // no key, a cut-off entry, no version or no usable address
};

struct UpdateFinding
{
    UpdateVerdict verdict;
    std::string address;  // set for UpdateAvailable
};

// Looks up the entry of the key in the first kUpdateListLimit bytes of the
// list. Versions compare as numbers, part by part ("2, 5, 0, 12" equals
// "2.5.0.12"; missing parts count 0); an own version that is no version
// counts as 0.
UpdateFinding FindUpdate(std::string_view list, std::string_view key, std::string_view ownVersion);
