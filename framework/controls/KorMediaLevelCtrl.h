// The capacity gauge of the disc recording pages: a bar of the megabytes a
// compilation takes on the chosen kind of disc over a safe, a warning and an
// overflow zone, with ticks and, when the control is tall enough, size
// labels under the bar.
#pragma once

#include <afxwin.h>

class CKorMediaLevelCtrl : public CWnd
{
    DECLARE_DYNCREATE(CKorMediaLevelCtrl)
public:
    CKorMediaLevelCtrl() = default;

    // Repaints at once.
    void Redraw();

    // Set by the owner before Redraw.
    int m_nUsedSize = 0;
    int m_nDiscKind = 1;
    // Set by painting: the used size lies beyond the warning zone.
    bool m_bOverCapacity = false;
    // Safe, warning and overflow zone: background and used part.
    COLORREF m_clrZone[3] = {0xDCFFDC, 0xDCFFFF, 0xDCDCFF};
    COLORREF m_clrFill[3] = {0x00FF00, 0x00FFFF, 0x0000FF};

protected:
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};
