/*
 * Turns a disc kind, a used size and a width into pixel spans, ticks and label texts, and draws
 * nothing itself. Bar and ticks read the same scale table and go through the same truncating
 * conversion, so a tick and a zone edge of equal size land on the same pixel. No state is kept
 * between calls.
 */
#include "KorMediaLevelScale.h"

#include <algorithm>

namespace {
const UINT IDS_KOR_LEVEL_GB = 30304;
const UINT IDS_KOR_LEVEL_MB = 30305;

bool CountsInGigabytes(int nDiscKind)
{
    return nDiscKind >= 1 && nDiscKind <= 3;
}

// The pixel of a size on the scale, truncated: size x width / scale maximum.
int PixelOf(int nSize, const KorMediaLevelScale& scale, int nWidth)
{
    // The product is taken in 64 bits so that a large used size cannot overflow before the
    // division. On a DVD scale 450 pixels wide, 4370 gives 4370 x 450 / 4500 = 437.
    return static_cast<int>(static_cast<LONGLONG>(nSize) * nWidth / scale.nMaximum);
}
}  // namespace

KorMediaLevelScale KorGetMediaLevelScale(int nDiscKind)
{
    switch (nDiscKind) {
    case 1:
        // Equal safe and warning ends leave the warning zone without width: one megabyte past 4370
        // is already overflow.
        return {4370, 4370, 4500, 100};
    case 2:
        return {7910, 7910, 8150, 200};
    case 3:
        return {23437, 23437, 24100, 600};
    default:
        return {650, 860, 900, 20};
    }
}

KorMediaLevelBar KorLayoutMediaLevelBar(int nDiscKind, int nUsedSize, int nWidth)
{
    const KorMediaLevelScale scale = KorGetMediaLevelScale(nDiscKind);
    const int safeX = PixelOf(scale.nSafeEnd, scale, nWidth);
    const int warningX = PixelOf(scale.nWarningEnd, scale, nWidth);
    KorMediaLevelBar bar{{{0, safeX, 0}, {safeX, warningX, 1}, {warningX, nWidth, 2}}, {}, false};
    if (nUsedSize <= 0)
        return bar;
    // A size past the scale's end fills the bar up to its right edge and no further.
    const int usedX = std::min(PixelOf(nUsedSize, scale, nWidth), nWidth);
    if (nUsedSize <= scale.nSafeEnd) {
        bar.filled = {{0, usedX, 0}};
    } else if (nUsedSize > scale.nWarningEnd) {
        bar.filled = {{0, safeX, 0}, {safeX, warningX, 1}, {warningX, usedX, 2}};
        bar.bOverCapacity = true;
    } else {
        bar.filled = {{0, safeX, 0}, {safeX, usedX, 1}};
    }
    return bar;
}

std::vector<KorMediaLevelTick> KorMediaLevelTicks(int nDiscKind, int nWidth)
{
    const KorMediaLevelScale scale = KorGetMediaLevelScale(nDiscKind);
    // Truncation can leave the last tick short of the scale's end: 24100 / 600 gives 40, so that
    // tick stands at 24000.
    const int n = scale.nMaximum / scale.nTickStep;
    std::vector<KorMediaLevelTick> ticks;
    for (int i = 0; i <= n; ++i) {
        const int size = i * scale.nTickStep;
        const KorMediaLevelAlign align = i == 0 ? KorAlignLeft : i == n ? KorAlignRight : KorAlignCentre;
        ticks.push_back({PixelOf(size, scale, nWidth), size, i % 5 == 0, align});
    }
    return ticks;
}

CString KorMediaLevelLabel(int nDiscKind, int nSize)
{
    CString label;
    if (CountsInGigabytes(nDiscKind))
        label.Format(IDS_KOR_LEVEL_GB, nSize / 1000.0);
    else
        label.Format(IDS_KOR_LEVEL_MB, nSize);
    return label;
}

bool KorMediaLevelShowsLabels(int nClientHeight, int nTextHeight)
{
    return nTextHeight + 4 < nClientHeight;
}
