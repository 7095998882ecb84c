/*
 * Strips refused characters from a disc name and limits its length.
 */
#include "DiscNameFilter.h"

CString RemoveRefusedDiscNameCharacters(const CString& text)
{
    CString name = text;
    name.Remove('\\');
    name.Replace("//", "");
    for (char refused : {':', '*', '?', '"', '<', '>', '|'})
        name.Remove(refused);
    return name;
}

CString CleanDiscName(const CString& text)
{
    // Filtering comes first, so removed characters don't count towards the 16.
    return RemoveRefusedDiscNameCharacters(text).Left(kDiscNameLength);
}
