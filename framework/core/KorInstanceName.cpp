/*
 * Builds the names by which instances of the program find each other's kernel objects, from an
 * optional global prefix, an identifying part and the caller's suffix.
 */
#include "KorInstanceName.h"

#include "KORVersionResource.h"
#include "KorProcessPath.h"
#include "KorWindowsVersion.h"

CString KorGetGlobalPrefix()
{
    return KorIsWindowsNT() && KorGetWindowsMajorVersion() >= 5 ? CString("Global\\") : CString();
}

CString KorBuildInstanceObjectName(LPCSTR suffix, const CString& exePath, const CString& startViewArg)
{
    CString prefix = KorGetGlobalPrefix();
    CString productId = KorGetProductID();
    if (!productId.IsEmpty())
        return prefix + productId.MakeUpper() + suffix;
    // Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole string.
    CString fileName = exePath.Mid(exePath.ReverseFind('\\') + 1);
    return prefix + fileName.MakeLower() + startViewArg + suffix;
}

CString KorBuildInstanceObjectName(LPCSTR suffix)
{
    return KorBuildInstanceObjectName(suffix, KorGetCurrentProcessPath(), CString());
}
