// A white band across the top of a dialog with an icon, a bold title and a
// description, added at run time: the dialog grows by the band's height and
// its controls move down below it.
#pragma once

#include "KorDialogHeaderGeometry.h"

#include <afxwin.h>

class CKORDialogHeader : public CWnd
{
    DECLARE_DYNAMIC(CKORDialogHeader)
public:
    CKORDialogHeader();

    // Grows the dialog's window by the header height (raised first to what
    // the content needs) and creates the header across its top.
    void CreateInDialog(CWnd* pDialog);
    // Moves every other child of the dialog down by the header height.
    void ShiftDialogControls(CWnd* pDialog);
    void Redraw();

    // Set by the owner, then Redraw: the font heights, icon size (the
    // system's), margins and alignment.
    KorDialogHeaderGeometry m_Layout;
    int m_nHeaderHeight = 60;
    // The bottom strip that the background fill leaves out.
    int m_nEdgeHeight;
    // FALSE: both fonts are made at each paint.
    BOOL m_bOwnFonts = FALSE;
    BOOL m_bReserveIconSpace = TRUE;
    // Not owned.
    HICON m_hIcon = nullptr;
    CFont m_TitleFont;
    CFont m_DescriptionFont;
    CString m_strTitle;
    CString m_strDescription;
    COLORREF m_clrBackground;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    bool HasIconColumn() const { return m_hIcon != nullptr || m_bReserveIconSpace; }
    void MakeFonts();
};
