/*
 * Turns short rule texts into flag bits and factors, then applies them to rectangles and column
 * widths. ParseGeometry fills a CtlConstraint, which ApplyConstraint and ApplyColumnShares read
 * without changing it. Both work from the design size and not from the last layout, so repeated
 * resizing does not add up rounding errors. ComputeMinMaxInfo stands apart from the rules and
 * works from the style and metrics it is given.
 */
#include "KORResizeableGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace KORResizeableWnd {

CtlConstraint::CtlConstraint(LPCSTR lpszRule, std::vector<double> shares) : columnShares(std::move(shares))
{
    ParseGeometry(lpszRule);
}

namespace {

// The factor after the letters: 1 when the token ends or goes on otherwise,
// else the number after "[".
double ReadFactor(const char* p)
{
    // atof stops at the closing bracket, so "[0.5]" gives 0.5; text that is not a number gives 0,
    // which cancels the movement.
    return *p == '[' ? atof(p + 1) : 1.0;
}

}  // namespace

BOOL CtlConstraint::ParseGeometry(LPCSTR lpszText)
{
    char buffer[256] = {};
    // The tokens are cut in place, hence the copy. It holds at most 255 characters, and a null
    // rule becomes an empty text that sets no flags.
    lstrcpynA(buffer, lpszText != nullptr ? lpszText : "", sizeof(buffer));
    for (char* token = buffer; token != nullptr;) {
        char* next = strchr(token, '+');
        if (next != nullptr)
            *next++ = '\0';
        const char* p = token;
        token = next;
        if (*p == 'M') {
            flags |= KOR_GEO_M;
            ++p;
        }
        switch (*p) {
        case 'C':
            if (p[1] == 'X') {
                flags |= KOR_GEO_CX;
                cx = ReadFactor(p + 2);
            } else if (p[1] == 'Y') {
                flags |= KOR_GEO_CY;
                cy = ReadFactor(p + 2);
            } else {
                return FALSE;
            }
            break;
        case 'X':
            flags |= KOR_GEO_X;
            x = ReadFactor(p + 1);
            break;
        case 'Y':
            flags |= KOR_GEO_Y;
            y = ReadFactor(p + 1);
            break;
        case 'x':
            flags |= KOR_GEO_CENTRE_X;
            break;
        case 'y':
            flags |= KOR_GEO_CENTRE_Y;
            break;
        default:
            break;
        }
        // With "MCX" alone, 0x8001 becomes 0x0100; the M bit is cleared before the next token.
        if (flags & KOR_GEO_M) {
            // An M token scales: its moving and growing bits become scaling bits.
            flags = static_cast<WORD>((flags & ~(0x000F | KOR_GEO_M)) | ((flags & 0x000F) << 8));
        }
    }
    // Settles conflicts per axis: scaling beats centring, and centring beats moving and growing.
    // "CX+x" ends as 0x0010, so the control keeps its width and its columns get no share.
    if (flags & (KOR_GEO_SCALE_CX | KOR_GEO_SCALE_X))
        flags &= ~KOR_GEO_CENTRE_X;
    if (flags & (KOR_GEO_SCALE_CY | KOR_GEO_SCALE_Y))
        flags &= ~KOR_GEO_CENTRE_Y;
    if (flags & KOR_GEO_CENTRE_X)
        flags &= ~(KOR_GEO_CX | KOR_GEO_X);
    if (flags & KOR_GEO_CENTRE_Y)
        flags &= ~(KOR_GEO_CY | KOR_GEO_Y);
    return TRUE;
}

