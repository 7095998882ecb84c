// The extraction page's title grid: a property list that tells the page of
// every taken change, an edit item with a text limit, and the check items of
// chapters and titles, which draw a check box in their name cell and tell
// the page of clicks on their names. Every notice is WM_DVDGRID_NOTIFY, sent
// to the page window with the code in wParam and the property in lParam.
#pragma once

#include <BCGPropList.h>

#define WM_DVDGRID_NOTIFY (WM_USER + 110)
#define DVDGRID_VALUE_CHANGED 1124
#define DVDGRID_CHAPTER_CLICKED 1125
#define DVDGRID_TITLE_CLICKED 1126

class CBCGPropListCustom : public CBCGPropList
{
public:
    explicit CBCGPropListCustom(CWnd* pPage = nullptr) : m_pPage(pPage) {}
    void SetPage(CWnd* pPage) { m_pPage = pPage; }

    void OnPropertyChanged(CBCGProp* pProp) const override;

protected:
    // An open edit is dropped, not taken, when the list changes its size.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pPage;
};

class CEditPropCustom : public CBCGProp
{
public:
    // nMaxLength 0: any length.
    CEditPropCustom(const CString& strName, const COleVariant& varValue, int nMaxLength);

    BOOL OnEdit(LPPOINT lptClick) override;

private:
    int m_nMaxLength;
};

// A chapter: its data is the chapter's index; the box is live while the item is enabled.
class CCheckBoxPropCustom : public CBCGProp
{
public:
    CCheckBoxPropCustom(const CString& strName, const CString& strValue, BOOL bChecked, CWnd* pPage);

    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked);
    void SetSpan(LONGLONG start, LONGLONG end);
    LONGLONG GetStart() const { return m_llStart; }
    LONGLONG GetEnd() const { return m_llEnd; }

    void OnDrawName(CDC* pDC, CRect rect) override;
    void OnClickName(CPoint point) override;
    // Neither toggles nor edits.
    BOOL OnDblClick(CPoint point) override;

private:
    LONGLONG m_llStart = 0;
    LONGLONG m_llEnd = 0;  // 100-ns units
    CWnd* m_pPage;
    BYTE m_bChecked;
};

// A title: a group whose data is the title's index; its box is always drawn.
class CCheckBoxGroupCustom : public CBCGProp
{
public:
    CCheckBoxGroupCustom(const CString& strName, CWnd* pPage);

    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked);
    void SetSpan(LONGLONG start, LONGLONG end);
    LONGLONG GetStart() const { return m_llStart; }
    LONGLONG GetEnd() const { return m_llEnd; }
    // Whether the title is split by chapters, as its "Splitting" row says.
    BOOL IsByChapter() const { return m_bByChapter; }
    void SetByChapter(BOOL bByChapter) { m_bByChapter = static_cast<BYTE>(bByChapter != FALSE); }

    void OnDrawName(CDC* pDC, CRect rect) override;
    void OnClickName(CPoint point) override;
    // Offers the select and unselect commands to the page.
    void OnRClickName(CPoint point) override;

private:
    LONGLONG m_llStart = 0;
    LONGLONG m_llEnd = 0;  // 100-ns units
    BYTE m_bByChapter = 0;
    CWnd* m_pPage;
    BYTE m_bChecked = 0;
};
