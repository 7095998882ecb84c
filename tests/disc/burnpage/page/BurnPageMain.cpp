// The page's tests run on an OLE thread (its list is a drop target).
#include <gtest/gtest.h>
#include <ole2.h>

namespace {

class OleApartment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

testing::Environment* const oleApartment = testing::AddGlobalTestEnvironment(new OleApartment);

}  // namespace
