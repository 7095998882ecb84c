/*
 * Runs shell command lines through RunNativeTool and checks what comes back: the exit code as the
 * result and both output streams together in one string, with paths passed through
 * NativePathArgument so that a tool reaches the same files as the test.
 */
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::NativePathArgument;
using testsupport::RunNativeTool;

TEST(NativeToolTest, GivesBackTheOutputAndTheExitCode)
{
    std::string output;
    EXPECT_EQ(3, RunNativeTool("printf '%s|' one \"two words\" 'back\\slash'; echo oops >&2; exit 3", output));
    EXPECT_EQ("one|two words|back\\slash|oops\n", output);
    EXPECT_EQ(127, RunNativeTool("no-such-tool-here", output));
}

TEST(NativeToolTest, PathArgumentsReachTheToolAsTheFilesOfTheTest)
{
    testsupport::TempFolder folder;
    // The space and the apostrophe would split or unbalance the command line if the path went in
    // unquoted.
    const CString input = folder / "it's a file.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(input, "text"));
    const CString copy = folder / "copy.txt";

    std::string output;
    ASSERT_EQ(0, RunNativeTool("cat " + NativePathArgument(input) + "; cp " + NativePathArgument(input) + " " +
                                   NativePathArgument(copy),
                               output));
    EXPECT_EQ("text", output);
    EXPECT_EQ("text", testsupport::ReadFileBytes(copy));
}
