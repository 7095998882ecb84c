// The built-in profile lists, checked against the catalogue's own values.
#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BEProfilesManager.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The constructor reports its result through hr and cannot return it, so the caller gets both: the
// object in manager, which it has to delete, and the code as the return value.
HRESULT Fill(CDSLibBEProfilesManager*& manager, DWORD flag, long kind)
{
    // Starts as a failure, so a constructor that never wrote its result would not pass for a
    // success.
    HRESULT hr = E_UNEXPECTED;
    manager = new CDSLibBEProfilesManager(&hr, flag, kind);
    return hr;
}

// The three lists, built once for all tests of this file.
class BECatalogue : public testing::Test
{
protected:
    // Runs once before the first test of the suite. The results are only stored here and are
    // checked in TheListsHaveTheirItemsAndChoices.
    static void SetUpTestSuite()
    {
        aviResult = Fill(avi, 1, 2);
        deviceResult = Fill(devices, 1, 3);
        threeGppResult = Fill(threeGpp, 2, 1);
    }
    static void TearDownTestSuite()
    {
        delete avi;
        delete devices;
        delete threeGpp;
    }

    // All tests share these lists and may run in any order, so a test must not change them; one
    // that needs to should work on a copy.
    static CDSLibBEProfilesManager* avi;
    static CDSLibBEProfilesManager* devices;
    static CDSLibBEProfilesManager* threeGpp;
    static HRESULT aviResult;
    static HRESULT deviceResult;
    static HRESULT threeGppResult;
};

CDSLibBEProfilesManager* BECatalogue::avi = nullptr;
CDSLibBEProfilesManager* BECatalogue::devices = nullptr;
CDSLibBEProfilesManager* BECatalogue::threeGpp = nullptr;
HRESULT BECatalogue::aviResult = E_UNEXPECTED;
HRESULT BECatalogue::deviceResult = E_UNEXPECTED;
HRESULT BECatalogue::threeGppResult = E_UNEXPECTED;

// Null when the item at this index is a set of three levels and not a single profile. The cast
// therefore doubles as the type check in the tests.
CDSLibBEProfile* ProfileAt(CDSLibBEProfilesManager* manager, long index)
{
    return dynamic_cast<CDSLibBEProfile*>(manager->m_vProfiles.GetItem(index));
}

// Null for a single profile, which is how AllProfiles tells the two kinds of item apart.
CDSLibBEThreeProfilesSet* SetAt(CDSLibBEProfilesManager* manager, long index)
{
    return dynamic_cast<CDSLibBEThreeProfilesSet*>(manager->m_vProfiles.GetItem(index));
}

// Every profile of a list, the levels of sets included, in list order.
std::vector<CDSLibBEProfile*> AllProfiles(CDSLibBEProfilesManager* manager)
{
    // A set adds three entries, a single profile one. The AVI list with 5 sets and 31 single
    // profiles gives 15 + 31 = 46. The pointers lead into the manager's own items and are valid
    // only as long as it lives.
    std::vector<CDSLibBEProfile*> profiles;
    for (long i = 0; i < manager->GetCount(); ++i) {
        if (CDSLibBEThreeProfilesSet* set = SetAt(manager, i)) {
            profiles.push_back(&set->m_ProfilLow);
            profiles.push_back(&set->m_ProfilMedium);
            profiles.push_back(&set->m_ProfilHigh);
        } else {
            profiles.push_back(ProfileAt(manager, i));
        }
    }
    return profiles;
}

// A multiset, because numbers may repeat: the two PoketPC profiles share one, and all three 3GPP
// profiles have 0. A plain set would hide a missing or an extra repeat.
std::multiset<DWORD> UniqueNumbers(CDSLibBEProfilesManager* manager)
{
    std::multiset<DWORD> numbers;
    for (CDSLibBEProfile* profile : AllProfiles(manager))
        numbers.insert(profile->m_dwUniqueID);
    return numbers;
}

// The single device profiles' numbers 0 to 30.
std::multiset<DWORD> SingleNumbers()
{
    // The profile's number sits in the second lowest byte, the lowest byte is 0xFF, and only 8 and
    // 9 have 0x04 as the top byte. So 0 gives 0xFF0000FF and 9 gives 0x040009FF. The shift binds
    // tighter than the OR.
    std::multiset<DWORD> numbers;
    for (DWORD n = 0; n <= 30; ++n)
        numbers.insert((n == 8 || n == 9 ? 0x04000000 : 0xFF000000) | n << 8 | 0xFF);
    return numbers;
}

// Null when the chosen codec is of another class than Settings, so a non-null result also proves
// which video codec the profile chose.
template <class Settings>
Settings* ChosenVideo(CDSLibBEProfile* profile)
{
    CDSLibBECmVideoSettings& video = profile->m_CmFile.m_CmVideo;
    return dynamic_cast<Settings*>(video.GetItem(video.GetChoice()));
}

