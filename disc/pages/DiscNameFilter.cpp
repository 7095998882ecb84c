#include "DiscNameFilter.h"

CString CleanDiscName(const CString& text)
{
    CString name = text;
    name.Remove('\\');
    name.Replace("//", "");
    for (char refused : {':', '*', '?', '"', '<', '>', '|'})
        name.Remove(refused);
    return name.Left(kDiscNameLength);
}
