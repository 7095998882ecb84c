// The main window's splitter: a static splitter whose second pane shows one
// of several views at a time, with a column or row that can be hidden, a
// layout remembered in the profile, thin bars, scroll bars that can be left
// out and an optional lock.
#pragma once

#include "KorSplitterLayout.h"

#include <BCGSplitterWnd.h>
#include <KorProfileKeys.h>

#include <memory>
#include <vector>

class CKORSplitterWnd : public CBCGSplitterWnd
{
    DECLARE_DYNAMIC(CKORSplitterWnd)
public:
    CKORSplitterWnd();
    // Saves the layout when asked to, then deletes the nested splitters.
    ~CKORSplitterWnd() override;

    // One row, two columns (id 0xE900) with a view of the class in the first
    // pane (none when null); TRUE.
    BOOL CreateSideBySide(CWnd* pParent, CRuntimeClass* pFirstViewClass, CCreateContext* pContext = nullptr);
    // A new view of the class in the second pane, shown instead of the
    // current one; its index, -1 when it cannot be made.
    int AddView(CRuntimeClass* pViewClass);
    // A new view of the class made hidden, the shown one staying; it takes
    // the pane's place when switched to, also when it is the first view.
    // Its index, -1 when it cannot be made.
    int AddHiddenView(CRuntimeClass* pViewClass);
    // Shows the view of the index in the second pane (-1: the next one).
    void SwitchView(int nIndex);
    CWnd* GetView(int nIndex) const;
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    int GetCurrentView() const { return m_nCurrentView; }

    void LoadLayout() { LoadLayout(""); }
    void SaveLayout() { SaveLayout(""); }
    // Side by side: hides the column, or shows it again when it is the hidden one.
    void TogglePane(int nIndex);
    void HideColumn(int nCol);
    void ShowColumn();
    void HideRow(int nRow);
    void ShowRow();
    int GetHiddenColumn() const { return m_nHiddenCol; }
    int GetHiddenRow() const { return m_nHiddenRow; }

    void RecalcLayout() override;
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
    // Leaves out the scroll bars that the scroll-bar mode suppresses.
    BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID) override;

    // Set by the owner.
    CString m_strSection = kKorSplitterSection;
    int m_nLayoutNumber = 0;
    // Which shared scroll bars are left out (KorSplitterSuppressesScrollBar).
    int m_nScrollBarMode = -1;
    bool m_bSaveOnDestroy = true;
    bool m_bLocked = false;
    bool m_bOwnLayout = true;
    bool m_bSideBySide = true;
    // Splitters nested in the first and the second pane (owned).
    std::unique_ptr<CKORSplitterWnd> m_pNested[2];

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadLayout(const CString& suffix);
    void SaveLayout(const CString& suffix);
    // Reads the current sizes into the first and second size (nothing while a pane is hidden).
    void CaptureSizes();
    CString ProfileEntry(const CString& suffix) const;
    // The pane position that shows the second-pane views.
    void SecondPanePosition(int& row, int& col) const;

    KorSplitterLayoutValue m_layout;
    int m_nFirstMin = 10;
    int m_nSecondMin = 10;
    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    std::vector<CWnd*> m_views;
    int m_nCurrentView = 0;
};
