#include "VideoCdFolder.h"

#include <afx.h>

namespace {

// The matches of the pattern in the folder, the folder taken upper-cased and
// given the path element unless its text holds it already.
void Collect(const CString& folder, LPCSTR element, LPCSTR pattern, std::vector<CString>& found)
{
    CString search = folder;
    search.MakeUpper();
    if (search.Find(element) < 0) {
        if (!search.IsEmpty() && search[search.GetLength() - 1] != '\\')
            search += '\\';
        search += element;
    }
    if (!search.IsEmpty() && search[search.GetLength() - 1] != '\\')
        search += '\\';
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(search + pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            found.push_back(search + data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

std::vector<CString> FindVideoCdFiles(const CString& folder)
{
    std::vector<CString> found;
    Collect(folder, "MPEGAV", "AVSEQ*.DAT", found);
    if (found.empty())
        Collect(folder, "MPEG2", "AVSEQ*.MPG", found);
    return found;
}