CRect ApplyConstraint(const CtlConstraint& c, const CRect& design, int newWidth, int newHeight, int designWidth,
                      int designHeight)
{
    const int dW = newWidth - designWidth;
    const int dH = newHeight - designHeight;
    int x = design.left, y = design.top, w = design.Width(), h = design.Height();
    // Scaling replaces the design value, so it comes before the steps that add to it. Left 100 in
    // a design width of 400 becomes 125 at 500.
    if ((c.flags & KOR_GEO_SCALE_X) && designWidth != 0)
        x = design.left * newWidth / designWidth;
    if ((c.flags & KOR_GEO_SCALE_CX) && designWidth != 0)
        w = design.Width() * newWidth / designWidth;
    if ((c.flags & KOR_GEO_SCALE_Y) && designHeight != 0)
        y = design.top * newHeight / designHeight;
    if ((c.flags & KOR_GEO_SCALE_CY) && designHeight != 0)
        h = design.Height() * newHeight / designHeight;
    if (c.flags & KOR_GEO_CENTRE_X)
        x += dW / 2;
    if (c.flags & KOR_GEO_CENTRE_Y)
        y += dH / 2;
    if (c.flags & KOR_GEO_CX)
        w += static_cast<int>(dW * c.cx);
    if (c.flags & KOR_GEO_CY)
        h += static_cast<int>(dH * c.cy);
    if (c.flags & KOR_GEO_X)
        x += static_cast<int>(dW * c.x);
    if (c.flags & KOR_GEO_Y)
        y += static_cast<int>(dH * c.y);
    // Holds the control at its design place and size when the client shrinks: left 100 with factor
    // 1 and a width growth of -30 gives 70, which is raised to 100. The explicit int is needed
    // because left and top are LONG.
    x = std::max<int>(x, design.left);
    y = std::max<int>(y, design.top);
    w = std::max(w, design.Width());
    h = std::max(h, design.Height());
    return CRect(x, y, x + w, y + h);
}

std::vector<int> ApplyColumnShares(const CtlConstraint& c, const std::vector<int>& designWidths, int currentColumnCount,
                                   int widthGrowth)
{
    std::vector<int> widths;
    if (c.columnShares.empty() || !(c.flags & KOR_GEO_CX) ||
        currentColumnCount != static_cast<int>(c.columnShares.size()) || designWidths.size() != c.columnShares.size())
        return widths;
    // The control never gets narrower than designed, so neither do its columns.
    const double growth = std::max(0, widthGrowth) * c.cx;
    for (size_t i = 0; i < designWidths.size(); ++i) {
        double share = c.columnShares[i];
        // -1 marks a column to leave alone. Widths 100 and 200 with shares 0.25 and 0.75, a growth
        // of 80 and a CX factor of 1 become 120 and 260.
        widths.push_back(share > 0 && share <= 1 ? designWidths[i] + static_cast<int>(share * growth) : -1);
    }
    return widths;
}

void ComputeMinMaxInfo(const MinMaxInput& in, MINMAXINFO& info)
{
    int frameWidth = 0, frameHeight = 0;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a plain border
    // must not add a caption height.
    if ((in.style & WS_CAPTION) == WS_CAPTION)
        frameHeight += in.cyCaption;
    if (in.style & WS_THICKFRAME) {
        frameWidth += 2 * in.cxFrame;
        frameHeight += 2 * in.cyFrame;
    }
    if (in.designClient.Width() > 0)
        info.ptMinTrackSize.x = in.designClient.Width() + frameWidth;
    if (in.designClient.Height() > 0)
        info.ptMinTrackSize.y = in.designClient.Height() + frameHeight;
    if (in.bWorkArea) {
        info.ptMaxPosition.x = in.workArea.left;
        info.ptMaxPosition.y = in.workArea.top;
        // The size is an extent, not a corner: a work area from top 40 to bottom 1080 gives a
        // height of 1040.
        info.ptMaxSize.x = in.workArea.right - in.workArea.left;
        info.ptMaxSize.y = in.workArea.bottom - in.workArea.top;
    } else {
        info.ptMaxPosition.x = 0;
        info.ptMaxPosition.y = 0;
        info.ptMaxSize.x = in.cxMaximized;
        info.ptMaxSize.y = in.cyMaximized;
    }
    if (in.lockFlags & 1)
        info.ptMaxTrackSize.x = in.designClient.Width();
    if (in.lockFlags & 2)
        info.ptMaxTrackSize.y = in.designClient.Height();
    info.ptMinTrackSize.x *= in.dpiX / 96;
    info.ptMinTrackSize.y *= in.dpiY / 96;
}

}  // namespace KORResizeableWnd
