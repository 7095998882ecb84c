// The strip chart's arithmetic: rows of values, scaling and the shifts of a sweep.
#include "KorChartGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Checks the chart's arithmetic without drawing anything: the conversion of a value to a pixel
// row, the division by a scaling divisor, and the splitting of the plot width into whole-pixel
// shifts. The first two are plain functions tested from tables. The shifts come from an object
// that remembers its place in the sweep between calls, so those tests depend on the order and
// number of the calls to Next.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RowCase
{
    double value;
    double lower;
    double upper;
    int expected;
};

TEST(ChartGeometry, ValuesLandOnTheirRowsAndOutsideTheRangeStopOneRowBeyondThePlot)
{
    // A plot 200 pixels high from row 10 to row 210.
    const int top = 10;
    // Rows grow downwards, so the upper bound belongs to the top row. With a range of 100 each
    // unit is 2 pixels: 150 would land on row 210 - 300 = -90 and is held at 9, one above the
    // plot.
    const int bottom = 210;
    const RowCase cases[] = {
        {50, 0, 100, bottom - 100},
        {0, 0, 100, bottom},
        {100, 0, 100, top},
        {25.9, 0, 100, 158},  // 210 - 51.8, truncated
        {150, 0, 100, top - 1},
        {-50, 0, 100, bottom + 1},
        {1e300, 0, 100, top - 1},
        {-1e300, 0, 100, bottom + 1},
        {kInf, 0, 100, top - 1},
        {-kInf, 0, 100, bottom + 1},
        {kNaN, 0, 100, bottom},
        {0, -10, 10, bottom - 100},
        // Equal bounds: every value on the bottom row, a flat line.
        {7, 5, 5, bottom},
        {3, 5, 5, bottom},
        {5, 5, 5, bottom},
    };
    for (const RowCase& c : cases) {
        // Equal bounds give a range of 0, for which a plain division would be infinite; the factor
        // has to stay finite even then.
        const double factor = KorChartFactor(bottom - top, c.upper - c.lower);
        EXPECT_TRUE(std::isfinite(factor)) << c.value;
        EXPECT_EQ(c.expected, KorChartRow(c.value, c.lower, factor, top, bottom))
            << c.value << " in " << c.lower << ".." << c.upper;
    }
}

TEST(ChartGeometry, ScalingDividesByTheDivisorAndAZeroDivisorGivesZero)
{
    const struct
    {
        double value;
        int divisor;
        double expected;
    } cases[] = {{10, 4, 2.5}, {-9, 3, -3}, {10, 1, 10}, {10, 0, 0}, {-10, 0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, KorChartScaledValue(c.value, c.divisor)) << c.value << " / " << c.divisor;
}

// Takes the distribution by reference, so a later call continues the sweep where the previous one
// stopped.
std::vector<int> Shifts(KorChartShiftDistribution& distribution, int pointsPerWidth, int width, int count)
{
    std::vector<int> shifts;
    for (int i = 0; i < count; ++i)
        shifts.push_back(distribution.Next(pointsPerWidth, width));
    return shifts;
}

int Sum(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

TEST(ChartGeometry, EachSweepOfPointsMovesThePictureByExactlyThePlotWidth)
{
    const struct
    {
        // The widths include ones that don't divide evenly: 333 pixels over 7 points need three
        // shifts of 47 and four of 48. With 200 points on 100 pixels, each shift is 0 or 1.
        int pointsPerWidth;
        int width;
    } cases[] = {{10, 100}, {10, 105}, {3, 100}, {7, 333}, {1, 100}, {200, 100}, {100, 100}};
    for (const auto& c : cases) {
        // One object serves all three sweeps of a case, so a rounding remainder carried out of one
        // sweep would show in the next sum.
        KorChartShiftDistribution distribution;
        for (int sweep = 0; sweep < 3; ++sweep) {
            const std::vector<int> shifts = Shifts(distribution, c.pointsPerWidth, c.width, c.pointsPerWidth);
            EXPECT_EQ(c.width, Sum(shifts)) << c.pointsPerWidth << " points on " << c.width << ", sweep " << sweep;
            // Spread evenly: no two shifts of a sweep differ by more than one pixel.
            const auto [low, high] = std::minmax_element(shifts.begin(), shifts.end());
            EXPECT_LE(*high - *low, 1) << c.pointsPerWidth << " points on " << c.width;
        }
    }
}

TEST(ChartGeometry, TenPointsOnAHundredPixelsShiftTenEach)
{
    KorChartShiftDistribution distribution;
    EXPECT_EQ(std::vector<int>(10, 10), Shifts(distribution, 10, 100, 10));
    // A third of 100 is not whole; the missing pixel comes with the last shift, making 33 + 33 +
    // 34 = 100.
    EXPECT_EQ((std::vector<int>{33, 33, 34}), Shifts(distribution, 3, 100, 3));
}

TEST(ChartGeometry, ANewWidthOrARestartBeginsANewSweep)
{
    KorChartShiftDistribution distribution;
    // Leaves a sweep unfinished after two of its three shifts. The change to 90 pixels must drop
    // that progress, giving three equal shifts of 30.
    Shifts(distribution, 3, 100, 2);
    EXPECT_EQ((std::vector<int>{30, 30, 30}), Shifts(distribution, 3, 90, 3));
    Shifts(distribution, 3, 90, 1);
    distribution.Restart();
    EXPECT_EQ(90, Sum(Shifts(distribution, 3, 90, 3)));
}

TEST(ChartGeometry, NoPointsOrNoWidthShiftNothing)
{
    KorChartShiftDistribution distribution;
    // Counts and widths of zero or less are accepted and answered with 0, so the picture never
    // moves backwards.
    EXPECT_EQ(0, distribution.Next(0, 100));
    EXPECT_EQ(0, distribution.Next(-1, 100));
    EXPECT_EQ(0, distribution.Next(10, 0));
    EXPECT_EQ(0, distribution.Next(10, -5));
}

}  // namespace
