#include "IsoImageCheck.h"

#include "NativeTool.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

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
    EXPECT_EQ(0, RunNativeTool("LANG=C.UTF-8 diff -r " + NativePathArgument(source) + " " + NativePathArgument(copy),
                               output))
        << output;
}

}  // namespace testsupport
