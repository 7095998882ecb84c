// Setup programs for tests: a copy of an executable whose resources of type
// 40 (the package and its settings) are replaced.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace setuptest {

// A resource added or replaced (Wine removes none).
struct ResourceEdit
{
    std::string name;
    std::string bytes;
};

// A settings text as setup carries it: UTF-16 without a terminator.
std::string Utf16(const std::wstring& text);

ResourceEdit Text(const std::string& name, const std::wstring& value);
ResourceEdit Bytes(const std::string& name, const std::string& bytes);

// Copies source to target and applies the edits to the copy.
bool MakeSetupCopy(const std::string& source, const std::string& target, const std::vector<ResourceEdit>& edits);

}  // namespace setuptest
