// The video encoders' settings and the video settings that hold them.
#include "BEAVCSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BECmVideoSettings.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

namespace {

// Counts overlapping matches too, since each search resumes one character after the last hit. A
// shorter part also counts inside longer ones: in "<a></a>" the part "<" is found twice, once of
// them in "</".
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(BEVideoSettings, CodecsAreMadeWhenAskedFor)
{
    CDSLibBECmVideoSettings video;
    EXPECT_EQ("Video Codec", video.sName);
    EXPECT_EQ(&video, dynamic_cast<CDSLibBECmVideoSettings*>(static_cast<CPSPropertiesVector*>(video.GetStaticList())));
    // The last argument picks what the name is compared with: 0 is the class name, 1 the display
    // name. Asking by class name makes the missing codec, and a second call returns the same
    // pointer instead of making another.
    CPSDOM* flv = video.FindItem("CDSLibBECmVideoSettingFLV", 0, 0);
    ASSERT_NE(nullptr, flv);
    EXPECT_EQ("CDSLibBECmVideoSettingFLV", flv->GetClassName());
    EXPECT_EQ(1, video.GetCount());
    // Making an item does not choose it.
    EXPECT_EQ(-1, video.GetChoice());
    EXPECT_EQ(flv, video.FindItem("CDSLibBECmVideoSettingFLV", 0, 0));
    // The middle argument is the occurrence, counted from 0. There is one FLV item, so occurrence
    // 1 is not found, and no second FLV is made to satisfy the request.
    EXPECT_EQ(nullptr, video.FindItem("FLV Compressor", 1, 1));
    EXPECT_EQ(1, video.GetCount());

    // Selecting makes the missing codec as well and then moves the choice to it: QVM2 is appended
    // at index 1.
    EXPECT_EQ(S_OK, video.SelectItem("CDSLibBECmVideoSettingQVM2", 0, 0));
    EXPECT_EQ(2, video.GetCount());
    EXPECT_EQ(1, video.GetChoice());
    EXPECT_EQ(S_OK, video.SelectItem("FLV Compressor", 0, 1));
    EXPECT_EQ(0, video.GetChoice());
    // When no codec of that name can be made, selecting reports E_OUTOFMEMORY, where the plain
    // vector answers E_FAIL. Count and choice must stay as they were, so a failed selection loses
    // nothing.
    EXPECT_EQ(E_OUTOFMEMORY, video.SelectItem("CDSLibBECmNoSuchSettings", 0, 0));
    EXPECT_EQ(E_OUTOFMEMORY, video.SelectItem("No such encoder", 0, 1));
    EXPECT_EQ(2, video.GetCount());
    EXPECT_EQ(0, video.GetChoice());
}

TEST(BEVideoSettings, ItemsAndChoiceSurviveXml)
{
    CDSLibBECmVideoSettings video;
    video.FindItem("CDSLibBECmVideoSettingFLV", 0, 0);
    video.SelectItem("CDSLibBECmVideoSettingQVM2", 0, 0);
    auto* qvm2 = dynamic_cast<CDSLibBECmVideoSettingQVM2*>(video.GetItem(1));
    qvm2->iBitrate.SetValue(700);
    const std::string text = PSSaveToXml(&video);
    // An item's tag is "v", its index in four digits and its class name, hence v0001 for the
    // second item.
    EXPECT_NE(std::string::npos, text.find("<v0001CDSLibBECmVideoSettingQVM2 "));
    auto read = PSLoadAs<CDSLibBECmVideoSettings>(text);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(1, read->GetChoice());
    EXPECT_EQ("CDSLibBECmVideoSettingFLV", read->GetItem(0)->GetClassName());
    EXPECT_EQ(700, dynamic_cast<CDSLibBECmVideoSettingQVM2*>(read->GetItem(1))->iBitrate.value);
    // Saving what was read must give the same text, which also covers the members not compared one
    // by one above.
    EXPECT_EQ(text, PSSaveToXml(read.get()));

    // A copy appends copies behind what it holds and takes the choice.
    CDSLibBECmVideoSettings copy;
    copy.FindItem("CDSLibBECmVideoSettingWMV", 0, 0);
    // The copy ends up with WMV at 0, FLV at 1 and QVM2 at 2. The choice is taken over as a bare
    // index and is not shifted by the item already there: 1 means QVM2 in the source but FLV in
    // the copy.
    copy = video;
    ASSERT_EQ(3, copy.GetCount());
    EXPECT_EQ("CDSLibBECmVideoSettingQVM2", copy.GetItem(2)->GetClassName());
    EXPECT_EQ(1, copy.GetChoice());
}

TEST(BEVideoCodecSettings, HeadersAndRanges)
{
    CDSLibBECmVideoSettingFLV flv;
    CDSLibBECmVideoSettingMJPEG mjpeg;
    CDSLibBECmVideoSettingWMV wmv;
    CDSLibBECmVideoSettingQVM2 qvm2;
    EXPECT_EQ("FLV Compressor", flv.sDescr);
    EXPECT_EQ(26151u, mjpeg.dwDescrSID);
    EXPECT_EQ(S_FALSE, wmv.hrVisible);
    EXPECT_EQ("{33564D57-0000-0010-8000-00AA00389B71}", PSValueToText(wmv.guidEncoder));
    EXPECT_EQ("{4444BBA8-4D61-492B-B650-EE19B5E69811}", PSValueToText(qvm2.guidEncoder));
    EXPECT_EQ(5, flv.GetCount());
    EXPECT_EQ(6, wmv.GetCount());
    EXPECT_EQ(19, qvm2.GetCount());
    // The vector hands out the address of the member itself, so a change made through GetItem is a
    // change of the settings object.
    EXPECT_EQ(&wmv.iKFInterval, wmv.GetItem(4));
    EXPECT_EQ(nullptr, wmv.GetDependencies());

    // A value outside the range is refused with E_INVALIDARG. The upper bound belongs to the
    // range: 8001 fails and 8000 is taken.
    EXPECT_EQ(E_INVALIDARG, flv.iBitrate.SetValue(7));
    EXPECT_EQ(E_INVALIDARG, flv.iBitrate.SetValue(8001));
    EXPECT_EQ(S_OK, flv.iBitrate.SetValue(8000));
    EXPECT_EQ(E_INVALIDARG, qvm2.iNumBFrames.SetValue(6));
    EXPECT_EQ(300, wmv.iKFInterval.value);
    EXPECT_EQ(90u, qvm2.dwQuant.value);
    // The starting value and the default are separate fields and may differ, here 0.5 against 0.0.
    EXPECT_DOUBLE_EQ(0.5, qvm2.dRCDeviation.value);
    EXPECT_DOUBLE_EQ(0.0, qvm2.dRCDeviation.defValue);
    EXPECT_EQ(-1, qvm2.eResize_method.GetSelectedValue(nullptr));
    EXPECT_EQ(1, qvm2.fourcc.GetSelectedValue(nullptr));
}

TEST(BEVideoCodecSettings, TheResizeSwitchEnablesTheSize)
{
    CDSLibBECmVideoSettingFLV flv;
    EXPECT_FALSE(flv.bKeepAspectRatio.bEnabled);
    EXPECT_FALSE(flv.iResize_width.bEnabled);
    // SetValue on the switch is enough: the settings object hears of the change and updates the
    // dependent fields before the call returns.
    flv.bResize.SetValue(true);
    EXPECT_TRUE(flv.bKeepAspectRatio.bEnabled);
    EXPECT_TRUE(flv.iResize_height.bEnabled);
    flv.bResize.SetValue(false);
    EXPECT_FALSE(flv.iResize_width.bEnabled);
    // S_FALSE is the answer for a property that no other field depends on.
    EXPECT_EQ(S_FALSE, flv.OnChange(&flv.iBitrate, 0));
}

TEST(BEVideoCodecSettings, TheQvm2MastersEnableTheirDependents)
{
    CDSLibBECmVideoSettingQVM2 qvm2;
    EXPECT_TRUE(qvm2.iBitrate.bEnabled);
    EXPECT_TRUE(qvm2.dwQuant.bEnabled);

    qvm2.bUseQuant.SetValue(true);
    // The quantizer switch takes the bitrate out of use, while dwQuant was enabled before and
    // stays so.
    EXPECT_FALSE(qvm2.iBitrate.bEnabled);
    EXPECT_TRUE(qvm2.dwQuant.bEnabled);

    // A profile other than Unrestricted disables the quantizer switch and
    // applies its rule again.
    EXPECT_EQ(S_OK, qvm2.profile.SelectValue(1));
    EXPECT_FALSE(qvm2.bUseQuant.bEnabled);
    // The switch is disabled but its value is still true, so applying its rule again keeps the
    // bitrate off.
    EXPECT_FALSE(qvm2.iBitrate.bEnabled);
    qvm2.profile.SelectValue(0);
    EXPECT_TRUE(qvm2.bUseQuant.bEnabled);

    // The order of these selections matters. The first Off leaves the size fields enabled; once
    // Sharp has been chosen, Off disables them, and Sharp enables them again.
    qvm2.eResize_method.SelectItem("Off", 0, 1);
    EXPECT_TRUE(qvm2.iResize_width.bEnabled);
    qvm2.eResize_method.SelectItem("Sharp", 0, 1);
    qvm2.eResize_method.SelectItem("Off", 0, 1);
    EXPECT_FALSE(qvm2.bKeepAspectRatio.bEnabled);
    EXPECT_FALSE(qvm2.iResize_height.bEnabled);
    qvm2.eResize_method.SelectItem("Sharp", 0, 1);
    EXPECT_TRUE(qvm2.iResize_width.bEnabled);

    EXPECT_EQ(S_FALSE, qvm2.OnChange(&qvm2.quality, 0));
    // A null property is an error, unlike a property without dependents, which gives S_FALSE.
    EXPECT_EQ(E_POINTER, qvm2.OnChange(nullptr, 0));
}

TEST(BEVideoCodecSettings, BFramesNeedAtLeastOne)
{
    // Loading takes the value from the XML without holding it to minValue, which is how a 0 gets
    // into a field whose range begins at 1.
    auto read = PSLoadAs<CDSLibBECmVideoSettingQVM2>(
        "<CDSLibBECmVideoSettingQVM2><iNumBFrames defValue=\"1\" maxValue=\"5\" minValue=\"1\" step=\"1\" "
        "value=\"0\" sName=\"Number of B-frames\"/></CDSLibBECmVideoSettingQVM2>");
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, read->iNumBFrames.value);
    // Turning the switch on raises the 0 to 1 besides enabling the field.
    read->bBFrames.SetValue(true);
    EXPECT_EQ(1, read->iNumBFrames.value);
    EXPECT_TRUE(read->iNumBFrames.bEnabled);
    read->bBFrames.SetValue(false);
    EXPECT_FALSE(read->iNumBFrames.bEnabled);
    // The count can be set while the field is disabled. As 3 is already at least 1, turning the
    // switch on again leaves it alone.
    read->iNumBFrames.SetValue(3);
    read->bBFrames.SetValue(true);
    EXPECT_EQ(3, read->iNumBFrames.value);
}