// Finds a codec by class name whether or not it is the chosen one. On the audio settings' list, a
// lookup with these arguments makes a missing codec, so asking for one that a profile lacks may
// change the shared list. A non-null result alone does not prove that the catalogue set the codec
// up.
template <class Settings>
Settings* Audio(CDSLibBEProfile* profile, LPCSTR className)
{
    return dynamic_cast<Settings*>(profile->m_CmFile.m_CmAudio.vEncoders.FindItem(className, 0, 0));
}

// Without a chosen codec this is the empty string, so a comparison with a class name fails instead
// of reading through a null pointer.
std::string ChosenAudioClass(CDSLibBEProfile* profile)
{
    CDSLibBECmAudioSettings& audio = profile->m_CmFile.m_CmAudio;
    CPSDOM* chosen = audio.GetItem(audio.GetChoice());
    return chosen ? chosen->GetClassName() : std::string();
}

// The expected numbers come as value, default, minimum, maximum and step. A failure is reported at
// the line in here, so the numbers in the message have to lead back to the calling test.
void ExpectRange(CPSTemplProp<int>& value, int v, int def, int min, int max, int step)
{
    EXPECT_EQ(v, value.value);
    EXPECT_EQ(def, value.defValue);
    EXPECT_EQ(min, value.minValue);
    EXPECT_EQ(max, value.maxValue);
    EXPECT_EQ(step, value.step);
}

// EXPECT_DOUBLE_EQ allows a few units in the last place, so rates such as 14.985 need not match
// bit for bit. The order of the numbers is that of ExpectRange.
void ExpectFps(CDSLibBEProfile* profile, double v, double def, double min, double max, double step)
{
    CPSTemplProp<double>& fps = profile->m_CmFile.dFrameRate;
    EXPECT_DOUBLE_EQ(v, fps.value);
    EXPECT_DOUBLE_EQ(def, fps.defValue);
    EXPECT_DOUBLE_EQ(min, fps.minValue);
    EXPECT_DOUBLE_EQ(max, fps.maxValue);
    EXPECT_DOUBLE_EQ(step, fps.step);
}

}  // namespace

TEST_F(BECatalogue, TheListsHaveTheirItemsAndChoices)
{
    EXPECT_EQ(S_OK, aviResult);
    // 5 sets followed by the 31 single profiles; the two loops below check that the kinds do not
    // mix.
    EXPECT_EQ(36, avi->GetCount());
    EXPECT_EQ(1, avi->m_vProfiles.GetChoice());
    const char* const setNames[] = {"Sony PSP", "Mobile Phone", "Apple iPod", "Home", "HighDefinition"};
    for (long i = 0; i < 5; ++i) {
        ASSERT_NE(nullptr, SetAt(avi, i)) << i;
        EXPECT_EQ(setNames[i], SetAt(avi, i)->sName);
        // Each set has a choice of its own, apart from the choice in the list that holds it.
        EXPECT_EQ(1, SetAt(avi, i)->GetChoice());
    }
    for (long i = 5; i < 36; ++i)
        EXPECT_NE(nullptr, ProfileAt(avi, i)) << i;

    EXPECT_EQ(S_OK, deviceResult);
    // 7 group profiles come first, then the same 31 numbers of single profiles as in the AVI list.
    EXPECT_EQ(38, devices->GetCount());
    EXPECT_EQ(0, devices->m_vProfiles.GetChoice());
    const char* const groupNames[] = {"Mobile Phone", "PoketPC 2002/2003", "PoketPC 2002/2003", "iRiver",
                                      "Sony PSP",     "Nintendo DS",       "Gizmondo"};
    for (long i = 0; i < 7; ++i) {
        ASSERT_NE(nullptr, ProfileAt(devices, i)) << i;
        EXPECT_EQ(groupNames[i], ProfileAt(devices, i)->sName);
    }

    EXPECT_EQ(S_OK, threeGppResult);
    EXPECT_EQ(3, threeGpp->GetCount());
    // -1 is no valid index: the 3GPP list starts without a chosen profile, unlike the other two.
    EXPECT_EQ(-1, threeGpp->m_vProfiles.GetChoice());
    for (CDSLibBEProfilesManager* manager : {avi, devices, threeGpp})
        EXPECT_EQ(3, manager->GetSchemaVersion());
}

TEST_F(BECatalogue, EveryProfileCarriesItsNumber)
{
    std::multiset<DWORD> aviNumbers = SingleNumbers();
    // In a set the third byte holds the group and the lowest byte the level: group 3 at level 2
    // gives 0xFF030002. Together with the single profiles that makes 46 numbers.
    for (DWORD group : {3u, 4u, 5u, 6u, 11u}) {
        for (DWORD level = 0; level < 3; ++level)
            aviNumbers.insert(0xFF000000 | group << 16 | level);
    }
    EXPECT_EQ(aviNumbers, UniqueNumbers(avi));

    std::multiset<DWORD> deviceNumbers = SingleNumbers();
    // A group profile outside a set has 0xFF where a set has its level. 0xFF0700FF is listed twice
    // because two profiles carry it, and the multisets compare equal only if both are there.
    for (DWORD number : {0xFF0500FFu, 0xFF0700FFu, 0xFF0700FFu, 0xFF0A00FFu, 0xFF0600FFu, 0xFF0900FFu, 0xFF0800FFu})
        deviceNumbers.insert(number);
    EXPECT_EQ(deviceNumbers, UniqueNumbers(devices));

    EXPECT_EQ((std::multiset<DWORD>{0, 0, 0}), UniqueNumbers(threeGpp));
}

