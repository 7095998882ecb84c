/*
 * Derives display titles from path text alone, except for a bare drive, whose volume label is read
 * from the disk.
 */
#include "KorDiscTitle.h"

#include "KorAppHelpers.h"

namespace {

const UINT IDS_HDD_SELECTED = 30176;

}  // namespace

CString KorVolumeLabel(LPCSTR root)
{
    char label[MAX_PATH + 1] = "";
    if (!GetVolumeInformationA(root, label, sizeof(label), nullptr, nullptr, nullptr, nullptr, 0))
        return CString();
    return label;
}

CString KorDiscTitleFromPath(LPCSTR path, LPCSTR secondPath)
{
    CString text = secondPath != nullptr && *secondPath != 0 ? secondPath : path;
    text.MakeUpper();
    text.TrimRight('\\');
    // Nine characters mean that something precedes VIDEO_TS. "E:\VIDEO_TS" shrinks to "E:\", then
    // to "E", and ends as the volume label.
    if (text.GetLength() >= 9 && text.Right(8) == "VIDEO_TS")
        text = text.Left(text.GetLength() - 8);
    text.TrimRight("\\:");
    if (text.GetLength() == 1 && text[0] >= 'A' && text[0] <= 'Z')
        return KorVolumeLabel(text + ":\\");
    const int last = text.ReverseFind('\\');
    // When only backslashes precede the last name, as in "\\SERVER", the text is returned whole.
    if (last < 0 || text.Left(last + 1).SpanIncluding("\\") == text.Left(last + 1))
        return text;
    return text.Mid(last + 1);
}

CString KorSourceTitleOfPath(LPCSTR path)
{
    CString folder(path);
    int last = folder.ReverseFind('\\');
    if (last >= 0) {
        // Drops the last component first; "E:\VIDEO_TS" leaves "E:", which has no backslash, so
        // the fallback text is used.
        folder = folder.Left(last);
        last = folder.ReverseFind('\\');
    }
    if (last < 0)
        return LoadModuleString(IDS_HDD_SELECTED);
    return folder.Mid(last + 1);
}
