// The settings of an output file, which follow a change of container, and
// the device settings.
#include "BECmAudioEncoderSettings.h"
#include "BECmFormatSettings.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

namespace {

// Every audio codec whose visibility the containers decide, created hidden.
void AddHiddenCodecs(CDSLibBECmFileFormatSettings& file)
{
    // FindItem is called for its side effect: it creates an entry that is not there yet. The
    // returned items are not needed, and the file settings own the list they are in.
    for (LPCSTR coder : {"CDSLibBECmAudioSettingsLameEncoder", "CDSLibBECmAudioSettingsAACEncoder",
                         "CDSLibBECmAudioSettingsWMAEncoder", "CDSLibBECmAudioSettingsG726Encoder"})
        file.m_CmAudio.FindItem(coder, 0, 0);
}

// Because FindItem also creates entries, asking about a codec that was not added first would
// create a hidden one and answer false. AddHiddenCodecs therefore has to run before the container
// changes.
bool Shown(CDSLibBECmFileFormatSettings& file, LPCSTR coder)
{
    return file.m_CmAudio.FindItem(coder, 0, 0)->GetCommonInfo()->IsVisible() == S_OK;
}

}  // namespace

TEST(BEFileFormatSettings, ANewObjectHoldsAnAviFile)
{
    CDSLibBECmFileFormatSettings file;
    EXPECT_EQ(0, file.eContainerFormat.GetSelectedValue(nullptr));
    EXPECT_EQ("avi", file.sFileExt.value);
    EXPECT_EQ(S_FALSE, file.sFileExt.hrVisible);
    EXPECT_FALSE(file.bTwoPassEncoding.value);
    EXPECT_DOUBLE_EQ(25.0, file.dFrameRate.value);
    EXPECT_FALSE(file.dFrameRate.bEnabled);
    // The current value and the default differ on purpose in this check: a new object does not
    // change the frame rate, although defValue is true.
    EXPECT_FALSE(file.bChangeFrameRate.value);
    EXPECT_TRUE(file.bChangeFrameRate.defValue);
    EXPECT_EQ(4, file.bChangeFrameRate.lType);
    EXPECT_EQ(-1, file.eResizeMode.GetSelectedValue(nullptr));
    // The children have the indexes 0 to 12, from the video settings to the two-pass switch, so 13
    // is the first index refused.
    EXPECT_EQ(13, file.GetCount());
    EXPECT_EQ(&file.m_CmVideo, file.GetItem(0));
    EXPECT_EQ(&file.bTwoPassEncoding, file.GetItem(12));
    EXPECT_EQ(E_FAIL, file.SetChoice(13));
    // The settings object has no common info of its own, so code that walks a property tree must
    // test for null before it reads a name or visibility.
    EXPECT_EQ(nullptr, file.GetCommonInfo());
}

TEST(BEFileFormatSettings, TheFrameRateFollowsItsSwitch)
{
    CDSLibBECmFileFormatSettings file;
    // SetValue is used because it sets off the reaction that enables the frame rate. The switch
    // governs bEnabled.
    file.bChangeFrameRate.SetValue(true);
    EXPECT_TRUE(file.dFrameRate.bEnabled);
    file.bChangeFrameRate.SetValue(false);
    EXPECT_FALSE(file.dFrameRate.bEnabled);
}

