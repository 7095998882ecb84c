// The property list's in-place editors: Enter takes the value, Escape drops
// it, and losing the focus to a window outside the list takes it.
#pragma once

#include "BCGPropList.h"

class CBCGPropInPlaceEdit : public CBCGMaskEdit
{
public:
    explicit CBCGPropInPlaceEdit(CBCGPropList& list) : m_list(list) {}

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    CBCGPropList& m_list;
};

class CBCGPropInPlaceCombo : public CComboBox
{
public:
    explicit CBCGPropInPlaceCombo(CBCGPropList& list) : m_list(list) {}

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    CBCGPropList& m_list;
};
