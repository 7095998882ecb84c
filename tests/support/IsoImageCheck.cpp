/*
 * Builds a small source tree with known contents and leaves the extraction and comparison of the
 * image to xorriso and diff, whose exit codes decide the test.
 */
#include "IsoImageCheck.h"

#include "NativeTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

std::string PatternBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed + i / 4096) & 0xFF);
    return bytes;
}

CString MakeCompilationFolder(const CString& parent)
{
    const CString source = parent + "\\compilation";
    CreateDirectoryA(source, nullptr);
    CreateDirectoryA(source + "\\Photos 2024", nullptr);
    CreateDirectoryA(source + "\\Photos 2024\\Summer", nullptr);
    EXPECT_TRUE(WriteFileBytes(source + "\\big.bin", PatternBytes(300 * 1024 + 7, 1)));
    EXPECT_TRUE(WriteFileBytes(source + "\\A long file name beyond eight dot three.txt", "long\n"));
    EXPECT_TRUE(WriteFileBytes(source + "\\Photos 2024\\Summer\\beach.txt", PatternBytes(5000, 2)));
    return source;
}

// ASSERT_EQ leaves only this function, so the caller runs on after a failed extraction.
void ExtractIsoImage(const CString& image, const CString& folder)
{
    std::string output;
    ASSERT_EQ(0, RunNativeTool("LANG=C.UTF-8 xorriso -local_charset UTF-8 -abort_on NEVER -rockridge off -joliet on "
                               "-indev " +
                                   NativePathArgument(image) + " -osirrox on -extract / " + NativePathArgument(folder),
                               output))
        << output;
}

void ExpectSameTree(const CString& source, const CString& copy)
{
    std::string output;
    EXPECT_EQ(
        0, RunNativeTool("LANG=C.UTF-8 diff -r " + NativePathArgument(source) + " " + NativePathArgument(copy), output))
        << output;
}

}  // namespace testsupport
