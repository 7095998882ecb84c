// A fixed list of an owner's own members whose default and choice are two
// plain indexes: a choice below the number of children is stored without
// telling anyone, any other is refused with E_FAIL.
#pragma once

#include "PSStaticList.h"

class CPSFixedChildList : public CPSStaticListBaseImpl
{
public:
    long GetDefaultIndex() override { return static_cast<long>(m_dwDefaultIndex); }
    long GetChoice() override { return static_cast<long>(m_dwChoice); }
    HRESULT SetChoice(long index) override
    {
        if (static_cast<unsigned long>(index) >= static_cast<unsigned long>(GetCount()))
            return E_FAIL;
        m_dwChoice = static_cast<DWORD>(index);
        return S_OK;
    }

protected:
    // Empties the list and sets both indexes; the owner's FillItemList appends next.
    void ResetItemList(DWORD initialIndex)
    {
        m_vItemList.clear();
        m_dwDefaultIndex = initialIndex;
        m_dwChoice = initialIndex;
    }

    DWORD m_dwDefaultIndex = 0;
    DWORD m_dwChoice = 0;
};
