// Every test of the property sets runs on a thread with COM, as the XML layer
// needs, and with the framework's and the batch encoder's classes registered.
#include "PSRegisterBatchEncoderClasses.h"

#include <gtest/gtest.h>
#include <objbase.h>

namespace {

class ComApartment : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        PSRegisterBatchEncoderClasses();
    }
    void TearDown() override { CoUninitialize(); }
};

testing::Environment* const comApartment = testing::AddGlobalTestEnvironment(new ComApartment);

}  // namespace
