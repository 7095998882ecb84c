// The conversion page's small decisions: the drop filter, the Del button,
// the preview's markers and the split-size chooser.
#include "ConversionResource.h"
#include "ConvertPageRules.h"

#include <KorAppHelpers.h>

#include <gtest/gtest.h>

TEST(ConvertPageRules, OnlyWholeExtensionsOfTheSupportedListAreTakenInAnyCase)
{
    const CString formats = LoadModuleString(IDS_CONVERT_SUPPORTED_FORMATS);
    // With an empty list the unsupported cases could pass without testing anything.
    ASSERT_FALSE(formats.IsEmpty());
    const struct
    {
        LPCSTR path;
        bool supported;
    } cases[] = {
        {"C:\\Videos\\clip.avi", true},
        {"C:\\Videos\\CLIP.AVI", true},
        {"recording.dvr-ms", true},
        {"song.m4a", true},
        {"show.3gpp2", true},
        {"clip.mp", false},       // a part of ".mp3" and ".mp4"
        {"clip.pg", false},       // a part of ".mpg"
        {"clip.avi.bak", false},  // only the last extension counts
        {"clip.", false},
        {"clip", false},
        {"C:\\old.avi\\clip", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.supported, IsSupportedMediaFileOf(c.path, formats)) << c.path;
}

// One kind other than a file anywhere in the selection turns the button off, and so does an empty
// selection.
TEST(ConvertPageRules, DeleteIsOfferedOnlyForASelectionOfFiles)
{
    const long noEntry = -1;
    const struct
    {
        std::vector<long> kinds;
        bool enabled;
    } cases[] = {
        {{}, false},
        {{ConvertKindFile}, true},
        {{ConvertKindFile, ConvertKindFile}, true},
        {{ConvertKindDvd}, false},
        {{ConvertKindPrograms}, false},
        {{ConvertKindFile, ConvertKindDvd}, false},
        {{ConvertKindFile, noEntry}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].enabled, IsDeleteEnabled(cases[i].kinds)) << "case " << i;
}

TEST(ConvertPageRules, MarkersMoveTheStartTheEndOrBoth)
{
    // The marker is set at 40 in a range of 10 to 90. Code 3 moves the start, 4 the end and 5
    // both, which leaves an empty range at 40. Codes 0, 2 and 6 return false and must leave both
    // times untouched.
    const struct
    {
        int code;
        bool marker;
        LONGLONG start;
        LONGLONG end;
    } cases[] = {
        {0, false, 10, 90}, {2, false, 10, 90}, {3, true, 40, 90},
        {4, true, 10, 40},  {5, true, 40, 40},  {6, false, 10, 90},
    };
    for (const auto& c : cases) {
        LONGLONG start = 10;
        LONGLONG end = 90;
        EXPECT_EQ(c.marker, ApplyPreviewMarker(c.code, 40, start, end)) << c.code;
        EXPECT_EQ(c.start, start) << c.code;
        EXPECT_EQ(c.end, end) << c.code;
    }
}

TEST(ConvertPageRules, SplitSizesDoubleFromSixteenMegabytesBelowTheFitToSize)
{
    const auto values = [](DWORD fitTo) {
        std::vector<DWORD> sizes;
        for (const SplitSizeEntry& entry : SplitSizeEntries(fitTo))
            sizes.push_back(entry.sizeMB);
        return sizes;
    };
    // The leading 0 is the "Unlimited" entry. Doubling stops before it reaches the fit-to size:
    // 700 ends at 512, and 32 leaves out 32 itself. A fit-to size of 0 sets no such bound, and the
    // list runs up to 1024.
    EXPECT_EQ((std::vector<DWORD>{0, 16, 32, 64, 128, 256, 512, 1024}), values(0));
    EXPECT_EQ((std::vector<DWORD>{0, 16, 32, 64, 128, 256, 512}), values(700));
    EXPECT_EQ((std::vector<DWORD>{0, 16}), values(32));
    EXPECT_EQ((std::vector<DWORD>{0}), values(16));
    const std::vector<SplitSizeEntry> entries = SplitSizeEntries(100);
    EXPECT_EQ(CString("Unlimited"), entries[0].text);
    EXPECT_EQ(CString("64 MB"), entries.back().text);

    const std::vector<DWORD> shown = {0, 16, 32, 64};
    // The result is an index into the list, not a size: 32 stands at index 2. A size that is not
    // in the list gives index 0, which is "Unlimited".
    EXPECT_EQ(2, ReselectSplitSize(shown, 32));
    EXPECT_EQ(3, ReselectSplitSize(shown, 64));
    EXPECT_EQ(0, ReselectSplitSize(shown, 128));  // no longer offered
    EXPECT_EQ(0, ReselectSplitSize(shown, 0));
}
