// Every test of the batch encoder runs on a thread with COM, as the property
// set XML needs, and with the batch encoder's classes registered.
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
