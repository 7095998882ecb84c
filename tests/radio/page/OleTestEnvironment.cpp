// The test program's main thread is an OLE apartment, as the program's is
// after its start-up: the browser view needs one. Without it the first
// component that starts the multithreaded apartment (the sound devices)
// makes the main thread an implicit member of it, and the browser then
// waits forever on a proxy.
#include <gtest/gtest.h>
#include <ole2.h>

namespace {

class OleTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

testing::Environment* const g_oleEnvironment = testing::AddGlobalTestEnvironment(new OleTestEnvironment);

}  // namespace
