// The log list's description column width.
#include "KorLogListColumns.h"

#include <gtest/gtest.h>

namespace {

// Checks the width left for a column after the scroll bar and the fixed columns are taken off.
TEST(LogListColumns, TheDescriptionTakesWhatIsLeftAndANarrowListKeepsAHundredPixels)
{
    const struct
    {
        int clientWidth;
        int scrollBarWidth;
        int fixedWidth;
        // 400 - 17 - 150 gives 233 and 168 gives 1, which stands; 167 leaves 0, so 100 is used.
        int expected;
    } cases[] = {
        {400, 17, 150, 233}, {168, 17, 150, 1}, {167, 17, 150, 100}, {150, 17, 150, 100}, {0, 17, 150, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, KorLogDescriptionWidth(c.clientWidth, c.scrollBarWidth, c.fixedWidth))
            << c.clientWidth << " - " << c.scrollBarWidth << " - " << c.fixedWidth;
}

}  // namespace
