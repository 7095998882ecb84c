// The strip chart's arithmetic: the pixel row of a value and the shifts
// that spread a plot width over the points of a sweep.
#pragma once

// Pixels per unit for a plot height over a value span; 0 for an empty span
// (every value then lies on the bottom row).
double KorChartFactor(int nPlotHeight, double dSpan);
// A value divided by the divisor; 0 for a zero divisor.
double KorChartScaledValue(double dValue, int nDivisor);
// bottom - (value - lower) x factor, truncated and kept within one row beyond
// the plot's top and bottom (the chart erases what lies beyond); a value that
// is not a number lies on the bottom row.
int KorChartRow(double dValue, double dLower, double dFactor, int nTop, int nBottom);

// The shift of each appended point when a number of points is to fill the
// plot width: each sweep of that many points moves the picture by exactly
// the width, the division's remainder carried from step to step.
class KorChartShiftDistribution
{
public:
    // The shift of the next point; 0 without points or width. A new width starts a new sweep.
    int Next(int nPointsPerWidth, int nPlotWidth);
    void Restart() { m_nPointsLeft = 0; }

private:
    int m_nPointsLeft = 0;
    int m_nWidthLeft = 0;
    int m_nSweepWidth = 0;
};