TEST(BEFileFormatSettings, TheContainerSetsExtensionTwoPassAndCodecs)
{
    struct Case
    {
        // This is the entry's index, not its value. The two differ from index 6 on, as no
        // container has the value 6: PSP is index 6 with value 7, ASF index 8 with value 9.
        long index;
        const char* extension;
        bool twoPass;
        bool mp3Shown;
        bool wmaShown;
        bool threeGppEnabled;
        bool chaptersEnabled;
    };
    const Case cases[] = {
        {1, "wmv", false, false, true, false, false},   // WMV
        {2, "mpg", false, true, true, false, false},    // MPEG1
        {3, "mpg", false, true, true, false, false},    // MPEG2
        {4, "avi", true, true, true, false, true},      // MP4 keeps the extension
        {5, "avi", true, false, false, true, false},    // 3GPP keeps the extension
        {6, "psp", true, false, false, false, false},   // PSP
        {7, "asf", false, false, false, false, false},  // Nintendo
        {8, "asf", true, true, true, false, false},     // ASF
        {9, "avi", true, true, true, false, false},     // Flash Video changes nothing
    };
    for (const Case& c : cases) {
        // Each row needs a new object. Some containers keep the extension they find, so MP4 after
        // MPEG2 would show "mpg" instead of the "avi" expected here.
        CDSLibBECmFileFormatSettings file;
        AddHiddenCodecs(file);
        // Two-pass is off in a new object, so it is switched on first. Only then does a false in
        // the table show that the container switched it off, as WMV does, while MP4 leaves it on.
        file.bTwoPassEncoding.SetValue(true);
        EXPECT_EQ(S_OK, file.eContainerFormat.SetChoice(c.index));
        EXPECT_EQ(c.extension, file.sFileExt.value) << c.index;
        EXPECT_EQ(c.twoPass, file.bTwoPassEncoding.value) << c.index;
        EXPECT_EQ(c.mp3Shown, Shown(file, "CDSLibBECmAudioSettingsLameEncoder")) << c.index;
        EXPECT_EQ(c.wmaShown, Shown(file, "CDSLibBECmAudioSettingsWMAEncoder")) << c.index;
        EXPECT_EQ(c.threeGppEnabled, file.e3GPPSpecification.bEnabled) << c.index;
        EXPECT_EQ(c.chaptersEnabled, file.bMP4UseChapterSupport.bEnabled) << c.index;
        // This holds for the MP4 row too, because no audio codec has been chosen. The next test
        // adds that choice.
        EXPECT_FALSE(file.bMP4UseHintTracks.bEnabled) << c.index;
    }
}

TEST(BEFileFormatSettings, HintTracksNeedTheThirdAudioCodec)
{
    CDSLibBECmFileFormatSettings file;
    AddHiddenCodecs(file);
    // Index 2 is the third codec. It is chosen before the container so that it is already in place
    // when the change to MP4 is handled.
    file.m_CmAudio.SetChoice(2);
    file.eContainerFormat.SelectValue(4);
    EXPECT_TRUE(file.bMP4UseHintTracks.bEnabled);
    EXPECT_TRUE(file.bMP4UseChapterSupport.bEnabled);
}

TEST(BEFileFormatSettings, The3gppVariantSetsTheExtension)
{
    CDSLibBECmFileFormatSettings file;
    // The container alone leaves the extension at "avi". It takes a change of the variant to set
    // one.
    file.eContainerFormat.SelectValue(5);
    EXPECT_EQ("avi", file.sFileExt.value);
    const char* const extensions[] = {"3gp", "3gp", "3g2", "3g2", "3gp"};
    // The order makes the expected extension change at each of the first four steps, from "avi" to
    // 3g2, 3gp, 3g2 and 3gp, so a step without a reaction would be noticed.
    for (long index : {3, 0, 2, 1, 4}) {
        file.e3GPPSpecification.SetChoice(index);
        EXPECT_EQ(extensions[index], file.sFileExt.value) << index;
    }
}