TEST_F(BECatalogue, DeviceProfilesAreFoundByNumberOnly)
{
    // The same numbers have to be found in both lists, although different items stand in front of
    // the single profiles.
    for (CDSLibBEProfilesManager* manager : {avi, devices}) {
        for (long n = 0; n <= 30; ++n) {
            CDSLibBEProfile* profile = manager->FindDeviceProfile(n);
            ASSERT_NE(nullptr, profile) << n;
            // For 0x040009FF, the shift by 8 leaves 0x00040009 and the mask leaves 9.
            EXPECT_EQ(static_cast<DWORD>(n), (profile->m_dwUniqueID >> 8) & 0xFF);
            // The group byte has to be 0. The first item of the device list, 0xFF0500FF, also has
            // 0 in its number byte, so a search for 0 that ignored the group would stop there.
            EXPECT_EQ(0u, (profile->m_dwUniqueID >> 16) & 0xFF);
        }
        EXPECT_EQ(0x040009FFu, manager->FindDeviceProfile(9)->m_dwUniqueID);
        EXPECT_EQ("Apple iPod", manager->FindDeviceProfile(9)->sName);
        EXPECT_EQ("MP 4", manager->FindDeviceProfile(8)->sName);
        // 30 is the highest number, and 31 gives null rather than some nearby profile.
        EXPECT_EQ(nullptr, manager->FindDeviceProfile(31));
    }
    // Level 0 of the AVI home set has number 0xFF030000: not a device profile.
    EXPECT_EQ(0xFF0000FFu, avi->FindDeviceProfile(0)->m_dwUniqueID);
}

TEST_F(BECatalogue, SingleProfilesKeepTheirTextsAndHeaders)
{
    struct Row
    {
        long number;
        const char* name;
        const char* descr;
        long hrVisible;
    };
    const Row rows[] = {
        {0, "iRiver PMP120/140 (High Quality)", "iRiver PMP120/140 (High Quality)", S_OK},
        {6, "Cliod CP-2210", "Neosol Cliod CP-2210", S_OK},
        {7, "Epson P-2000/4000", "Epson P-2000/4000 with Firmware 2.02 and above", S_OK},
        {21, "HD ready", "HD ready", S_FALSE},
        {23, "WMV HD", "WMV HD", S_FALSE},
        {26, "Microsoft ZUNE", "Microsoft ZUNE", S_FALSE},
        {28, "Mobile Navigaton", "Mobile Navigaton", S_OK},
        {29, "Nintendo Wii", "Wii", S_OK},
    };
    // The rows with S_FALSE are found like the others: a hidden profile stays in the list and
    // keeps its texts.
    for (const Row& row : rows) {
        CDSLibBEProfile* profile = devices->FindDeviceProfile(row.number);
        ASSERT_NE(nullptr, profile) << row.number;
        EXPECT_EQ(row.name, profile->sName) << row.number;
        EXPECT_EQ(row.descr, profile->sDescr) << row.number;
        // All rows share the same two string IDs although their texts differ, so the IDs cannot
        // identify a profile.
        EXPECT_EQ(25700u, profile->dwNameSID);
        EXPECT_EQ(25701u, profile->dwDescrSID);
        EXPECT_EQ(row.hrVisible, profile->hrVisible) << row.number;
        EXPECT_EQ(S_OK, profile->hrChangeable);
    }
}

TEST_F(BECatalogue, SingleProfileSpotChecks)
{
    // 0: QVM2 with ranges, MP3 at bitrate index 14 made the default.
    CDSLibBEProfile* iriver = devices->FindDeviceProfile(0);
    auto* qvm2 = ChosenVideo<CDSLibBECmVideoSettingQVM2>(iriver);
    ASSERT_NE(nullptr, qvm2);
    ExpectRange(qvm2->iResize_width, 640, 640, 80, 720, 4);
    ExpectRange(qvm2->iResize_height, 480, 480, 80, 576, 4);
    // The value lies just under the maximum, 896 of 900, and is also the default.
    ExpectRange(qvm2->iBitrate, 896, 896, 240, 900, 1);
    EXPECT_EQ(1, qvm2->quality.GetSelectedValue(nullptr));
    EXPECT_EQ(0, qvm2->eResize_method.GetSelectedValue(nullptr));
    EXPECT_EQ("Keep aspect ratio", qvm2->bKeepAspectRatio.sName);
    EXPECT_EQ("Width", qvm2->iResize_width.sName);
    EXPECT_EQ(S_OK, qvm2->bUseQuant.hrVisible);
    EXPECT_EQ("CDSLibBECmAudioSettingsLameEncoder", ChosenAudioClass(iriver));
    auto* mp3 = Audio<CDSLibBECmAudioSettingsLameEncoder>(iriver, "CDSLibBECmAudioSettingsLameEncoder");
    ASSERT_NE(nullptr, mp3);
    // An index into the bitrate list, not a bitrate. The default has to move along with the
    // choice, or a reset would select another entry.
    EXPECT_EQ(14, mp3->vBitrate.lUserChoice);
    EXPECT_EQ(14, mp3->vBitrate.lDeafultValue);
    EXPECT_EQ(7, mp3->vSampletrate.lUserChoice);
    EXPECT_EQ(S_OK, mp3->hrVisible);
    ExpectFps(iriver, 15, 15, 10, 30, 0.01);
    EXPECT_FALSE(iriver->m_CmFile.bChangeFrameRate.value);
    EXPECT_TRUE(iriver->m_CmFile.bTwoPassEncoding.value);
    // 1099511627776 is 2 to the power of 40, far beyond 32 bits, which is why the size is a 64-bit
    // value.
    EXPECT_EQ(1099511627776LL, iriver->m_CmFile.llSplittingSize.maxValue);
    EXPECT_EQ(S_OK, iriver->m_CmFile.eContainerFormat.hrVisible);
}

