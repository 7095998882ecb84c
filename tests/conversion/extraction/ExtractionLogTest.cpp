/*
 * Checks which file an extraction log writes to and what it does to files already there. Each case
 * fills a fresh folder, compares the chosen name with the one expected, then opens a real log,
 * writes a line and looks at the files again. A log that starts with our first line may be
 * replaced; other files must keep their bytes.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include "ConvertDVD/DvdExtractionLog.h"

#include <string>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// The line break belongs to the mark: a first line that goes on with "book" is not ours.
const std::string kOwn = std::string(CDvdExtractionLog::kFirstLine) + "\r\n";

}  // namespace

TEST(DvdExtractionLog, AUsersLogIsNeverReplaced)
{
    struct Case
    {
        LPCSTR name;
        std::vector<std::pair<LPCSTR, std::string>> files;
        LPCSTR chosen;
        LPCSTR readOnly;  // a file made read-only, or null
    };
    const Case cases[] = {
        {"no log yet", {}, "log.txt"},
        {"a log of ours", {{"log.txt", kOwn + "Error creating file x\r\n"}}, "log.txt"},
        {"the user's log", {{"log.txt", "my notes"}}, "log(2).txt"},
        {"an empty file of the user", {{"log.txt", ""}}, "log(2).txt"},
        {"the first line only begins alike",
         {{"log.txt", std::string(CDvdExtractionLog::kFirstLine) + "book\r\n"}},
         "log(2).txt"},
        {"ours after two of the user's", {{"log.txt", "a"}, {"log(2).txt", "b"}, {"log(3).txt", kOwn}}, "log(3).txt"},
        {"a read-only log of ours", {{"log.txt", kOwn + "kept\r\n"}}, "log(2).txt", "log.txt"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        for (const auto& [name, bytes] : test.files)
            ASSERT_TRUE(WriteFileBytes(folder / name, bytes));
        if (test.readOnly) {
            ASSERT_TRUE(SetFileAttributesA(folder / test.readOnly, FILE_ATTRIBUTE_READONLY));
        }
        // Asked before Open, which creates the file and so changes what the folder holds.
        EXPECT_STREQ(folder / test.chosen, CDvdExtractionLog::ChooseFile(folder.Path() + "\\"));

        CDvdExtractionLog log;
        ASSERT_TRUE(log.Open(folder.Path()));
        log.WriteLine("one");
        EXPECT_STREQ(folder / test.chosen, log.GetPath());
        // Read while the log is still open, so the line must have reached the file without a
        // Close.
        EXPECT_EQ(kOwn + "one\r\n", ReadFileBytes(log.GetPath())) << "written at once, an old log replaced";
        log.Close();
        for (const auto& [name, bytes] : test.files) {
            if (folder / name != folder / test.chosen) {
                EXPECT_EQ(bytes, ReadFileBytes(folder / name)) << name;
            }
        }
        // Windows does not delete a read-only file, so the attribute goes before the folder does.
        if (test.readOnly)
            SetFileAttributesA(folder / test.readOnly, FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(DvdExtractionLog, AFolderThatCannotHoldTheLog)
{
    TempFolder folder;
    CDvdExtractionLog log;
    // Open does not create a missing folder; it fails and leaves the path empty.
    EXPECT_FALSE(log.Open(folder / "missing"));
    EXPECT_STREQ("", log.GetPath());
    log.WriteLine("lost");  // nothing happens
}
