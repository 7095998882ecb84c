/*
 * Checks the duration text against the user's own separator: 37230000000 units of 100 ns are 3723
 * seconds, or 01, 02 and 03, and an unknown duration gives no text.
 */
#include <ConvertInfo.h>
#include <KorTimeText.h>

#include <gtest/gtest.h>

TEST(FormatReferenceTime, IsTheDurationTextOfTheUsersLocale)
{
    const CString separator = KorGetUserTimeTextLocale().timeSeparator;
    EXPECT_EQ("01" + separator + "02" + separator + "03", FormatReferenceTime(37230000000LL, 3));
    EXPECT_TRUE(FormatReferenceTime(ConvertUnknownDuration, 3).IsEmpty());
}
