// The recording page's compilation: the files and folders in list order,
// with the marks used while deleting rows, and the drop filter's rules.
#pragma once

#include <afx.h>

#include <vector>

struct BurnListEntry
{
    CString path;
    bool marked = false;
};

class BurnCompilation
{
public:
    const std::vector<BurnListEntry>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const CString& PathAt(int row) const { return m_entries[static_cast<size_t>(row)].path; }

    void Append(const CString& path);
    // Marks the rows, then removes every marked entry.
    void RemoveRows(const std::vector<int>& rows);
    // Removes every entry with exactly this path.
    void RemovePath(const CString& path);
    // Audio mode takes no folders: removes them from the last row to the first.
    void RemoveFolders();
    // Swaps the entry at the row with its neighbour (step -1 or 1); the
    // moved entry's new row, or -1 when it cannot move.
    int Move(int row, int step);
    // Whether any entry still names a file or folder that exists.
    bool AnyExists() const;

private:
    std::vector<BurnListEntry> m_entries;
};

// The extensions an audio CD takes.
constexpr const char* kBurnAudioExtensions = ".wav.mp3.wmv.wma.asf";

// Whether the path's whole extension (lower case, with its dot) is one of
// the dot-separated list; a name without extension never is.
bool IsBurnAudioFile(LPCSTR path);
// The drop filter: audio mode takes only audio files, data mode everything.
bool AcceptsDroppedBurnFile(LPCSTR path, bool audioMode);
bool IsFolderPath(LPCSTR path);
