/*
 * Gives the MFC arrays value copying and creation by class name. Both copy constructors and
 * assignment go through Copy, which replaces the old contents.
 */
#include "KorArrays.h"

IMPLEMENT_DYNCREATE(CStringArrayEx, CStringArray)
IMPLEMENT_DYNCREATE(CDWordArrayEx, CDWordArray)

namespace {
// Register the classes before WinMain; never changed.
const AFX_CLASSINIT g_registerStringArrayEx(RUNTIME_CLASS(CStringArrayEx));
const AFX_CLASSINIT g_registerDWordArrayEx(RUNTIME_CLASS(CDWordArrayEx));
}  // namespace

CStringArrayEx::CStringArrayEx(const CStringArray& source)
{
    Copy(source);
}

// Names the base's default constructor because CObject can't be copied; the elements follow
// through Copy.
CStringArrayEx::CStringArrayEx(const CStringArrayEx& source) : CStringArray()
{
    Copy(source);
}

CStringArrayEx& CStringArrayEx::operator=(const CStringArrayEx& source)
{
    // Assigning an array to itself leaves it untouched.
    if (this != &source)
        Copy(source);
    return *this;
}

CDWordArrayEx::CDWordArrayEx(const CDWordArray& source)
{
    Copy(source);
}

CDWordArrayEx::CDWordArrayEx(const CDWordArrayEx& source) : CDWordArray()
{
    Copy(source);
}

CDWordArrayEx& CDWordArrayEx::operator=(const CDWordArrayEx& source)
{
    if (this != &source)
        Copy(source);
    return *this;
}
