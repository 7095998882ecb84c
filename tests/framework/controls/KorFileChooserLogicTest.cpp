// The file chooser's rules without its window: the extension filter, the
// label with the filter, the columns' widths, the chosen records and the total.
#include "KorChosenFile.h"
#include "KorFileColumns.h"
#include "KorFileFilter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the chooser's rules as plain functions, from the filter that admits a path to the texts
// shown for it. Most tests run a table of inputs and expected results; those that need to know
// whether a path is a folder, or its size and time, create real entries in a temporary folder. A
// chosen path first becomes a ChosenFile record, and the display texts are then made from that
// record.
struct FilterCase
{
    const char* filter;
    const char* name;
    bool passes;
};

TEST(KorFileFilterAccepts, WholeExtensionsOfThePatternsPass)
{
    // A filter is either a list of patterns separated by semicolons or extensions strung together,
    // as in .wav.mp3. Only the text after the last dot of the file name counts, so g.mp3.txt
    // fails, and a dot in a folder name doesn't help noext. An empty filter, * and *.* let names
    // without an extension pass.
    const FilterCase cases[] = {
        {"", "a.txt", true},
        {"", "noext", true},
        {"*.mp3;*.wav", "a.mp3", true},
        {"*.mp3;*.wav", "b.MP3", true},
        {"*.mp3;*.wav", "c.wav", true},
        {"*.mp3;*.wav", "d.txt", false},
        {"*.mp3;*.wav", "e.mp", false},
        {"*.mp3;*.wav", "f.p3", false},
        {"*.mp3;*.wav", "noext", false},
        {"*.mp3;*.wav", "g.mp3.txt", false},
        {"*.mp3;*.wav", "C:\\music.mp3\\noext", false},
        {"*.mp", "a.mp3", false},
        {"*.MP3", "a.mp3", true},
        {"*.mp3; *.wav ", "c.wav", true},
        {"*.*", "noext", true},
        {"*", "a.txt", true},
        {".wav.mp3.wmv.wma.asf", "a.mp3", true},
        {".wav.mp3.wmv.wma.asf", "b.WAV", true},
        {".wav.mp3.wmv.wma.asf", "c.asf", true},
        {".wav.mp3.wmv.wma.asf", "d.mp", false},
        {".wav.mp3.wmv.wma.asf", "e.wm", false},
        {".wav.mp3.wmv.wma.asf", "noext", false},
        {".dvr-ms.asf.avi", "f.DVR-MS", true},
        {".mpc.mp+.m4a", "g.mp+", true},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(c.passes, KorFileFilterAccepts(c.filter, c.name)) << c.filter << " / " << c.name;
}

TEST(KorPathPassesFilter, AFolderPassesWhateverItsName)
{
    // The entries have to exist, because the name alone doesn't tell a folder from a file without
    // an extension.
    testsupport::TempFolder folder;
    ASSERT_TRUE(CreateDirectoryA(folder / "music", nullptr));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "music.txt", "x"));
    EXPECT_TRUE(KorPathPassesFilter("*.mp3", folder / "music"));
    EXPECT_FALSE(KorPathPassesFilter("*.mp3", folder / "music.txt"));
}

