/*
 * Builds the tree of a disc in memory from files and folders of the system, and answers where a
 * node stands in it. Nodes are 1-based positions in one vector, the root first and 0 meaning none,
 * so a node's number holds while the vector grows. A folder read from disk is added by recursion:
 * Add stores the node, AddFolderContents lists the directory and calls Add for the entries it
 * finds. Depth and DiscPath follow the parent links back to the root.
 */
#include "FileTree.h"

#include <windows.h>

namespace cutlane {

std::wstring WideOf(const std::string& text)
{
    // With -1 as the input size the count includes the closing null, so "ab" gives 3 and a string
    // of 2. A count of 1 is an empty text and 0 a failed conversion; both give an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    return wide;
}

std::string NarrowOf(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    if (length > 1)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

FileTree::FileTree()
{
    TreeItem root;
    root.folder = true;
    GetSystemTimeAsFileTime(&root.time);
    m_items.push_back(root);
}

uint32_t FileTree::Add(uint32_t parent, const std::string& source, const std::wstring& name, unsigned long* error)
{
    // A refused parent or an empty name returns 0 and leaves *error as it was.
    if (!IsNode(parent) || !Item(parent).folder || name.empty())
        return 0;
    TreeItem item;
    item.name = name;
    item.parent = parent;
    if (source.empty()) {
        item.folder = true;
        GetSystemTimeAsFileTime(&item.time);
    } else {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data)) {
            *error = GetLastError();
            return 0;
        }
        item.source = source;
        item.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        item.size = item.folder ? 0 : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        item.time = data.ftLastWriteTime;
    }
    m_items.push_back(item);
    const uint32_t node = static_cast<uint32_t>(m_items.size());
    // The parent is looked up again by number, as push_back may have moved the items.
    m_items[parent - 1].children.push_back(node);
    if (item.folder && !source.empty() && AddFolderContents(node, source, error) == 0)
        return 0;
    return node;
}

uint32_t FileTree::AddFolderContents(uint32_t folder, const std::string& source, unsigned long* error)
{
    WIN32_FIND_DATAW found;
    const std::wstring pattern = WideOf(source);
    HANDLE search = FindFirstFileW((pattern + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return 0;
    }
    uint32_t result = folder;
    do {
        const std::wstring name = found.cFileName;
        // Junctions and links are left out: one may lead back up the tree.
        if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            continue;
        // Read through the short path when the name has no form in the code page.
        std::wstring wide = pattern + L"\\" + name;
        wchar_t shortPath[MAX_PATH];
        // The result is 0 on failure and the size needed when the buffer is too small, so just a
        // length below MAX_PATH means shortPath was filled.
        const DWORD shortLength = GetShortPathNameW(wide.c_str(), shortPath, MAX_PATH);
        if (shortLength > 0 && shortLength < MAX_PATH)
            wide = shortPath;
        char narrow[MAX_PATH * 2];
        // Add takes the long name for the disc and the short path for reading, so the disc keeps
        // the Unicode name.
        if (WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr) == 0 ||
            Add(folder, narrow, name, error) == 0) {
            result = 0;
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
}

int FileTree::Depth() const
{
    int depth = 1;
    for (uint32_t node = 1; node <= m_items.size(); ++node) {
        if (!Item(node).folder)
            continue;
        int level = 1;
        // The root's parent is 0, which ends the walk: a folder directly under the root makes one
        // step and gets level 2.
        for (uint32_t up = Item(node).parent; up != 0; up = Item(up).parent)
            ++level;
        depth = level > depth ? level : depth;
    }
    return depth;
}

std::wstring FileTree::DiscPath(uint32_t node) const
{
    std::wstring path;
    // Names are put in front while going up: "b" inside "a" gives "\b", then "\a\b". The root and
    // an unknown node give "\".
    for (; node != kRoot && IsNode(node); node = Item(node).parent)
        path = L"\\" + Item(node).name + path;
    return path.empty() ? L"\\" : path;
}

}  // namespace cutlane
