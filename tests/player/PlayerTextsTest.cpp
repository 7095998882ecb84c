// The player's time text and the captions of disc sources.
#include "DSGPlayerTexts.h"

#include <KorTime.h>

#include <gtest/gtest.h>

// Times are in units of 100 ns: 15000000 is 1.5 s, 36610000000 is 3661 s or 01:01:01, and
// 1250400000 is 125.04 s or 00:02:05.040.
TEST(PlayerTexts, TheTimeShowsPositionAndDurationToTheMillisecond)
{
    KorTimeTextLocale locale;
    locale.timeSeparator = ":";
    locale.decimalSeparator = ',';
    EXPECT_EQ(CString("00:00:01,500 / 01:01:01,000"), DSGTimeText(15000000, 36610000000LL, locale));
    EXPECT_EQ(CString("00:00:00,000 / 00:00:00,000"), DSGTimeText(0, 0, locale));
    locale.timeSeparator = ".";
    locale.decimalSeparator = '.';
    EXPECT_EQ(CString("00.02.05.040 / 00.10.00.000"), DSGTimeText(1250400000, 6000000000LL, locale));
}

TEST(PlayerTexts, ADiscCaptionNamesTitleAndChapterOrTrackCountingFromOne)
{
    struct Case
    {
        int title;
        int chapter;
        bool audioCd;
        const char* caption;
    };
    const Case cases[] = {
        {0, -1, false, "Title: 1"},     {2, 3, false, "Title: 3 Chapter: 4"},
        {4, 0xFFFF, false, "Title: 5"}, {0, 4, true, "Track: 5"},
        {0, -1, true, "Audio CD"},
    };
    for (const Case& c : cases) {
        // The title goes into the high word and the chapter into the low word, both counted from
        // zero: title 2 with chapter 3 packs to 0x00020003. The mask keeps a chapter of -1 from
        // overwriting the title; it becomes 0xFFFF, which stands for no chapter.
        const LONG packed = static_cast<LONG>((static_cast<ULONG>(c.title) << 16) | (c.chapter & 0xFFFF));
        EXPECT_EQ(CString(c.caption), DSGDiscCaption(packed, c.audioCd)) << c.caption;
    }
}
