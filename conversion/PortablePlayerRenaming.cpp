/*
 * Gives converted videos and their thumbnails the numbered names that a player uses.
 * RenameForPortablePlayer takes its first number from NextPortableFileNumber, lists the MP4 files
 * and moves those without such a name, together with their split parts, through MoveToPlayerName,
 * counting up as it goes. The list is made before the first move, so it may hold names that are
 * gone by the time their turn comes; those are passed over.
 */
#include "PortablePlayerRenaming.h"

#include "ConversionJobResource.h"

#include <KORFileTool.h>
#include <KorAppHelpers.h>
#include <KorPath.h>

#include <climits>
#include <vector>

namespace {

constexpr long kFirstNumberAfter = 10000;
constexpr int kLastPart = 9998;

// The names of the folder's files (no folders) that match the pattern.
std::vector<CString> FileNames(LPCSTR folder, LPCSTR pattern)
{
    std::vector<CString> names;
    CString search = folder;
    KorPathAppend(search, pattern);
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA(search, &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

CString PathIn(LPCSTR folder, LPCSTR name)
{
    CString path = folder;
    KorPathAppend(path, name);
    return path;
}

CString WithExtension(const CString& path, LPCSTR extension)
{
    CString renamed = path;
    KorPathRenameExtension(renamed, extension);
    return renamed;
}

// Moves the video to the player's name with the number, and its thumbnail
// beside it; a thumbnail that cannot be moved is replaced by the fallback.
void MoveToPlayerName(LPCSTR folder, const CString& video, long number, const CString& fallbackThumbnail,
                      CString* movedThumbnail)
{
    CString name;
    name.Format("M4V%ld.MP4", number);
    const CString target = PathIn(folder, name);
    // MoveFileA does not replace an existing file, so a taken name leaves the video and its
    // thumbnail where they were.
    if (!MoveFileA(video, target))
        return;
    const CString thumbnail = WithExtension(target, ".THM");
    if (MoveFileA(WithExtension(video, ".THM"), thumbnail)) {
        if (movedThumbnail)
            *movedThumbnail = thumbnail;
    } else if (!fallbackThumbnail.IsEmpty()) {
        // A copy and not a move, as the next part may need the same fallback again.
        CopyFileA(fallbackThumbnail, thumbnail, FALSE);
    }
}

bool HasPlayerName(const CString& name)
{
    // "M4V10001.MP4" has 12 characters: 3 for the prefix, 5 digits and 4 for the extension.
    return name.GetLength() == 12 && name.Left(3) == "M4V";
}

}  // namespace

CString PortablePlayerFolder(CDSLibBEProfile* profile, LPCSTR destinationFolder)
{
    if (!profile || profile->sName != static_cast<LPCSTR>(LoadModuleString(IDS_PORTABLE_PLAYER_PROFILE)))
        return CString();
    CString folder = destinationFolder;
    folder += "\\MP_ROOT\\100MNV01";
    return folder;
}

long LargestNumberInName(LPCSTR path)
{
    const CString name = CKORFileTool::GetFileNamePart(path, CKORFileTool::partName);
    long largest = 0;
    long number = -1;
    // The loop runs one step past the end so that the closing zero ends a run of digits there.
    for (int i = 0; i <= name.GetLength(); ++i) {
        const char c = i < name.GetLength() ? name[i] : '\0';
        if (c >= '0' && c <= '9') {
            const long digit = c - '0';
            // A run too large for a long stays at LONG_MAX instead of overflowing. In "M4V10001"
            // the runs are 4 and 10001, and 10001 wins.
            number = number < 0 ? digit : number > (LONG_MAX - digit) / 10 ? LONG_MAX : number * 10 + digit;
        } else if (number >= 0) {
            largest = number > largest ? number : largest;
            number = -1;
        }
    }
    return largest;
}

long NextPortableFileNumber(LPCSTR folder)
{
    // An empty folder gives 10001; with "M4V10007.MP4" as the largest the result is 10008.
    long largest = kFirstNumberAfter;
    for (const CString& name : FileNames(folder, "*.*")) {
        const long number = LargestNumberInName(PathIn(folder, name));
        largest = number > largest ? number : largest;
    }
    return largest < LONG_MAX ? largest + 1 : LONG_MAX;
}

HRESULT RenameForPortablePlayer(LPCSTR folder)
{
    long number = NextPortableFileNumber(folder);
    for (const CString& name : FileNames(folder, "*.MP4")) {
        CString video = PathIn(folder, name);
        // An earlier file's parts are moved with it.
        if (HasPlayerName(name) || !FileExists(video))
            continue;
        // A part of a split file stands for the whole file, when it is there.
        const int open = name.Find('[');
        // In "clip [0002].MP4" the bracket is at index 5, and Left(4) drops the space too, which
        // gives "clip.MP4".
        if (open > 0 && name.Find(']', open) > open) {
            const CString whole = PathIn(folder, name.Left(open - 1) + ".MP4");
            if (FileExists(whole))
                video = whole;
        }
        CString thumbnail;
        MoveToPlayerName(folder, video, number++, CString(), &thumbnail);

        // Taken from the video's old path, as the parts still carry the old name.
        const CString stem = CKORFileTool::GetFileNamePart(video, CKORFileTool::partDrive | CKORFileTool::partFolder |
                                                                      CKORFileTool::partName);
        // Parts are taken in order up to the first gap; later ones are met again as entries of the
        // list.
        for (int part = 1; part <= kLastPart; ++part) {
            CString partName;
            partName.Format("%s [%.4d].MP4", static_cast<LPCSTR>(stem), part);
            if (!FileExists(partName))
                break;
            MoveToPlayerName(folder, partName, number++, thumbnail, nullptr);
        }
    }
    return S_OK;
}
