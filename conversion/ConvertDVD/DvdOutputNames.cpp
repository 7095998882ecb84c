/*
 * Turns disc texts into MP3 file paths in stages. A name is built from cleaned fields joined by a
 * pattern and shortened to the room the destination leaves. Cleaning the joined name drops the
 * separators that empty fields leave behind, and the path step checks the normalised result
 * against the folder. DvdRunNames keeps the names of one run, so its object has to live as long as
 * that run.
 */
#include "DvdOutputNames.h"

#include "DvdGridResource.h"
#include "KORFileTool.h"
#include "KorAppHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Names that Windows takes for devices, with or without an extension.
const char* const kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// Only the part before the first dot counts, less trailing blanks, so "con.txt" and "NUL .a" both
// match.
bool IsDeviceName(const CString& element)
{
    CString base = element;
    const int dot = base.Find('.');
    if (dot >= 0)
        base = base.Left(dot);
    base.TrimRight(" ");
    for (const char* device : kDeviceNames)
        if (base.CompareNoCase(device) == 0)
            return true;
    return false;
}

// The fields by the pattern, each cut to share characters and cleaned again.
CString JoinFields(LPCSTR pattern, const CString (&fields)[3], int share, int number)
{
    // Cutting can bring out a new problem, hence the second cleaning: "CONTACT" cut to 3 becomes
    // "CON", which turns into "_CON".
    CString cut[3];
    for (int i = 0; i < 3; ++i)
        cut[i] = CleanPathElement(fields[i].Left(share));
    const CString& t = cut[0];
    const CString& a = cut[1];
    const CString& b = cut[2];
    CString name;
    const CString text = pattern ? pattern : "";
    if (text == LoadModuleString(IDS_DVDGRID_NAMING_ARTIST_ALBUM))
        name.Format("%s\\%s\\%02d-%s", a.GetString(), b.GetString(), number, t.GetString());
    else if (text == LoadModuleString(IDS_DVDGRID_NAMING_ARTIST_ALBUM_DASHES))
        name.Format("%s\\%s-%02d-%s", a.GetString(), b.GetString(), number, t.GetString());
    else if (text == LoadModuleString(IDS_DVDGRID_NAMING_ARTIST_DASH_ALBUM))
        name.Format("%s-%s\\%02d-%s", a.GetString(), b.GetString(), number, t.GetString());
    else if (text == LoadModuleString(IDS_DVDGRID_NAMING_ALBUM_ARTIST))
        name.Format("%s\\%02d-%s-%s", b.GetString(), number, t.GetString(), a.GetString());
    return name;
}

}  // namespace

CString CleanPathElement(LPCSTR text)
{
    CString element = text ? text : "";
    for (int i = 0; i < element.GetLength(); ++i) {
        // The unsigned type matters: as a signed char, bytes from 0x80 up would count as below
        // 0x20 and turn into dashes.
        const unsigned char c = static_cast<unsigned char>(element[i]);
        if (c < 0x20 || c == 0x7F || std::strchr("\\/|:*?<>\"", c) != nullptr)
            element.SetAt(i, '-');
    }
    // Blanks go first, so that " CON " and " .. " are recognised below; left alone, ".." would
    // name the parent folder.
    element.Trim(" ");
    if (!element.IsEmpty() && element.SpanIncluding(".") == element)
        element.Replace('.', '_');
    else if (IsDeviceName(element))
        element = "_" + element;
    return element;
}

CString BuildOutputName(LPCSTR pattern, LPCSTR title, LPCSTR artist, LPCSTR album, int number, int maxLength)
{
    const CString fields[] = {CleanPathElement(title), CleanPathElement(artist), CleanPathElement(album)};
    int longest = 0;
    for (const CString& field : fields)
        longest = std::max(longest, field.GetLength());
    // The longest share of every field with which the name fits.
    int low = 0;
    int high = longest;
    while (low < high) {
        // Rounding up makes each pass shrink the range; rounded down, low 5 and high 6 would
        // repeat share 5 for ever. With fields of 10, 4 and 6 characters the first pattern adds 5
        // more, so a limit of 20 tries shares 5 (19, fits), 8 (23) and 6 (21) and ends at 5.
        const int share = (low + high + 1) / 2;
        if (JoinFields(pattern, fields, share, number).GetLength() <= maxLength)
            low = share;
        else
            high = share - 1;
    }
    return JoinFields(pattern, fields, low, number);
}

int OutputNameRoom(LPCSTR destination)
{
    CString folder = destination ? destination : "";
    folder.TrimRight("\\");
    char root[MAX_PATH];
    const DWORD rootLength = GetFullPathNameA(folder + "\\", MAX_PATH, root, nullptr);
    // A buffer that is too small makes the call return the size it needs, so a result of MAX_PATH
    // or more is a failure too.
    if (rootLength == 0 || rootLength >= MAX_PATH)
        return 0;
    const int reserved = static_cast<int>(std::strlen("(9999)") + std::strlen(".mp3"));
    // The path as written must fit as well as its full form.
    const int used = std::max(static_cast<int>(rootLength), folder.GetLength() + 1);
    // "C:\Music" takes 9 with its backslash, which leaves 260 - 1 - 9 - 10 = 240.
    return std::max(0, MAX_PATH - 1 - used - reserved);
}

CString CleanOutputName(LPCSTR name)
{
    CString cleaned = name ? name : "";
    CKORFileTool::ReplaceInvalidFileNameChars(cleaned, FALSE, '-');
    cleaned.Trim(" -\\");
    // One Replace pass only halves a run: four backslashes become two, then one, so it repeats
    // until nothing is replaced.
    while (cleaned.Replace("\\\\", "\\") > 0) {
    }
    return cleaned;
}

bool BuildOutputPath(LPCSTR destination, LPCSTR name, CString& path)
{
    CString folder = destination ? destination : "";
    folder.TrimRight("\\");
    const CString candidate = folder + "\\" + name + ".mp3";
    char full[MAX_PATH];
    char root[MAX_PATH];
    const DWORD fullLength = GetFullPathNameA(candidate, MAX_PATH, full, nullptr);
    const DWORD rootLength = GetFullPathNameA(folder + "\\", MAX_PATH, root, nullptr);
    if (fullLength == 0 || fullLength >= MAX_PATH || rootLength == 0 || rootLength >= MAX_PATH)
        return false;
    // The path is handed on as written, so it must fit as well as its full form.
    if (candidate.GetLength() >= MAX_PATH)
        return false;
    CString inside = root;
    // The closing backslash keeps a sibling out: without it "C:\Music2\a.mp3" would pass as inside
    // "C:\Music".
    if (inside.Right(1) != "\\")
        inside += "\\";
    const CString normalised = full;
    if (normalised.GetLength() <= inside.GetLength() || normalised.Left(inside.GetLength()).CompareNoCase(inside) != 0)
        return false;
    path = candidate;
    return true;
}

CString DvdRunNames::MakeUniqueOutputName(const CString& name)
{
    CString unique = name;
    // Each try starts from the plain name, so a third "a" becomes "a(3)", not "a(2)(3)".
    for (int n = 2; Contains(unique); ++n)
        unique.Format("%s(%d)", name.GetString(), n);
    if (!unique.IsEmpty())
        m_produced.push_back(unique);
    return unique;
}

bool DvdRunNames::Contains(const CString& name) const
{
    for (const CString& produced : m_produced)
        if (produced == name)
            return true;
    return false;
}
