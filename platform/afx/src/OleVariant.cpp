/*
 * Builds, copies and compares VARIANTs that own what they hold. The constructors here start with
 * VariantInit, because VariantCopy clears its target first and must not find a random type there.
 * A failed copy or allocation ends in a memory exception.
 */
#include "afxdisp.h"

#include <cstring>

COleVariant::COleVariant(const VARIANT& varSrc)
{
    ::VariantInit(this);
    if (FAILED(::VariantCopy(this, const_cast<VARIANT*>(&varSrc))))
        AfxThrowMemoryException();
}

COleVariant::COleVariant(LPCSTR lpszSrc)
{
    ::VariantInit(this);
    vt = VT_BSTR;
    bstrVal = CString(lpszSrc).AllocSysString();
    if (bstrVal == nullptr)
        AfxThrowMemoryException();
}

COleVariant::COleVariant(long lSrc, VARTYPE vtSrc)
{
    ::VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = lSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I4;
        lVal = lSrc;
    }
}

COleVariant& COleVariant::operator=(const VARIANT& varSrc)
{
    if (&varSrc != this && FAILED(::VariantCopy(this, const_cast<VARIANT*>(&varSrc))))
        AfxThrowMemoryException();
    return *this;
}

bool COleVariant::operator==(const VARIANT& var) const
{
    // No conversion takes place: VT_I4 5 and VT_I2 5 are unequal.
    if (var.vt != vt)
        return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BSTR: {
        // SysStringLen gives 0 for a null BSTR, so null equals empty, and memcmp also covers text
        // after an embedded NUL.
        const UINT length = ::SysStringLen(bstrVal);
        return length == ::SysStringLen(var.bstrVal) &&
               (length == 0 || std::memcmp(bstrVal, var.bstrVal, length * sizeof(OLECHAR)) == 0);
    }
    case VT_I4:
        return lVal == var.lVal;
    case VT_BOOL:
        return boolVal == var.boolVal;
    default:
        return ::VarCmp(const_cast<VARIANT*>(static_cast<const VARIANT*>(this)), const_cast<VARIANT*>(&var),
                        LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
    }
}