TEST(BEVideoCodecSettings, MastersAreKnownByTheirNamesOnly)
{
    // XML that gives the B-frame switch another name leaves it unrecognised;
    // XML that gives a choice a switch's name is not read as a switch.
    auto read = PSLoadAs<CDSLibBECmVideoSettingQVM2>(
        "<CDSLibBECmVideoSettingQVM2><bBFrames sName=\"Renamed\" value=\"0\"/>"
        "<profile sName=\"Use Quantizer\" dwUserChoice=\"0\"/></CDSLibBECmVideoSettingQVM2>");
    ASSERT_NE(nullptr, read);
    // Written straight to the field, so that the 0 is there for the switch to raise. A recognised
    // switch would make it 1, as in the test before; the renamed one leaves 0.
    read->iNumBFrames.value = 0;
    read->bBFrames.SetValue(true);
    EXPECT_EQ(0, read->iNumBFrames.value);
    // The profile no longer bears its own name, so choosing another entry does not disable the
    // quantizer switch.
    EXPECT_EQ(S_OK, read->profile.SetChoice(2));
    EXPECT_TRUE(read->bUseQuant.bEnabled);
    EXPECT_EQ(S_FALSE, read->OnChange(&read->profile, 0));
}

TEST(BEVideoCodecSettings, TheH264SettingsAreTheirEncodersDocument)
{
    QVM2x2PropertyAVCProfile avc;
    EXPECT_EQ(64, avc.GetCount());
    EXPECT_EQ(&avc.bNoFastPSkip, avc.GetItem(55));
    // The valid indexes are 0 to 63. This class refuses others with E_FAIL, where the plain vector
    // uses E_INVALIDARG.
    EXPECT_EQ(E_FAIL, avc.SetChoice(64));
    const std::string text = PSSaveToXml(&avc);
    // One child element per value member: the root's own tag and every
    // opening tag of a member are all the "<" that are not closing ones.
    EXPECT_EQ(1u + 65u, Count(text, "<") - Count(text, "</"));
    EXPECT_NE(std::string::npos, text.find("bbCustomMatrix=\"00000000\""));
    EXPECT_NE(std::string::npos, text.find("<bAVCMixedRefs "));
    EXPECT_NE(std::string::npos, text.find("<wsIntermeiateFile "));
    EXPECT_NE(std::string::npos, text.find("<iCabacInitIDC defValue=\"1\" "));
    EXPECT_NE(std::string::npos, text.find("lType=\"3\""));

    // These values go straight into the fields instead of through SetValue. They differ from what
    // a new object holds, so a member that was not read back would show.
    avc.eRateControlMode.lValue = 300;
    avc.wsIntermeiateFile.value = L"C:\\stats.log";
    avc.iCabacInitIDC.value = false;
    const BYTE matrix[] = {1, 2, 3};
    avc.bbCustomMatrix.Assign(matrix, sizeof(matrix));
    auto read = PSRoundTrip(avc);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(300, read->eRateControlMode.lValue);
    EXPECT_EQ(L"C:\\stats.log", read->wsIntermeiateFile.value);
    EXPECT_FALSE(read->iCabacInitIDC.value);
    EXPECT_EQ(3u, read->bbCustomMatrix.GetCount());
    // Comparing the whole text covers the members that are not checked singly.
    EXPECT_EQ(PSSaveToXml(&avc), PSSaveToXml(read.get()));
}
