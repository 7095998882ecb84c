/*
 * Maps chart values to pixel rows and splits a plot width into whole-pixel shifts, with guards for
 * zero divisors and unusable spans.
 */
#include "KorChartGeometry.h"

#include <algorithm>
#include <cmath>

double KorChartFactor(int nPlotHeight, double dSpan)
{
    return dSpan != 0.0 && std::isfinite(dSpan) ? nPlotHeight / dSpan : 0.0;
}

double KorChartScaledValue(double dValue, int nDivisor)
{
    return nDivisor != 0 ? dValue / nDivisor : 0.0;
}

int KorChartRow(double dValue, double dLower, double dFactor, int nTop, int nBottom)
{
    const double dRow = nBottom - (dValue - dLower) * dFactor;
    // Tested before the clamp, which cannot bound NaN, and the cast, which is undefined for it.
    if (std::isnan(dRow))
        return nBottom;
    return static_cast<int>(std::clamp(dRow, static_cast<double>(nTop - 1), static_cast<double>(nBottom + 1)));
}

int KorChartShiftDistribution::Next(int nPointsPerWidth, int nPlotWidth)
{
    if (nPointsPerWidth <= 0 || nPlotWidth <= 0)
        return 0;
    if (m_nPointsLeft <= 0 || m_nPointsLeft > nPointsPerWidth || nPlotWidth != m_nSweepWidth) {
        m_nPointsLeft = nPointsPerWidth;
        m_nWidthLeft = nPlotWidth;
        m_nSweepWidth = nPlotWidth;
    }
    // The last point takes all that is left: 3 points over 10 pixels shift by 3, 3 and 4.
    const int nShift = m_nPointsLeft == 1 ? m_nWidthLeft : m_nWidthLeft / m_nPointsLeft;
    m_nWidthLeft -= nShift;
    --m_nPointsLeft;
    return nShift;
}