TEST_F(BECatalogue, SingleProfilesWithTheirOwnSettings)
{
    // 4: NINTENDO player, container and audio fixed.
    CDSLibBEProfile* playYan = devices->FindDeviceProfile(4);
    EXPECT_EQ(8, playYan->m_CmFile.eContainerFormat.GetSelectedValue(nullptr));
    // Visible and changeable are separate flags. S_FALSE here locks the container, while the audio
    // settings below are both hidden and locked.
    EXPECT_EQ(S_FALSE, playYan->m_CmFile.eContainerFormat.hrChangeable);
    EXPECT_EQ("asf", playYan->m_CmFile.sFileExt.value);
    EXPECT_EQ(S_FALSE, playYan->m_CmFile.dFrameRate.hrChangeable);
    EXPECT_EQ(S_FALSE, playYan->m_CmFile.m_CmAudio.hrVisible);
    EXPECT_EQ(S_FALSE, playYan->m_CmFile.m_CmAudio.hrChangeable);
    // This fits container 8 above: ShowEncodersForContainer shows only G726 and IMA ADPCM for it.
    EXPECT_EQ("CDSLibBECmAudioSettingsG726Encoder", ChosenAudioClass(playYan));
    EXPECT_EQ(4, ChosenVideo<CDSLibBECmVideoSettingQVM2>(playYan)->fourcc.GetSelectedValue(nullptr));
    EXPECT_EQ(50, ChosenVideo<CDSLibBECmVideoSettingQVM2>(playYan)->iKFInterval.value);

    // 6: split at 2 GiB, ASF also offered.
    CDSLibBEProfile* cliod = devices->FindDeviceProfile(6);
    // One more than the largest signed 32-bit number, so the limit would not fit into a long on
    // Windows.
    EXPECT_EQ(2147483648LL, cliod->m_CmFile.llSplittingSize.maxValue);
    // The entry is looked up by its value 9, not by its position in the list.
    EXPECT_EQ(S_OK, cliod->m_CmFile.eContainerFormat.FindEntryByValue(9)->hrVisible);
    auto* listC = Audio<CDSLibBECmAudioSettingsLameEncoder>(cliod, "CDSLibBECmAudioSettingsLameEncoder");
    EXPECT_EQ(14u, listC->vBitrate.vlValues.size());
    // GetSelectedValue gives the bitrate itself, while lDeafultValue is the index of the default
    // entry; the two numbers cannot be compared.
    EXPECT_EQ(128, listC->vBitrate.GetSelectedValue(nullptr));
    EXPECT_EQ(7, listC->vBitrate.lDeafultValue);

    // 8: MP4 with chapters, QBR offered by AAC and Ogg Vorbis.
    CDSLibBEProfile* mp4 = devices->FindDeviceProfile(8);
    EXPECT_EQ("mp4", mp4->m_CmFile.sFileExt.value);
    EXPECT_FALSE(mp4->m_CmFile.bMP4UseHintTracks.value);
    EXPECT_TRUE(mp4->m_CmFile.bMP4UseChapterSupport.value);
    EXPECT_EQ(S_OK, mp4->m_CmFile.bMP4UseHintTracks.hrVisible);
    EXPECT_EQ(S_OK, mp4->m_CmFile.e3GPPSpecification.hrVisible);
    EXPECT_EQ("CDSLibBECmAudioSettingsAACEncoder", ChosenAudioClass(mp4));
    // Both encoders derive from the quality settings, so one cast serves for both. Entry 3 is the
    // bitrate mode that enables the quality option.
    for (LPCSTR coder : {"CDSLibBECmAudioSettingsAACEncoder", "CDSLibBECmAudioSettingsOGGEncoder"})
        EXPECT_EQ(S_OK, Audio<CDSLibBECmAudioQualityEncoderSettings>(mp4, coder)->eBitrateMode.Entry(3).hrVisible);
    EXPECT_EQ(S_OK, ChosenVideo<CDSLibBECmVideoSettingQVM2>(mp4)->fourcc.hrVisible);

    // 9: frame rate 25 with default 30, picture steps of 8.
    CDSLibBEProfile* ipod = devices->FindDeviceProfile(9);
    ExpectFps(ipod, 25, 30, 10, 30, 0.01);
    auto* ipodVideo = ChosenVideo<CDSLibBECmVideoSettingQVM2>(ipod);
    ExpectRange(ipodVideo->iResize_width, 480, 480, 80, 720, 8);
    // Value and default are set apart from each other: the option is off in this profile, but its
    // default is on.
    EXPECT_FALSE(ipodVideo->bKeepAspectRatio.value);
    EXPECT_TRUE(ipodVideo->bKeepAspectRatio.defValue);

    // 17: the device's frame rates and screen sizes.
    CDSLibBEProfile* gmini = devices->FindDeviceProfile(17);
    EXPECT_EQ((std::vector<long>{15000, 25000, 30000}), gmini->m_CmDevice.vDeviceFrameRate.vlValues);
    EXPECT_EQ(15000, gmini->m_CmDevice.vDeviceFrameRate.GetSelectedValue(nullptr));
    // An ASSERT, because the item at index 1 is read through its pointer below.
    ASSERT_EQ(2, gmini->m_CmDevice.vDeviceScreenSizes.GetCount());
    EXPECT_EQ(0, gmini->m_CmDevice.vDeviceScreenSizes.GetChoice());
    auto* second = dynamic_cast<CDSLibBECmDeviceScreenSize*>(gmini->m_CmDevice.vDeviceScreenSizes.GetItem(1));
    EXPECT_EQ(320u, second->dwWidth);
    EXPECT_EQ(240u, second->dwHeight);

    // 20: ranges of one value with step 0.
    CDSLibBEProfile* iaudio = devices->FindDeviceProfile(20);
    // With minimum and maximum both at 14 no other rate is possible, so the step of 0 has nothing
    // to step over.
    ExpectFps(iaudio, 14, 14, 14, 14, 0);
    ExpectRange(ChosenVideo<CDSLibBECmVideoSettingQVM2>(iaudio)->iResize_width, 160, 160, 160, 160, 0);
    EXPECT_EQ(8, Audio<CDSLibBECmAudioSettingsLameEncoder>(iaudio, "CDSLibBECmAudioSettingsLameEncoder")
                     ->vSampletrate.lUserChoice);

    // 23: Windows Media video and audio, MP3 shown beside them.
    CDSLibBEProfile* wmvHd = devices->FindDeviceProfile(23);
    auto* wmv = ChosenVideo<CDSLibBECmVideoSettingWMV>(wmvHd);
    ASSERT_NE(nullptr, wmv);
    EXPECT_EQ(100, wmv->iKFInterval.value);
    ExpectRange(wmv->iBitrate, 5000, 5000, 512, 9000, 1);
    ExpectRange(wmv->iResize_width, 1440, 1440, 320, 1920, 0);
    ExpectRange(wmv->iResize_height, 1080, 1080, 240, 1080, 264);
    EXPECT_TRUE(wmv->bResize.value);
    EXPECT_FALSE(wmv->bResize.defValue);
    // -1 is a third value beside S_OK and S_FALSE. As an HRESULT it is negative and counts as a
    // failure, so code that tests only for S_FALSE treats it differently from a locked option.
    EXPECT_EQ(-1, wmv->bResize.hrChangeable);
    EXPECT_EQ(-1, wmv->bKeepAspectRatio.hrChangeable);
    EXPECT_EQ("wmv", wmvHd->m_CmFile.sFileExt.value);
    EXPECT_TRUE(wmvHd->m_CmFile.bTwoPassEncoding.value);
    EXPECT_EQ("CDSLibBECmAudioSettingsWMAEncoder", ChosenAudioClass(wmvHd));
    // Shown but not chosen: the choice above is the WMA encoder.
    EXPECT_EQ(S_OK, Audio<CDSLibBECmAudioSettingsLameEncoder>(wmvHd, "CDSLibBECmAudioSettingsLameEncoder")->hrVisible);

    // 29: Motion JPEG and PCM, frame rate and two-pass hidden.
    CDSLibBEProfile* wii = devices->FindDeviceProfile(29);
    auto* mjpeg = ChosenVideo<CDSLibBECmVideoSettingMJPEG>(wii);
    ASSERT_NE(nullptr, mjpeg);
    ExpectRange(mjpeg->iBitrate, 2000, 2000, 500, 5000, 1);
    EXPECT_EQ(640, mjpeg->iResize_width.value);
    EXPECT_EQ(S_FALSE, wii->m_CmFile.dFrameRate.hrVisible);
    // A hidden option still holds the value that the profile set.
    EXPECT_DOUBLE_EQ(23.97, wii->m_CmFile.dFrameRate.value);
    EXPECT_EQ(S_FALSE, wii->m_CmFile.bTwoPassEncoding.hrVisible);
    EXPECT_EQ(S_FALSE, wii->m_CmFile.bTwoPassEncoding.hrChangeable);
    auto* pcm = Audio<CDSLibBECmAudioSettingsPCMEncoder>(wii, "CDSLibBECmAudioSettingsPCMEncoder");
    EXPECT_EQ("CDSLibBECmAudioSettingsPCMEncoder", ChosenAudioClass(wii));
    EXPECT_EQ(44100, pcm->vSampletrate.GetSelectedValue(nullptr));
    EXPECT_EQ(S_FALSE, pcm->vSampletrate.hrVisible);

    // 30: Flash video; MP3 chosen but not shown, with two sample rates.
    CDSLibBEProfile* flash = devices->FindDeviceProfile(30);
    auto* flv = ChosenVideo<CDSLibBECmVideoSettingFLV>(flash);
    ASSERT_NE(nullptr, flv);
    EXPECT_EQ(510, flv->iBitrate.value);
    EXPECT_TRUE(flv->bResize.value);
    EXPECT_EQ(320, flv->iResize_width.value);
    EXPECT_EQ("flv", flash->m_CmFile.sFileExt.value);
    EXPECT_EQ(-1, flash->m_CmFile.eResizeMode.GetSelectedValue(nullptr));
    auto* flashMp3 = Audio<CDSLibBECmAudioSettingsLameEncoder>(flash, "CDSLibBECmAudioSettingsLameEncoder");
    EXPECT_EQ("CDSLibBECmAudioSettingsLameEncoder", ChosenAudioClass(flash));
    EXPECT_EQ(S_FALSE, flashMp3->hrVisible);
    EXPECT_EQ((std::vector<long>{22050, 44100}), flashMp3->vSampletrate.vlValues);
    // Choice 0 selects 22050, while a default of -1 points to neither of the two rates.
    EXPECT_EQ(0, flashMp3->vSampletrate.lUserChoice);
    EXPECT_EQ(-1, flashMp3->vSampletrate.lDeafultValue);
}

