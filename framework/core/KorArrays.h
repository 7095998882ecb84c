// String and number arrays that can be copied and created by class name.
#pragma once

#include <afx.h>

class CStringArrayEx : public CStringArray
{
    DECLARE_DYNCREATE(CStringArrayEx)
public:
    CStringArrayEx() = default;
    CStringArrayEx(const CStringArray& source);
    CStringArrayEx(const CStringArrayEx& source);
    CStringArrayEx& operator=(const CStringArrayEx& source);
};

class CDWordArrayEx : public CDWordArray
{
    DECLARE_DYNCREATE(CDWordArrayEx)
public:
    CDWordArrayEx() = default;
    CDWordArrayEx(const CDWordArray& source);
    CDWordArrayEx(const CDWordArrayEx& source);
    CDWordArrayEx& operator=(const CDWordArrayEx& source);
};