TEST(KorLabelWithFilter, EveryColonOfALabelEndingInOneGetsTheFilter)
{
    // The filter goes in front of the colon in brackets. A label that doesn't end in a colon stays
    // as it is, even with a filter, and an empty filter adds no empty brackets.
    const struct
    {
        const char* label;
        const char* filter;
        const char* text;
    } cases[] = {
        {"Selected Files:", "*.mp3", "Selected Files (*.mp3):"},
        {"Selected Files:", "*.mp3;*.wav", "Selected Files (*.mp3;*.wav):"},
        {"Files: chosen:", "*.wav", "Files (*.wav): chosen (*.wav):"},
        {"Selected Files", "*.mp3", "Selected Files"},
        {"Selected Files:", "", "Selected Files:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), KorLabelWithFilter(c.label, c.filter)) << c.label << " / " << c.filter;
}

TEST(KorShareSpareWidth, TheRoomLeftBesideTheScrollBarGoesEvenlyToTheColumnsNamed)
{
    // The starting widths add up to 158, and 17 for the scroll bar makes 175. A client width of
    // 200 leaves 25 pixels, 12 for each of two columns with the odd one unused, or all 25 for a
    // single column. A narrower client never shrinks a column.
    const struct
    {
        int client;
        std::vector<size_t> growing;
        std::vector<int> widths;
    } cases[] = {
        {200, {1, 2}, {18, 32, 42, 40, 50}},  // 25 pixels spare: 12 each
        {176, {1, 2}, {18, 20, 30, 40, 50}},  // 1 pixel shared by two: none each
        {175, {1, 2}, {18, 20, 30, 40, 50}},  // the scroll bar takes what is left
        {150, {1, 2}, {18, 20, 30, 40, 50}}, {200, {0}, {43, 20, 30, 40, 50}},
    };
    for (const auto& c : cases) {
        // The widths are changed in place, so each case needs a fresh copy.
        std::vector<int> widths = {18, 20, 30, 40, 50};
        KorShareSpareWidth(widths, c.client, 17, c.growing);
        EXPECT_EQ(c.widths, widths) << c.client;
    }
}

TEST(KorMeasureFileColumn, TheSizeAndTimeColumnsFitTheirSamplesTheOthersTheirTitles)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    // The expected extents below are measured in this font, so it has to be selected before them.
    SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
    // FromHandle gives a wrapper that doesn't own the handle, which is why the test deletes the DC
    // itself.
    CDC* pDC = CDC::FromHandle(hDC);
    EXPECT_EQ(CString("Type"), KorFileColumnTitle(KOR_FILECOLUMN_TYPE));
    // These columns are as wide as their title plus 2 pixels.
    EXPECT_EQ(pDC->GetTextExtent("Type").cx + 2, KorMeasureFileColumn(pDC, KOR_FILECOLUMN_TYPE));
    EXPECT_EQ(pDC->GetTextExtent("Path").cx + 2, KorMeasureFileColumn(pDC, KOR_FILECOLUMN_PATH));
    EXPECT_GT(KorMeasureFileColumn(pDC, KOR_FILECOLUMN_MODIFIED), pDC->GetTextExtent("Modified 2000").cx);
    EXPECT_GE(KorMeasureFileColumn(pDC, KOR_FILECOLUMN_SIZE), pDC->GetTextExtent("1,025 KB").cx + 2);
    DeleteDC(hDC);
}

class ChosenRecords : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running on an incomplete tree.
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryA(folder / "sub", nullptr));
        ASSERT_TRUE(CreateDirectoryA(folder / "sub\\deeper", nullptr));
        // Only x.bin and y.bin lie directly in sub, so its size is 1000 + 2000 = 3000; the 5000
        // bytes one level deeper must not appear.
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / "sub\\x.bin", std::string(1000, 'x')));
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / "sub\\y.bin", std::string(2000, 'y')));
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / "sub\\deeper\\z.bin", std::string(5000, 'z')));
    }
    testsupport::TempFolder folder;
};

TEST_F(ChosenRecords, AFolderCountsTheFilesDirectlyInItAFileItsOwnSizeAndTime)
{
    const struct
    {
        const char* path;
        bool bFolder;
        ULONGLONG size;
        const char* name;
        // A folder record shows its own path here and *.* as its name, while a file shows its
        // parent with the closing backslash.
        const char* folder;
        const char* sizeText;
    } cases[] = {
        {"sub", true, 3000, "*.*", "sub", "3 KB"},
        {"sub\\y.bin", false, 2000, "y.bin", "sub\\", "2 KB"},
    };
    for (const auto& c : cases) {
        const ChosenFile file = KorMakeChosenFile(folder / c.path);
        EXPECT_EQ(folder / c.path, file.path);
        EXPECT_EQ(c.bFolder, file.bFolder);
        EXPECT_EQ(c.size, file.size);
        EXPECT_NE(-1, file.nIcon);
        // Both halves of the time are zero for a folder and only for a folder, and that goes with
        // the empty modified text checked below.
        EXPECT_EQ(c.bFolder, (file.lastWrite.dwLowDateTime | file.lastWrite.dwHighDateTime) == 0);
        const ChosenFileTexts texts = KorChosenFileTexts(file);
        EXPECT_EQ(CString(c.name), texts.name);
        EXPECT_EQ(folder / c.folder, texts.folder);
        EXPECT_EQ(CString(c.sizeText), texts.size);
        EXPECT_EQ(c.bFolder ? CString() : KorFormatModifiedTime(file.lastWrite), texts.modified);
        EXPECT_EQ(c.bFolder, texts.modified.IsEmpty()) << c.path;
    }
}

TEST(KorChosenTotalText, TheSumIsShownAsTheShellWritesByteCounts)
{
    EXPECT_EQ(CString("Total: 0 bytes"), KorChosenTotalText(0));
    // 1536 is one and a half times 1024, so the units are binary and carry two decimals.
    EXPECT_EQ(CString("Total: 1.50 KB"), KorChosenTotalText(1536));
    EXPECT_EQ(CString("Total: 2.00 MB"), KorChosenTotalText(2 * 1024 * 1024));
}

}  // namespace
