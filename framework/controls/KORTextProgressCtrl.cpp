/*
 * A progress bar that answers the progress messages itself and keeps its own range, position,
 * step, colours and text, so the common control's state plays no part in what is shown. Position
 * messages meet in ApplyPos, which repaints only when the bar's pixel length changes. OnPaint
 * works the bar out afresh from the position and range, and so does not depend on the stored
 * length.
 */
#include "KORTextProgressCtrl.h"

#include "KORVisualManager.h"
#include "KorMemDC.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CKORTextProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CKORTextProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()

double KorProgressGeometry::Fraction(int nPos, int nLower, int nUpper)
{
    // An empty or inverted range would otherwise divide by zero or turn the sign round.
    if (nUpper <= nLower)
        return 0.0;
    // Only the lower end is clamped: position 150 in 0 to 100 gives 1.5.
    return std::max(0.0, static_cast<double>(nPos - nLower) / (static_cast<double>(nUpper) - nLower));
}

int KorProgressGeometry::BarLength(int nWidth, int nPos, int nLower, int nUpper)
{
    // The arithmetic is 64-bit so that width times offset cannot overflow an int. Width 200 and
    // position 33 in 0 to 100 give 66.
    const long long offset = static_cast<long long>(nPos) - nLower;
    const long long range = static_cast<long long>(nUpper) - nLower;
    return static_cast<int>(range != 0 ? nWidth * offset / range : nWidth * offset);
}

CString KorProgressGeometry::PercentText(int nPos, int nLower, int nUpper)
{
    CString text;
    // The cast truncates, so 2 of 3 reads 66%.
    text.Format("%d%%", static_cast<int>(Fraction(nPos, nLower, nUpper) * 100));
    return text;
}

CKORTextProgressCtrl::CKORTextProgressCtrl()
{
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    // A system placeholder is resolved once and written back to the manager, so bars constructed
    // later start from the same colours.
    if (pManager->m_clrBar == KOR_COLOR_SYSTEM)
        pManager->m_clrBar = ::GetSysColor(COLOR_HIGHLIGHT);
    if (pManager->m_clrBarText == KOR_COLOR_SYSTEM)
        pManager->m_clrBarText = pManager->GetWindowColor();
    m_clrBar = pManager->m_clrBar;
    m_clrBack = pManager->GetWindowColor();
    m_clrText = pManager->m_clrBarText;
}

void CKORTextProgressCtrl::SetShowText(BOOL bShow)
{
    // Compared before the assignment, which would hide the change.
    const bool bRepaint = m_hWnd != nullptr && bShow != m_bShowText;
    m_bShowText = bShow;
    if (bRepaint)
        Repaint();
}

void CKORTextProgressCtrl::Repaint()
{
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

LRESULT CKORTextProgressCtrl::ApplyPos(int nPos)
{
    // Without a window there is no width to measure; the position stays as it was.
    if (m_hWnd == nullptr)
        return -1;
    const int nOld = m_nPos;
    m_nPos = nPos;
    CRect client;
    GetClientRect(client);
    const int nLength = KorProgressGeometry::BarLength(client.Width(), m_nPos, m_nLower, m_nUpper);
    // In a client 50 pixels wide with range 0 to 1000, positions 400 and 405 both give length 20:
    // the new position is stored, but nothing is repainted.
    if (nLength != m_nBarLength) {
        m_nBarLength = nLength;
        Repaint();
    }
    return nOld;
}

LRESULT CKORTextProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto swapColour = [this](COLORREF& colour, LPARAM value) {
        COLORREF old = colour;
        colour = static_cast<COLORREF>(value);
        Repaint();
        return static_cast<LRESULT>(old);
    };
    switch (message) {
    case PBM_SETRANGE:
        // This message packs both limits into 16-bit words, the upper one in the high word;
        // PBM_SETRANGE32 carries full integers.
        m_nUpper = HIWORD(lParam);
        m_nLower = LOWORD(lParam);
        return 1;
    case PBM_SETPOS:
        return ApplyPos(static_cast<int>(wParam));
    case PBM_DELTAPOS:
        // A negative delta arrives as an unsigned WPARAM; the cast brings its sign back.
        return ApplyPos(m_nPos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        int nOld = m_nStep;
        m_nStep = static_cast<int>(wParam);
        return nOld;
    }
    case PBM_STEPIT:
        return ApplyPos(m_nPos + m_nStep);
    case PBM_SETRANGE32:
        m_nLower = static_cast<int>(wParam);
        m_nUpper = static_cast<int>(lParam);
        return 1;
    case PBM_GETRANGE:
        // The structure is optional; wParam alone chooses which limit is returned.
        if (lParam != 0) {
            auto* pRange = reinterpret_cast<PBRANGE*>(lParam);
            pRange->iLow = m_nLower;
            pRange->iHigh = m_nUpper;
        }
        return wParam ? m_nLower : m_nUpper;
    case PBM_GETPOS:
        return m_nPos;
    case PBM_SETBARCOLOR:
        return swapColour(m_clrBar, lParam);
    case CCM_SETBKCOLOR:
        return swapColour(m_clrBack, lParam);
    case PBM_KOR_SETTEXTCOLOR:
        return swapColour(m_clrText, lParam);
    case PBM_KOR_SHOWTEXT:
        SetShowText(static_cast<BOOL>(wParam));
        return 1;
    case WM_SETTEXT: {
        LRESULT result = CProgressCtrl::WindowProc(message, wParam, lParam);
        // The base window receives the text too, but painting uses this copy. A null or empty text
        // brings the percentage back.
        const char* text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        if (m_strText != text) {
            m_strText = text;
            Repaint();
        }
        return result;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0)
            return 0;
        // One byte is kept for the terminator: "Ready" in a buffer of 4 gives "Rea" and returns 3.
        // A size of 0 has been turned away above, since subtracting 1 would wrap round.
        const size_t count = std::min(static_cast<size_t>(m_strText.GetLength()), static_cast<size_t>(wParam) - 1);
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, static_cast<LPCSTR>(m_strText), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_SIZE: {
        LRESULT result = CProgressCtrl::WindowProc(message, wParam, lParam);
        // The stored length belongs to the old width; -1 differs from any length within the range,
        // so the next position message repaints.
        m_nBarLength = -1;
        return result;
    }
    case WM_ERASEBKGND:
        // OnPaint fills the client area with bar and rest, so a separate erase would only flicker.
        return TRUE;
    default:
        return CProgressCtrl::WindowProc(message, wParam, lParam);
    }
}

