/*
 * Paints a level bar for a disc: coloured zones, the used part over them, then tick marks and, if
 * the height allows, labels beneath. The scale functions work out zones, ticks and label texts
 * from the disc kind, the used size and the client width, and OnPaint turns their offsets into
 * rectangles and lines. Painting also refreshes m_bOverCapacity, so the flag is as current as the
 * last paint.
 */
#include "KorMediaLevelCtrl.h"

#include "KorMediaLevelScale.h"
#include "KorUxTheme.h"

IMPLEMENT_DYNCREATE(CKorMediaLevelCtrl, CWnd)

BEGIN_MESSAGE_MAP(CKorMediaLevelCtrl, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CKorMediaLevelCtrl::Redraw()
{
    // RDW_UPDATENOW has the window painted before the call returns, not when the message queue
    // runs empty.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CKorMediaLevelCtrl::OnPaint()
{
    CPaintDC dc(this);
    m_bOverCapacity = false;
    CRect client;
    GetClientRect(client);
    KorDrawParentBackground(this, &dc);
    CFont* pFont = GetFont();
    CFont* pOldFont = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    // Measured after the control's font is selected, since this height decides whether labels fit
    // and how much the bar gives up for them.
    const int textHeight = dc.GetTextExtent("Gy").cy;
    const bool bLabels = KorMediaLevelShowsLabels(client.Height(), textHeight);
    CRect bar = client;
    if (bLabels)
        bar.bottom -= textHeight;

    const KorMediaLevelBar layout = KorLayoutMediaLevelBar(m_nDiscKind, m_nUsedSize, client.Width());
    for (const KorMediaLevelSpan& zone : layout.zones)
        dc.FillSolidRect(CRect(bar.left + zone.nLeft, bar.top, bar.left + zone.nRight, bar.bottom),
                         m_clrZone[zone.nZone]);
    // Drawn after the zones because it covers them.
    for (const KorMediaLevelSpan& used : layout.filled)
        dc.FillSolidRect(CRect(bar.left + used.nLeft, bar.top, bar.left + used.nRight, bar.bottom),
                         m_clrFill[used.nZone]);
    m_bOverCapacity = layout.bOverCapacity;

    const std::vector<KorMediaLevelTick> ticks = KorMediaLevelTicks(m_nDiscKind, client.Width());
    dc.SetBkMode(TRANSPARENT);
    for (const KorMediaLevelTick& tick : ticks) {
        const int x = bar.left + tick.nX;
        if (!tick.bMajor) {
            dc.MoveTo(x, bar.top + 2);
            dc.LineTo(x, bar.bottom - 2);
            continue;
        }
        // The last tick's double line stays left of it.
        const int first = tick.align == KorAlignRight ? x - 2 : x;
        // Two lines side by side form a major tick: at x 50 they cover 50 and 51, right-aligned at
        // x 200 they cover 198 and 199.
        for (int lineX = first; lineX < first + 2; ++lineX) {
            dc.MoveTo(lineX, bar.top);
            dc.LineTo(lineX, bar.bottom);
        }
        if (bLabels) {
            // Indexed by tick.align, so the order must match the values of that enumeration.
            static const UINT aligns[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
            dc.SetTextAlign(aligns[tick.align] | TA_TOP);
            dc.TextOut(x, bar.bottom, KorMediaLevelLabel(m_nDiscKind, tick.nSize));
        }
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
}
