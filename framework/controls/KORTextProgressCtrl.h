// A progress bar that paints itself flat in the visual manager's colours
// with a centred percentage or caption whose colour changes where the bar ends.
#pragma once

#include <afxcmn.h>

// Private messages of the text progress bar.
#define PBM_KOR_SETTEXTCOLOR (WM_USER + 107)
#define PBM_KOR_SHOWTEXT (WM_USER + 108)

// The arithmetic of the bar.
struct KorProgressGeometry
{
    // fraction = (position - lower) / (upper - lower), not below 0; 0 for an empty range.
    static double Fraction(int nPos, int nLower, int nUpper);
    // The bar length that PBM_SETPOS stores for a client width.
    static int BarLength(int nWidth, int nPos, int nLower, int nUpper);
    // "%d%%" of the truncated fraction x 100.
    static CString PercentText(int nPos, int nLower, int nUpper);
};

class CKORTextProgressCtrl : public CProgressCtrl
{
    DECLARE_DYNAMIC(CKORTextProgressCtrl)
public:
    CKORTextProgressCtrl();

    void SetShowText(BOOL bShow);
    BOOL GetShowText() const { return m_bShowText; }
    // The last painted bar length; -1 when unknown.
    int GetBarLength() const { return m_nBarLength; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    LRESULT ApplyPos(int nPos);
    void Repaint();

    COLORREF m_clrText;
    int m_nPos = 0;
    int m_nStep = 1;
    int m_nUpper = 100;
    int m_nLower = 0;
    CString m_strText;
    BOOL m_bShowText = TRUE;
    int m_nBarLength = -1;
    COLORREF m_clrBar;
    COLORREF m_clrBack;
};
