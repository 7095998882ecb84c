// The scan runs on a COM apartment thread, as the page's user-interface thread is.
#include <gtest/gtest.h>
#include <objbase.h>

namespace {

class ComApartment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

testing::Environment* const comApartment = testing::AddGlobalTestEnvironment(new ComApartment);

}  // namespace
