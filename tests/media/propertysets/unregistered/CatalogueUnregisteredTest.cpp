// The built-in lists when an encoder's settings cannot be made: every class
// but the Windows Media video settings is registered in this process, so
// the profiles that need them cannot be built.
#include "BEProfilesManager.h"
#include "PSClassRegistry.h"
#include "PSRegisterBatchEncoderClasses.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>

namespace {

const char kMissing[] = "CDSLibBECmVideoSettingWMV";

class ComApartment : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        PSRegisterFrameworkClasses();
        for (const PSBatchEncoderClass& entry : kPSBatchEncoderClasses) {
            if (std::strcmp(entry.name, kMissing) != 0)
                entry.makePrototype()->GetReadPropertyMap();
        }
    }
    void TearDown() override { CoUninitialize(); }
};

testing::Environment* const comApartment = testing::AddGlobalTestEnvironment(new ComApartment);

}  // namespace

TEST(BECatalogueWithoutAClass, TheListsReportTheFailureAndKeepTheOtherParts)
{
    ASSERT_EQ(nullptr, PSCreateObject(kMissing));

    // The run of single profiles ends at number 23, the first with Windows
    // Media video; the sets are all built.
    HRESULT hr = S_OK;
    CDSLibBEProfilesManager avi(&hr, 1, 2);
    EXPECT_EQ(E_OUTOFMEMORY, hr);
    EXPECT_EQ(5 + 23, avi.GetCount());
    EXPECT_EQ(1, avi.m_vProfiles.GetChoice());
    EXPECT_NE(nullptr, avi.FindDeviceProfile(22));
    EXPECT_EQ(nullptr, avi.FindDeviceProfile(23));

    // The two Windows Media group profiles are dropped, the others stay.
    CDSLibBEProfilesManager devices(&hr, 1, 3);
    EXPECT_EQ(E_OUTOFMEMORY, hr);
    EXPECT_EQ(5 + 23, devices.GetCount());
    EXPECT_EQ(0, devices.m_vProfiles.GetChoice());
    auto* first = dynamic_cast<CDSLibBEProfile*>(devices.m_vProfiles.GetItem(0));
    auto* second = dynamic_cast<CDSLibBEProfile*>(devices.m_vProfiles.GetItem(1));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("Mobile Phone", first->sName);
    EXPECT_EQ("PoketPC 2002/2003", second->sName);
    EXPECT_EQ("CDSLibBECmVideoSettingQVM2",
              second->m_CmFile.m_CmVideo.GetItem(second->m_CmFile.m_CmVideo.GetChoice())->GetClassName());

    // The 3GPP list needs no Windows Media video.
    CDSLibBEProfilesManager threeGpp(&hr, 2, 1);
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ(3, threeGpp.GetCount());
}