TEST_F(BECatalogue, StandAloneGroupProfiles)
{
    CDSLibBEProfile* mobile = ProfileAt(devices, 0);
    EXPECT_EQ(0xFF0500FFu, mobile->m_dwUniqueID);
    EXPECT_EQ(5, mobile->m_CmFile.eContainerFormat.GetSelectedValue(nullptr));
    // The container is hidden, yet the profile still fixes it to 5. That container shows AMR and
    // AAC, the two codecs checked below.
    EXPECT_EQ(S_FALSE, mobile->m_CmFile.eContainerFormat.hrVisible);
    EXPECT_EQ("3gp", mobile->m_CmFile.sFileExt.value);
    auto* qvm2 = ChosenVideo<CDSLibBECmVideoSettingQVM2>(mobile);
    EXPECT_EQ(3, qvm2->profile.GetSelectedValue(nullptr));
    EXPECT_EQ(S_FALSE, qvm2->bUseQuant.hrVisible);
    EXPECT_EQ(S_FALSE, qvm2->iResize_width.hrChangeable);
    // The entry with the value -1 is still in the list and is only hidden, so the lookup does not
    // give null.
    EXPECT_EQ(S_FALSE, qvm2->eResize_method.FindEntryByValue(-1)->hrVisible);
    EXPECT_EQ("CDSLibBECmAudioSettingsAMREncoder", ChosenAudioClass(mobile));
    auto* aac = Audio<CDSLibBECmAudioSettingsAACEncoder>(mobile, "CDSLibBECmAudioSettingsAACEncoder");
    EXPECT_EQ(32, aac->vBitrate.GetSelectedValue(nullptr));
    EXPECT_EQ(16000, aac->vSampletrate.GetSelectedValue(nullptr));
    EXPECT_EQ(S_FALSE, aac->eBitrateMode.hrVisible);

    CDSLibBEProfile* pocketWmv = ProfileAt(devices, 1);
    // The two PoketPC profiles have the same name and number, so only their positions 1 and 2 tell
    // them apart. The first one uses Windows Media video.
    auto* wmv = ChosenVideo<CDSLibBECmVideoSettingWMV>(pocketWmv);
    ASSERT_NE(nullptr, wmv);
    EXPECT_EQ(910, wmv->iBitrate.value);
    EXPECT_EQ(4, wmv->iResize_height.step);
    CDSLibBEProfile* pocketAvi = ProfileAt(devices, 2);
    EXPECT_EQ(pocketWmv->m_dwUniqueID, pocketAvi->m_dwUniqueID);
    auto* mp3 = Audio<CDSLibBECmAudioSettingsLameEncoder>(pocketAvi, "CDSLibBECmAudioSettingsLameEncoder");
    // The length of the MP3 bitrate list depends on the profile: 12 here, 14 in single profile 6
    // and 10 in the AVI home set. An index from one profile therefore must not be used in another.
    EXPECT_EQ(12u, mp3->vBitrate.vlValues.size());
    EXPECT_EQ(40, mp3->vBitrate.GetSelectedValue(nullptr));
    EXPECT_EQ(4, mp3->vBitrate.lDeafultValue);
    EXPECT_EQ(16000, mp3->vSampletrate.GetSelectedValue(nullptr));

    CDSLibBEProfile* psp = ProfileAt(devices, 4);
    EXPECT_EQ("Sony PSP high profile", psp->sDescr);
    // The comparison is case-sensitive: this profile has the extension in capitals, single profile
    // 8 in small letters.
    EXPECT_EQ("MP4", psp->m_CmFile.sFileExt.value);
    EXPECT_EQ(-1, ChosenVideo<CDSLibBECmVideoSettingQVM2>(psp)->iResize_height.hrChangeable);

    CDSLibBEProfile* ds = ProfileAt(devices, 5);
    EXPECT_EQ("Nintendo DS / GameBoy Advanced", ds->sDescr);
    EXPECT_EQ("CDSLibBECmAudioSettingsG726Encoder", ChosenAudioClass(ds));
    // Being chosen does not make a codec visible: G726 is the choice here and stays hidden.
    EXPECT_EQ(S_FALSE, Audio<CDSLibBECmAudioSettingsG726Encoder>(ds, "CDSLibBECmAudioSettingsG726Encoder")->hrVisible);
    EXPECT_FALSE(ds->m_CmFile.bTwoPassEncoding.value);
}

