// The Joliet tree of an ISO image as it lies on the disc: the records of a
// folder in the root, their names exactly as UTF-16 code units.
#pragma once

#include <string>
#include <vector>

struct JolietEntry
{
    std::wstring name;     // without ";1"
    std::string contents;  // of a file
};

// The entries of the root's folder of that name; empty when the image has no
// Joliet tree or the root no such folder.
std::vector<JolietEntry> ReadJolietFolder(const std::string& image, const std::wstring& folder);
