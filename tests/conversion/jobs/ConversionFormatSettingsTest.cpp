// The run's settings made from the device profile by the page's choices.
#include "ConversionJobBuilder.h"

#include "BEAVCSettings.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BEProfilesManager.h"

#include <gtest/gtest.h>

namespace {

// The built-in device profiles and their profile 9, as the store holds them.
class DeviceProfile : public testing::Test
{
protected:
    // Members are initialised in the order they are declared, so filled must stay ahead of
    // profiles, which is given its address, and profiles ahead of profile, which is looked up in
    // it.
    DeviceProfile() : profiles(&filled, 1, 3), profile(profiles.FindDeviceProfile(9)) {}

    CDSLibBECmFileFormatSettings& Format() { return profile->m_CmFile; }

    // Finds the first item by class name and casts it to the settings type. The walk ends at the
    // null that GetItem gives past the last item; the result is null if no item has the name or
    // the cast fails, so callers check it before use.
    template <class Settings>
    Settings* Item(CBECmEncoderList& list, LPCSTR className)
    {
        for (long i = 0; CPSDOM* item = list.GetItem(i); ++i)
            if (item->GetClassName() == className)
                return dynamic_cast<Settings*>(item);
        return nullptr;
    }

    std::string ChosenClass(CBECmEncoderList& list) { return list.GetItem(list.GetChoice())->GetClassName(); }

    HRESULT filled = E_FAIL;
    CDSLibBEProfilesManager profiles;
    CDSLibBEProfile* profile;
};

}  // namespace

TEST_F(DeviceProfile, NoProfileGivesNoSettings)
{
    EXPECT_EQ(nullptr, BuildFormatSettings(nullptr, ConversionChoices()));
}

TEST_F(DeviceProfile, QualityAndCodecSetPassesFrameRateAndBitRates)
{
    struct Case
    {
        int quality;
        int codec;
        bool twoPass;
        double frameRate;
        int videoBitrate;
        long audioBitrate;
        long mpeg4Quality;  // Highest 0, Medium 2, Low 3; as the profile had it for H.264
    };
    // Codec 1 is H.264. Its rows carry -1 because the MPEG-4 quality must then stay as the profile
    // had it.
    const Case cases[] = {
        {0, 0, true, 30, 12000, 192, 0},  {2, 0, false, 25, 8000, 128, 2},  {3, 0, false, 24, 6000, 128, 3},
        {0, 1, true, 30, 12000, 192, -1}, {3, 1, false, 24, 6000, 128, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << test.quality << ", codec " << test.codec);
        HRESULT hr = E_FAIL;
        // BuildFormatSettings changes the profile it is given, so each case loads its own store;
        // with a shared one, a value left by the case before could pass for a fresh result.
        CDSLibBEProfilesManager fresh(&hr, 1, 3);
        CDSLibBEProfile* own = fresh.FindDeviceProfile(9);
        ASSERT_NE(nullptr, own);
        CDSLibBECmVideoSettingQVM2* before = Item<CDSLibBECmVideoSettingQVM2>(own->m_CmFile.m_CmVideo,
                                                                              "CDSLibBECmVideoSettingQVM2");
        ASSERT_NE(nullptr, before);
        BOOL usedDefault = FALSE;
        // Read before the build, since afterwards the profile's own value could no longer be told
        // from a written one.
        const long profileQuality = before->quality.GetSelectedValue(&usedDefault);

        ConversionChoices choices;
        choices.quality = test.quality;
        choices.videoCodec = test.codec;
        // The same pointer comes back: the settings are the profile itself, changed in place.
        ASSERT_EQ(own, BuildFormatSettings(own, choices));
        CDSLibBECmFileFormatSettings& format = own->m_CmFile;

        EXPECT_EQ(test.twoPass, format.bTwoPassEncoding.GetValue());
        EXPECT_EQ(test.frameRate, format.dFrameRate.GetValue());
        EXPECT_TRUE(format.bChangeFrameRate.GetValue());
        EXPECT_EQ(0, format.llSplittingSize.GetValue());
        EXPECT_EQ(test.codec == 1 ? "QVM2x2PropertyAVCProfile" : "CDSLibBECmVideoSettingQVM2",
                  ChosenClass(format.m_CmVideo));
        auto* mpeg4 = Item<CDSLibBECmVideoSettingQVM2>(format.m_CmVideo, "CDSLibBECmVideoSettingQVM2");
        // The MPEG-4 item gets the bit rate in every case, even when H.264 is the chosen encoder.
        EXPECT_EQ(test.videoBitrate, mpeg4->iBitrate.GetValue());
        // For quality 3 this expects 3 with codec 0, but the value read before the build with
        // codec 1.
        EXPECT_EQ(test.mpeg4Quality < 0 ? profileQuality : test.mpeg4Quality,
                  mpeg4->quality.GetSelectedValue(&usedDefault));
        // A profile without an H.264 item is accepted as long as MPEG-4 is chosen; with codec 1
        // the else branch fails the test.
        if (auto* avc = Item<QVM2x2PropertyAVCProfile>(format.m_CmVideo, "QVM2x2PropertyAVCProfile")) {
            EXPECT_EQ(test.videoBitrate, avc->iBitrate.GetValue());
            EXPECT_EQ(test.videoBitrate, avc->iSecondPassBitrate.GetValue());
        } else {
            EXPECT_EQ(0, test.codec) << "the chosen H.264 encoder has settings";
        }

        EXPECT_EQ("CDSLibBECmAudioSettingsAACEncoder", ChosenClass(format.m_CmAudio));
        auto* aac = Item<CDSLibBECmAudioSettingsAACEncoder>(format.m_CmAudio, "CDSLibBECmAudioSettingsAACEncoder");
        ASSERT_NE(nullptr, aac);
        // The list of rates is cut down to the one value, so nothing else is left to select.
        EXPECT_EQ(std::vector<long>{test.audioBitrate}, aac->vBitrate.vlValues);
        EXPECT_EQ(test.audioBitrate, aac->vBitrate.GetSelectedValue(&usedDefault));
        // Refers to the call just above, so the two lines must stay together: the rate was really
        // selected and is not a fallback.
        EXPECT_EQ(FALSE, usedDefault);
        EXPECT_EQ(std::vector<long>{44100}, aac->vSampletrate.vlValues);
        EXPECT_EQ(0, aac->eStereoMode.GetSelectedValue(&usedDefault)) << "Stereo";
    }
}