TEST_F(BECatalogue, LevelsOfTheAviSets)
{
    CDSLibBEThreeProfilesSet* psp = SetAt(avi, 0);
    EXPECT_EQ("Sony PSP", psp->sName);
    EXPECT_EQ(25716u, psp->dwNameSID);
    // A reference to a member of the set, not a copy, so the checks look at the catalogue's own
    // data.
    CDSLibBEProfile& fast = psp->m_ProfilLow;
    EXPECT_EQ("Sony PSP fast profile", fast.sDescr);
    EXPECT_EQ(25733u, fast.dwDescrSID);
    // Half of the 29.97 of the high level below. Both levels pin the rate, with the minimum equal
    // to the maximum, although the step is 0.01.
    ExpectFps(&fast, 14.985, 14.985, 14.985, 14.985, 0.01);
    auto* fastVideo = ChosenVideo<CDSLibBECmVideoSettingQVM2>(&fast);
    EXPECT_EQ(384, fastVideo->iBitrate.value);
    EXPECT_EQ(3, fastVideo->quality.GetSelectedValue(nullptr));
    EXPECT_EQ(S_FALSE, fastVideo->quality.hrChangeable);
    EXPECT_EQ(0, fastVideo->psychovisualLevel.GetSelectedValue(nullptr));
    EXPECT_EQ(S_FALSE, fastVideo->bKeepAspectRatio.hrChangeable);
    auto* fastAac = Audio<CDSLibBECmAudioSettingsAACEncoder>(&fast, "CDSLibBECmAudioSettingsAACEncoder");
    EXPECT_EQ(S_FALSE, fastAac->vSampletrate.hrChangeable);
    EXPECT_EQ(24000, fastAac->vSampletrate.GetSelectedValue(nullptr));
    EXPECT_FALSE(fast.m_CmFile.bTwoPassEncoding.value);
    CDSLibBEProfile& high = psp->m_ProfilHigh;
    auto* highVideo = ChosenVideo<CDSLibBECmVideoSettingQVM2>(&high);
    // Twice the bitrate of the fast level; the high level also encodes in two passes, the fast one
    // does not.
    EXPECT_EQ(768, highVideo->iBitrate.value);
    EXPECT_EQ(S_OK, highVideo->bUseQuant.hrVisible);
    EXPECT_EQ(1, highVideo->psychovisualLevel.GetSelectedValue(nullptr));
    EXPECT_TRUE(high.m_CmFile.bTwoPassEncoding.value);
    ExpectFps(&high, 29.97, 29.97, 29.97, 29.97, 0.01);

    // A level has a name of its own: the set is called Mobile Phone, its low level QCIF.
    CDSLibBEProfile& qcif = SetAt(avi, 1)->m_ProfilLow;
    EXPECT_EQ("QCIF", qcif.sName);
    EXPECT_EQ(3, ChosenVideo<CDSLibBECmVideoSettingQVM2>(&qcif)->profile.GetSelectedValue(nullptr));
    // The stand-alone Mobile Phone profile of the device list has AAC at 32, so settings must not
    // be carried over between the two by name.
    EXPECT_EQ(128, Audio<CDSLibBECmAudioSettingsAACEncoder>(&qcif, "CDSLibBECmAudioSettingsAACEncoder")
                       ->vBitrate.GetSelectedValue(nullptr));

    CDSLibBEProfile& homeHigh = SetAt(avi, 3)->m_ProfilHigh;
    EXPECT_EQ("High Quality(AVI Home profile)", homeHigh.sDescr);
    auto* homeVideo = ChosenVideo<CDSLibBECmVideoSettingQVM2>(&homeHigh);
    ExpectRange(homeVideo->iResize_width, 720, 720, 80, 720, 4);
    EXPECT_EQ(4000, homeVideo->iBitrate.value);
    auto* listB = Audio<CDSLibBECmAudioSettingsLameEncoder>(&homeHigh, "CDSLibBECmAudioSettingsLameEncoder");
    EXPECT_EQ(10u, listB->vBitrate.vlValues.size());
    // The selected bitrate is a value, the default of 6 an index into the 10 entries, as for the
    // other MP3 lists.
    EXPECT_EQ(192, listB->vBitrate.GetSelectedValue(nullptr));
    EXPECT_EQ(6, listB->vBitrate.lDeafultValue);
    EXPECT_EQ(S_OK,
              Audio<CDSLibBECmAudioSettingsAACEncoder>(&homeHigh, "CDSLibBECmAudioSettingsAACEncoder")->hrVisible);

    CDSLibBEProfile& hdBalanced = SetAt(avi, 4)->m_ProfilMedium;
    auto* hdVideo = ChosenVideo<CDSLibBECmVideoSettingQVM2>(&hdBalanced);
    EXPECT_TRUE(hdVideo->bBFrames.value);
    EXPECT_TRUE(hdVideo->bQuarterpel.value);
    EXPECT_EQ(1, hdVideo->iNumBFrames.value);
    auto* hdMp3 = Audio<CDSLibBECmAudioSettingsLameEncoder>(&hdBalanced, "CDSLibBECmAudioSettingsLameEncoder");
    EXPECT_EQ(224, hdMp3->vBitrate.GetSelectedValue(nullptr));
    EXPECT_EQ(48000, hdMp3->vSampletrate.GetSelectedValue(nullptr));
}

