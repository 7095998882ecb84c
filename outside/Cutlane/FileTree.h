// The items of a data disc: folders and files under one root, each with its
// name on the disc and, for files, the path it is read from.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cutlane {

// Texts between the system's code page and UTF-16.
std::wstring WideOf(const std::string& text);
std::string NarrowOf(const std::wstring& text);

struct TreeItem
{
    std::wstring name;   // on the disc
    std::string source;  // the file read for it; empty for a folder made by name
    bool folder = false;
    uint64_t size = 0;
    FILETIME time = {};
    uint32_t parent = 0;
    std::vector<uint32_t> children;  // nodes, in the order added
};

class FileTree
{
public:
    FileTree();

    static constexpr uint32_t kRoot = 1;

    // Adds source (a file, or a folder with everything in it but junctions
    // and links; empty: an empty folder) as name under parent. Returns the new node, or 0 with
    // the system's error in *error.
    uint32_t Add(uint32_t parent, const std::string& source, const std::wstring& name, unsigned long* error);

    bool IsNode(uint32_t node) const { return node >= 1 && node <= m_items.size(); }
    const TreeItem& Item(uint32_t node) const { return m_items[node - 1]; }
    // Folder levels, the root being level 1.
    int Depth() const;
    // "\folder\name" of a node.
    std::wstring DiscPath(uint32_t node) const;

private:
    uint32_t AddFolderContents(uint32_t folder, const std::string& source, unsigned long* error);

    std::vector<TreeItem> m_items;
};

}  // namespace cutlane