TEST(BEFileFormatSettings, AReadObjectReactsButNotToRenamedMasters)
{
    CDSLibBECmFileFormatSettings file;
    file.eContainerFormat.SelectValue(1);
    file.bChangeFrameRate.SetValue(true);
    file.m_CmVideo.SelectItem("CDSLibBECmVideoSettingFLV", 0, 0);
    auto read = PSRoundTrip(file);
    ASSERT_NE(nullptr, read);
    // Comparing the saved text covers every persisted member at once, including the video encoder
    // that SelectItem created.
    EXPECT_EQ(PSSaveToXml(&file), PSSaveToXml(read.get()));
    EXPECT_EQ("wmv", read->sFileExt.value);
    // A loaded object must be wired to its members again. Value 9 is ASF, so a reaction turns
    // "wmv" into "asf".
    read->eContainerFormat.SelectValue(9);
    EXPECT_EQ("asf", read->sFileExt.value);

    auto renamed = PSLoadAs<CDSLibBECmFileFormatSettings>(
        "<CDSLibBECmFileFormatSettings><eContainerFormat sName=\"Format\" dwUserChoice=\"0\"/>"
        "</CDSLibBECmFileFormatSettings>");
    ASSERT_NE(nullptr, renamed);
    // The name read from the XML replaces the built-in one, and the reaction goes by that name.
    // The choice itself still changes, but the extension no longer follows it.
    renamed->eContainerFormat.SelectValue(1);
    EXPECT_EQ(1, renamed->eContainerFormat.GetSelectedValue(nullptr));
    EXPECT_EQ("avi", renamed->sFileExt.value);
}

TEST(BEFileFormatSettings, AnAssignmentCopiesEveryMemberWithoutReacting)
{
    CDSLibBECmFileFormatSettings source;
    source.eContainerFormat.SelectValue(7);
    // Value 7 has just set the extension to "psp". Putting back "avi" makes a state that no
    // reaction would produce, so a copy that reacted while being assigned would show "psp"
    // instead.
    source.sFileExt.SetValue("avi");
    source.llSplittingSize.value = 700;
    source.eImageEnhanceMode.SelectValue(8);
    source.m_CmVideo.SelectItem("CDSLibBECmVideoSettingQVM2", 0, 0);
    CDSLibBECmAudioSettings::AddEncoder(source.m_CmAudio, "CDSLibBECmAudioSettingsAACEncoder", true);
    CDSLibBECmFileFormatSettings copy;
    copy = source;
    EXPECT_EQ(7, copy.eContainerFormat.GetSelectedValue(nullptr));
    EXPECT_EQ("avi", copy.sFileExt.value);
    EXPECT_EQ(700, copy.llSplittingSize.value);
    EXPECT_EQ(8, copy.eImageEnhanceMode.GetSelectedValue(nullptr));
    EXPECT_EQ(PSSaveToXml(&source), PSSaveToXml(&copy));
    // The copy keeps its own wiring.
    copy.eContainerFormat.SelectValue(1);
    EXPECT_EQ("wmv", copy.sFileExt.value);
    // A change in the copy must not reach the source, which would happen if the copy had taken
    // over the source's handlers or members.
    EXPECT_EQ(7, source.eContainerFormat.GetSelectedValue(nullptr));
}

TEST(BEDeviceFormatSettings, FrameRatesAndScreenSizes)
{
    CDSLibBECmDeviceFormatSettings device;
    EXPECT_TRUE(device.vDeviceFrameRate.vlValues.empty());
    EXPECT_EQ(2, device.GetCount());
    EXPECT_EQ(E_FAIL, device.SetChoice(2));
    EXPECT_EQ(nullptr, device.GetCommonInfo());
    // A null sender is accepted and gives S_OK.
    EXPECT_EQ(S_OK, device.OnChange(nullptr, 0));
    auto* size = new CDSLibBECmDeviceScreenSize;
    size->dwWidth = 176;
    size->dwHeight = 144;
    // The object is handed to the list here and is not deleted by the test.
    ASSERT_EQ(S_OK, device.vDeviceScreenSizes.Add(size));
    device.vDeviceFrameRate.SetValues(25000, {15000, 25000});
    auto read = PSRoundTrip(device);
    ASSERT_NE(nullptr, read);
    // The list gives out base pointers, so the cast also checks that loading created the right
    // class for the item.
    auto* readSize = dynamic_cast<CDSLibBECmDeviceScreenSize*>(read->vDeviceScreenSizes.GetItem(0));
    ASSERT_NE(nullptr, readSize);
    EXPECT_EQ(144u, readSize->dwHeight);
    EXPECT_EQ(25000, read->vDeviceFrameRate.GetSelectedValue(nullptr));
}
