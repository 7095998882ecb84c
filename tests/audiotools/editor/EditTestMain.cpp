// The editor's tests run on an OLE thread (the page hosts an ActiveX control).
#include "EditTestApp.h"

#include <gtest/gtest.h>
#include <ole2.h>

EditTestApp theApp;

namespace {

class OleApartment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

testing::Environment* const oleApartment = testing::AddGlobalTestEnvironment(new OleApartment);

}  // namespace