TEST_F(BECatalogue, TheThreeGppList)
{
    const char* const descriptions[] = {"QCIF 3GPP profile", "CIF 3GPP profile)", "4CIF profile"};
    for (long i = 0; i < 3; ++i) {
        // Non-null only for single profiles: this list has no sets, so AllProfiles gives exactly
        // one entry per item.
        CDSLibBEProfile* profile = ProfileAt(threeGpp, i);
        EXPECT_EQ(descriptions[i], profile->sDescr);
        EXPECT_EQ(25700u, profile->dwNameSID);
        EXPECT_EQ(5, profile->m_CmFile.eContainerFormat.GetSelectedValue(nullptr));
        EXPECT_EQ("3gp", profile->m_CmFile.sFileExt.value);
        // These profiles come without any audio codec. The Audio helper is therefore not used on
        // them, since its lookup may add one.
        EXPECT_EQ(0, profile->m_CmFile.m_CmAudio.GetCount());
        auto* video = ChosenVideo<CDSLibBECmVideoSettingQVM2>(profile);
        EXPECT_EQ(0, video->eResize_method.GetSelectedValue(nullptr));
        EXPECT_TRUE(video->bKeepAspectRatio.defValue);
    }
    CDSLibBEProfile* qcif = ProfileAt(threeGpp, 0);
    // The height is pinned at 96; the step of 4 has no effect while minimum and maximum are equal.
    ExpectRange(ChosenVideo<CDSLibBECmVideoSettingQVM2>(qcif)->iResize_height, 96, 96, 96, 96, 4);
    EXPECT_EQ(-1, ChosenVideo<CDSLibBECmVideoSettingQVM2>(qcif)->iResize_width.hrChangeable);
    EXPECT_FALSE(qcif->m_CmFile.bChangeFrameRate.defValue);
    // The default differs between profiles of the same list: off for the first, on for the second.
    EXPECT_TRUE(ProfileAt(threeGpp, 1)->m_CmFile.bChangeFrameRate.defValue);
}

