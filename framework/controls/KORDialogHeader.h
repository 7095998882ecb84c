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

    // Set by the owner, then Redraw.
    int m_nTitleFontHeight = 15;
    int m_nDescriptionFontHeight = 13;
    int m_nHeaderHeight = 60;
    int m_nIconWidth;
    int m_nIconHeight;
    // The bottom strip that the background fill leaves out.
    int m_nEdgeHeight;
    int m_nRightInset = 1;
    int m_nMargin = 10;
    int m_nTextMargin = 10;
    int m_nDescriptionIndent = 10;
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    int m_nAlignment = DT_LEFT;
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
    KorDialogHeaderGeometry Geometry() const;
    void MakeFonts();
};
