// Test-only items built on the property list's override points, the way a
// page adapts it: a list that records taken changes and drops an open edit
// when resized, an edit item with a length limit, and a value item and a
// group that draw a check box in their name cell and toggle it by a click.
#pragma once

#include <BCGPropList.h>

#include <vector>

class CTestGrid : public CBCGPropList
{
public:
    void OnPropertyChanged(CBCGProp* pProp) const override;

    mutable std::vector<CBCGProp*> changed;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CTestLimitedEdit : public CBCGProp
{
public:
    CTestLimitedEdit(LPCSTR lpszName, LPCSTR lpszValue, int nMaxLength)
        : CBCGProp(lpszName, COleVariant(lpszValue)), m_nMaxLength(nMaxLength)
    {
    }
    BOOL OnEdit(LPPOINT lptClick) override;
    CWnd* InPlaceEdit() const { return m_pWndInPlace.get(); }

private:
    int m_nMaxLength;
};

// The check box: the name cell less one pixel each side, made square.
CRect CheckBoxOf(const CRect& nameCell);
// A sunken box in the pack's colours, with the check mark when checked.
void DrawCheckBox(CDC* pDC, CRect box, bool checked);
// Toggles the flag when an enabled item's box holds the clicked point.
void ToggleOnBoxClick(const CBCGProp& item, CWnd* pList, CPoint point, bool& checked);

class CTestCheckItem : public CBCGProp
{
public:
    CTestCheckItem(LPCSTR lpszName, LPCSTR lpszValue, DWORD_PTR dwData)
        : CBCGProp(lpszName, COleVariant(lpszValue), nullptr, dwData)
    {
    }
    void OnDrawName(CDC* pDC, CRect rect) override;
    void OnClickName(CPoint point) override;
    BOOL OnDblClick(CPoint point) override;

    bool checked = false;
    std::vector<CPoint> clicks;
};

class CTestCheckGroup : public CBCGProp
{
public:
    CTestCheckGroup(LPCSTR lpszName, DWORD_PTR dwData) : CBCGProp(CString(lpszName), dwData) {}
    void OnDrawName(CDC* pDC, CRect rect) override;
    void OnClickName(CPoint point) override;
    void OnRClickName(CPoint point) override;

    bool checked = false;
    std::vector<CPoint> clicks;
    std::vector<CPoint> rightClicksOnScreen;
};