TEST_F(BECatalogue, EveryProfileSurvivesXml)
{
    for (CDSLibBEProfilesManager* manager : {avi, devices, threeGpp}) {
        // Saves the list to XML and reads it back into a new manager, so the shared list stays as
        // it was.
        auto loaded = PSRoundTrip(*manager);
        ASSERT_NE(nullptr, loaded);
        EXPECT_EQ(manager->GetCount(), loaded->GetCount());
        EXPECT_EQ(manager->m_vProfiles.GetChoice(), loaded->m_vProfiles.GetChoice());
        EXPECT_EQ(3, loaded->GetSchemaVersion());
        // Multisets ignore the order; the loop below checks it by comparing the items index by
        // index.
        EXPECT_EQ(UniqueNumbers(manager), UniqueNumbers(loaded.get()));
        for (long i = 0; i < manager->GetCount(); ++i) {
            CPSDOM* item = manager->m_vProfiles.GetItem(i);
            CPSDOM* read = loaded->m_vProfiles.GetItem(i);
            ASSERT_NE(nullptr, read) << i;
            // Shows that a set comes back as a set and a single profile as a single profile.
            EXPECT_EQ(item->GetClassName(), read->GetClassName());
            // Comparing item by item lets a failure name the index, which one comparison of the
            // whole list could not do.
            EXPECT_EQ(PSSaveToXml(item), PSSaveToXml(read)) << i;
        }
    }
}

TEST_F(BECatalogue, ACopiedListEqualsItsSource)
{
    // The AVI list holds both sets and single profiles, so this one copy covers both kinds. The
    // copy is destroyed at the end of the test while avi lives on, so it must not free items that
    // avi still uses.
    CDSLibBEProfilesManager copy(*avi);
    ASSERT_EQ(36, copy.GetCount());
    EXPECT_EQ(1, copy.m_vProfiles.GetChoice());
    // The XML texts compare every saved setting at once, beyond the count and the choice.
    EXPECT_EQ(PSSaveToXml(avi), PSSaveToXml(&copy));
}
