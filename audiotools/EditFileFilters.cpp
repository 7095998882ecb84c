/*
 * Builds the open and save filter strings from two tables and works out from a name how it is
 * saved. After the save dialog, the filter index gives a bare name its extension, and the
 * extension then decides the kind.
 */
#include "EditFileFilters.h"

#include <KorAppHelpers.h>

#include <shlwapi.h>

#include <iterator>

namespace {

struct FilterKind
{
    UINT name;
    LPCSTR pattern;
};

struct SaveKind
{
    UINT name;
    LPCSTR extension;
    LPCSTR pattern;
};

// The first row joins the patterns of all the others, so a new pattern belongs in both places.
constexpr FilterKind kOpenKinds[] = {
    {2216, "*.mp3;*.mp2;*.mpeg;*.ogg;*.avi;*.wma;*.cda;*.wav;*.g721;*.g723;*.g726;*.vox;*.raw;*.pcm"},
    {2217, "*.mp3;*.mp2;*.mpeg"},
    {2218, "*.ogg"},
    {2219, "*.avi"},
    {2220, "*.wma"},
    {2221, "*.cda"},
    {2222, "*.wav"},
    {2223, "*.g721;*.g723;*.g726"},
    {2224, "*.vox"},
    {2225, "*.raw;*.pcm"},
};

// The order is the filter index less one; moving a row changes which extension a choice adds.
constexpr SaveKind kSaveKinds[] = {
    {2217, ".mp3", "*.mp3;*.mp2"},
    {2218, ".ogg", "*.ogg"},
    {2220, ".wma", "*.wma"},
    {2222, ".wav", "*.wav"},
    {2223, ".g721", "*.g721;*.g723;*.g726"},
    {2224, ".vox", "*.vox"},
    {2225, ".raw", "*.raw;*.pcm"},
};

}  // namespace

CString BuildFileFilterEntry(const CString& name, const CString& pattern)
{
    // "Wave" with "*.wav" gives "Wave (*.wav)|*.wav|".
    return name + " (" + pattern + ")|" + pattern + "|";
}

CString EditOpenFilter()
{
    CString filter;
    for (const FilterKind& kind : kOpenKinds)
        filter += BuildFileFilterEntry(LoadModuleString(kind.name), kind.pattern);
    return filter + "|";
}

CString EditSaveFilter()
{
    CString filter;
    for (const SaveKind& kind : kSaveKinds)
        filter += BuildFileFilterEntry(LoadModuleString(kind.name), kind.pattern);
    return filter + "|";
}

CString EditSaveDefaultExtension(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > static_cast<int>(std::size(kSaveKinds)))
        return CString();
    // Index 3 takes row 2, ".wma".
    return kSaveKinds[filterIndex - 1].extension;
}

EditSaveKind EditSaveKindOf(const CString& path)
{
    // Empty for a name without an extension, which ends as Other, as does ".mp2".
    const CString extension = ::PathFindExtensionA(path);
    if (extension.CompareNoCase(".wma") == 0)
        return EditSaveKind::Wma;
    if (extension.CompareNoCase(".wav") == 0)
        return EditSaveKind::Wav;
    if (extension.CompareNoCase(".mp3") == 0)
        return EditSaveKind::Mp3;
    return EditSaveKind::Other;
}
