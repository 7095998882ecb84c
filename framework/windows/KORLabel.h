// The framework's static text: colours with hover and disabled colours, a
// solid or horizontal-gradient background, a GDI+ gradient band, a picture
// before the text, font settings, rotation, 3-D text, flashing, link and
// mail-link behaviour and indentation; painted through a memory context so
// that it can be transparent over painted backgrounds.
#pragma once

#include <KorGdiPlus.h>

#include <memory>

// WM_NOTIFY code of a clicked link label that notifies its parent.
#define KORLN_LINKCLICK 0x8200

class CKORLabel : public CStatic
{
    DECLARE_DYNAMIC(CKORLabel)
public:
    CKORLabel();
    ~CKORLabel() override;

    // Each setter answers the label so that calls chain; bRedraw repaints at once.
    virtual CKORLabel& SetBkColor(COLORREF clr, COLORREF clr2 = 0, BOOL bGradient = FALSE, BOOL bRedraw = TRUE);
    // -1 as hover colour switches hover tracking off; -1 as disabled colour takes the colour.
    virtual CKORLabel& SetTextColor(COLORREF clr, COLORREF clrHover = static_cast<COLORREF>(-1),
                                    COLORREF clrDisabled = static_cast<COLORREF>(-1), BOOL bRedraw = TRUE);
    virtual CKORLabel& SetText(LPCSTR lpszText, BOOL bOnlyIfChanged = FALSE);
    virtual CKORLabel& SetFontBold(BOOL bBold, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetFontHeavy(BOOL bHeavy, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetFontName(LPCSTR lpszFaceName, BYTE nCharSet = ANSI_CHARSET, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetFontUnderline(BOOL bUnderline, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetFontItalic(BOOL bItalic, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetFontSize(int nPoints, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetSunken(BOOL bSunken);
    virtual CKORLabel& SetBorder(BOOL bBorder);
    virtual CKORLabel& SetLinkCursor(HCURSOR hCursor);
    virtual CKORLabel& SetTransparent(BOOL bTransparent, BOOL bRedraw = TRUE);
    virtual CKORLabel& FlashText(BOOL bActivate);
    virtual CKORLabel& FlashBackground(BOOL bActivate);
    virtual CKORLabel& SetLink(BOOL bLink, BOOL bNotifyParent);
    virtual CKORLabel& Set3DText(BOOL b3DText, BOOL bRaised = TRUE, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetRotationAngle(int nDegrees, BOOL bRotation, BOOL bRedraw = TRUE);
    virtual CKORLabel& Set3DTextColor(COLORREF clr, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetLogFont(const LOGFONT& logFont, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetMailLink(BOOL bMailLink, BOOL bNotifyParent);
    virtual CKORLabel& SetLinkTarget(LPCSTR lpszTarget);
    virtual CKORLabel& SetTextIndent(int nSpaces, BOOL bRedraw = TRUE);
    virtual CKORLabel& SetHoverTracking(BOOL bTracking);
    virtual CKORLabel& SetUsePrefix(BOOL bUsePrefix);

    // Gradient band: mode 0 none, 1 the whole area, 2 at the bottom, 3 beside
    // the text, 4 at the top; ARGB colours; no repaint.
    void SetGradient(int nMode, Gdiplus::ARGB clrFrom, Gdiplus::ARGB clrTo, int nBandHeight);
    // A "PNG" picture drawn at the top left before the text.
    void SetImage(UINT nID);
    // Repaints the label and its rectangle of the parent.
    void RedrawWithParent();

    COLORREF GetCurrentTextColor() const { return m_clrText; }
    int GetTextIndent() const { return m_nIndent; }
    bool IsHot() const { return m_bHot; }
    int GetFlashPhase() const { return m_nFlashPhase; }

protected:
    void PreSubclassWindow() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Builds the font from the description; on failure the previous description is kept.
    BOOL RebuildFont();
    CKORLabel& Finish(BOOL bRedraw);
    void DrawBands(CDC& dc, const CRect& client, const CString& text);
    UINT TextFormat(const CString& text) const;
    // Stops the flash timer and, when activating, starts it from phase 0.
    void RestartFlashTimer(BOOL bActivate);

    COLORREF m_clrText;
    COLORREF m_clrEnabledText;
    COLORREF m_clrDisabledText;
    COLORREF m_clrHover = static_cast<COLORREF>(-1);
    COLORREF m_clr3DText = RGB(255, 255, 255);
    HBRUSH m_hDefaultBrush;
    HBRUSH m_hBackBrush = nullptr;
    LOGFONT m_logFont = {};
    CFont m_Font;
    int m_nFlashPhase = 0;
    bool m_bFlashTimer = false;
    int m_nLinkKind = 0;
    bool m_bTransparent = false;
    bool m_b3DText = false;
    bool m_bNotifyParent = false;
    bool m_bRotated = false;
    int m_nFlashKind = 0;
    HCURSOR m_hLinkCursor = nullptr;
    bool m_b3DRaised = false;
    bool m_bGradientBack = false;
    COLORREF m_clrBack2 = 0;
    COLORREF m_clrBack = 0;
    bool m_bBackSet = false;
    CString m_strLinkTarget;
    int m_nIndent = 0;
    bool m_bHot = false;
    bool m_bTracking = false;
    bool m_bHoverTracking = false;
    bool m_bUsePrefix = false;
    int m_nBandHeight = 1;
    int m_nGradientMode = 0;
    Gdiplus::ARGB m_clrBandFrom = 0xFFFFFF;
    Gdiplus::ARGB m_clrBandTo = 0xFFFFFF;
    int m_nBandDirection = 0;
    std::unique_ptr<Gdiplus::ResBitmap> m_pImage;
};