void CKORTextProgressCtrl::OnPaint()
{
    CPaintDC paintDC(this);
    // Tested after CPaintDC is constructed, since that validates the window; otherwise WM_PAINT
    // would keep coming.
    if (m_nLower >= m_nUpper)
        return;
    // Resolved at each paint and not stored, so a placeholder follows changes of the system
    // colours.
    const COLORREF clrBar = m_clrBar == KOR_COLOR_SYSTEM ? ::GetSysColor(COLOR_HIGHLIGHT) : m_clrBar;
    const COLORREF clrBack = m_clrBack == KOR_COLOR_SYSTEM ? ::GetSysColor(COLOR_WINDOW) : m_clrBack;
    const double fraction = KorProgressGeometry::Fraction(m_nPos, m_nLower, m_nUpper);

    CMemDC dc(&paintDC);
    CWnd* pParent = GetParent();
    CFont* pOldFont = pParent != nullptr ? dc.SelectObject(pParent->GetFont()) : nullptr;
    CRect client;
    GetClientRect(client);
    const bool bVertical = (GetStyle() & PBS_VERTICAL) != 0;
    CRect bar = client;
    CRect rest = client;
    if (bVertical) {
        // A vertical bar grows upwards: height 100 and fraction 0.25 put its top at 75, and the
        // rest covers 0 to 75.
        bar.top = bar.bottom - static_cast<int>(fraction * client.Height());
        rest.bottom = bar.top;
    } else {
        bar.right = bar.left + static_cast<int>(fraction * client.Width());
        rest.left = bar.right;
    }
    dc.FillSolidRect(bar, clrBar);
    dc.FillSolidRect(rest, clrBack);
    dc.Draw3dRect(client, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));

    if (m_bShowText && !bVertical) {
        CString text = m_strText.IsEmpty() ? KorProgressGeometry::PercentText(m_nPos, m_nLower, m_nUpper) : m_strText;
        dc.SetBkMode(TRANSPARENT);
        // The same text is drawn twice in the same place, once clipped to the bar and once to the
        // rest, so a letter can change colour where the bar ends. Without a text colour of its
        // own, each half takes the other half's fill colour.
        const struct
        {
            CRect clip;
            COLORREF colour;
        } parts[2] = {{bar, m_clrText == KOR_COLOR_SYSTEM ? clrBack : m_clrText},
                      {rest, m_clrText == KOR_COLOR_SYSTEM ? clrBar : m_clrText}};
        for (const auto& part : parts) {
            int saved = dc.SaveDC();
            dc.IntersectClipRect(part.clip);
            dc.SetTextColor(part.colour);
            CRect rect = client;
            dc.DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // Lifts the clip again; otherwise the second part would be intersected with the first
            // and nothing of it would show.
            dc.RestoreDC(saved);
        }
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
}