TEST_F(DeviceProfile, ScreenSizeAndBordersShapeThePicture)
{
    ASSERT_NE(nullptr, profile);
    ConversionChoices choices;
    // The width sits in the low 16 bits and the height above them, so this is 352 wide and 240
    // high.
    choices.screenSize = (240 << 16) | 352;
    choices.videoCodec = 1;
    // Stretching shows up twice below: as resize mode 2 for the file, and as an aspect ratio that
    // neither encoder keeps.
    choices.stretchBorders = true;
    ASSERT_EQ(profile, BuildFormatSettings(profile, choices));
    BOOL usedDefault = FALSE;
    EXPECT_EQ(2, Format().eResizeMode.GetSelectedValue(&usedDefault));

    auto* avc = Item<QVM2x2PropertyAVCProfile>(Format().m_CmVideo, "QVM2x2PropertyAVCProfile");
    ASSERT_NE(nullptr, avc);
    EXPECT_EQ(352, avc->iResize_width.GetValue());
    EXPECT_EQ(240, avc->iResize_height.GetValue());
    EXPECT_TRUE(avc->bResize.GetValue());
    EXPECT_FALSE(avc->bKeepAspectRatio.GetValue());
    EXPECT_EQ(10, avc->eAVCProfile.lValue);
    EXPECT_EQ(130, avc->eAVCLevel.lValue);
    EXPECT_EQ("H264", avc->sFourCC.GetValue());
    EXPECT_EQ(0, avc->eRateControlMode.lValue) << "one-pass rate control";

    auto* mpeg4 = Item<CDSLibBECmVideoSettingQVM2>(Format().m_CmVideo, "CDSLibBECmVideoSettingQVM2");
    ASSERT_NE(nullptr, mpeg4);
    // The picture size goes to the MPEG-4 item too, although H.264 is chosen.
    EXPECT_EQ(352, mpeg4->iResize_width.GetValue());
    EXPECT_EQ(240, mpeg4->iResize_height.GetValue());
    EXPECT_EQ(0, mpeg4->eResize_method.GetSelectedValue(&usedDefault));
    EXPECT_FALSE(mpeg4->bKeepAspectRatio.GetValue());

    // The second build runs on the profile already changed by the first, so it shows that the mode
    // is written again and does not stay at 2.
    choices.stretchBorders = false;
    BuildFormatSettings(profile, choices);
    EXPECT_EQ(-1, Format().eResizeMode.GetSelectedValue(&usedDefault));
}
