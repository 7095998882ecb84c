// The audio encoders' settings and the audio settings that hold them.
#include "BECmAudioEncoderSettings.h"
#include "BECmAudioSettings.h"
#include "PSClassRegistry.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

// The unique_ptr takes over the object, so a test that leaves early at a failed ASSERT still frees
// it.
std::unique_ptr<CPSDOM> Create(LPCSTR className)
{
    return std::unique_ptr<CPSDOM>(PSCreateObject(className));
}

// The cast to a reference throws std::bad_cast when the object is not a quality encoder. The
// result points into the caller's object, which has to outlive it.
CDSLibBECmAudioQualityEncoderSettings& Aac(std::unique_ptr<CPSDOM>& object)
{
    return dynamic_cast<CDSLibBECmAudioQualityEncoderSettings&>(*object);
}

}  // namespace

TEST(BEAudioEncoderSettings, EachEncoderOffersItsValues)
{
    struct Case
    {
        LPCSTR className;
        LPCSTR name;
        // Expected length of the list. 0 also matches an encoder that has no Bitrate item, and
        // bitrate is then not compared; sampleRates works the same way.
        size_t bitrates;
        long bitrate;
        size_t sampleRates;
        long sampleRate;
        // Number of entries in the static list, so the highest valid choice is one less.
        long children;
    };
    const Case cases[] = {
        {"CDSLibBECmAudioSettingsPCMEncoder", "PCM Encoder", 0, 0, 9, 44100, 2},
        {"CDSLibBECmAudioSettingsIMAADPCMEncoder", "IMA ADPCM encoder", 8, 354, 4, 44100, 3},
        {"CDSLibBECmAudioSettingsWMAEncoder", "Windows Media Audio encoder", 14, 128, 9, 44100, 3},
        {"CDSLibBECmAudioSettingsAACEncoder", "AAC encoder", 18, 128, 13, 32000, 5},
        {"CDSLibBECmAudioSettingsOGGEncoder", "OGG encoder", 17, 128, 9, 44100, 5},
        {"CDSLibBECmAudioSettingsG726Encoder", "G726 encoder", 1, 32, 0, 0, 1},
        {"CDSLibBECmAudioSettingsAMREncoder", "AMR encoder", 8, 12200, 0, 0, 1},
        {"CDSLibBECmAudioSettingsLameEncoder", "Lame Mp3 encoder", 18, 128, 9, 44100, 4},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPSDOM> object = Create(c.className);
        // An ASSERT ends the whole test, so the rows after a class that cannot be made are not
        // run.
        ASSERT_NE(nullptr, object) << c.className;
        EXPECT_EQ(c.className, object->GetClassName());
        EXPECT_EQ(c.name, object->GetCommonInfo()->GetName());
        // Hidden until the audio settings show it.
        EXPECT_EQ(S_FALSE, object->GetCommonInfo()->IsVisible()) << c.className;
        EXPECT_EQ(4, object->GetPropertyKind());
        CPSStaticListBase* children = object->GetStaticList();
        EXPECT_EQ(c.children, children->GetCount()) << c.className;
        // Choices count from 0, so the count itself is just past the end and is refused. The PCM
        // encoder with 2 children refuses 2 and takes 1.
        EXPECT_EQ(E_FAIL, children->SetChoice(c.children));
        EXPECT_EQ(S_OK, children->SetChoice(c.children - 1));
        EXPECT_EQ(c.children - 1, children->GetChoice());
        // The final 1 looks the item up by display name. A missing item and one of another type
        // both come out of the cast as null.
        auto* bitrates = dynamic_cast<CDSCDSLibBECmLongVector*>(children->FindItem("Bitrate", 0, 1));
        auto* sampleRates = dynamic_cast<CDSCDSLibBECmLongVector*>(children->FindItem("Samplerate", 0, 1));
        EXPECT_EQ(c.bitrates, bitrates ? bitrates->vlValues.size() : 0) << c.className;
        EXPECT_EQ(c.sampleRates, sampleRates ? sampleRates->vlValues.size() : 0) << c.className;
        if (bitrates) {
            EXPECT_EQ(c.bitrate, bitrates->GetSelectedValue(nullptr)) << c.className;
            // Both are indexes into vlValues, not bitrates: a fresh encoder starts at its default
            // entry.
            EXPECT_EQ(bitrates->lUserChoice, bitrates->lDeafultValue);
            EXPECT_EQ(25908u, bitrates->dwNameSID);
        }
        if (sampleRates) {
            EXPECT_EQ(c.sampleRate, sampleRates->GetSelectedValue(nullptr)) << c.className;
        }
    }
}

TEST(BEAudioEncoderSettings, TheirIdsAndRepeatedValues)
{
    CDSLibBECmAudioSettingsIMAADPCMEncoder adpcm;
    CDSLibBECmAudioSettingsG726Encoder g726;
    // Two encoder classes share one GUID, so the GUID alone cannot tell which settings class
    // belongs to it.
    EXPECT_TRUE(IsEqualGUID(adpcm.guidEncoder, g726.guidEncoder));
    EXPECT_EQ("{6B2EBB90-ADAA-432D-90CE-DEEA62E05DAE}", PSValueToText(g726.guidEncoder));
    // The list is neither sorted nor free of repeats, and its order counts because the choice is
    // an index: choice 7 is the last entry, 354.
    EXPECT_EQ((std::vector<long>{32, 64, 44, 88, 88, 177, 177, 354}), adpcm.vBitrate.vlValues);
    EXPECT_EQ(7, adpcm.vBitrate.lUserChoice);
    // Selecting by value takes the first match: 177 stands at indexes 5 and 6, and 5 is chosen.
    // The second 177 can only be reached by index.
    EXPECT_EQ(S_OK, adpcm.vBitrate.SelectValue(177));
    EXPECT_EQ(5, adpcm.vBitrate.lUserChoice);

    CDSLibBECmAudioSettingsWMAEncoder wma;
    EXPECT_EQ("{00000161-0000-0010-8000-00AA00389B71}", PSValueToText(wma.guidEncoder));
    EXPECT_FALSE(wma.bUseExternalEncoder);
    CDSLibBECmAudioSettingsOGGEncoder ogg;
    EXPECT_EQ(10, ogg.nQuality.minValue);
    // Both percent signs are part of the stored name; no printf formatting has run on it.
    EXPECT_EQ("Quality (%%)", ogg.nQuality.sName);
    CDSLibBECmAudioSettingsAACEncoder aac;
    EXPECT_EQ(1, aac.nQuality.minValue);
    EXPECT_EQ(100, aac.nQuality.value);
}

TEST(BEAudioEncoderSettings, TheBitrateModeEnablesBitrateOrQuality)
{
    for (LPCSTR className : {"CDSLibBECmAudioSettingsAACEncoder", "CDSLibBECmAudioSettingsOGGEncoder"}) {
        std::unique_ptr<CPSDOM> object = Create(className);
        CDSLibBECmAudioQualityEncoderSettings& coder = Aac(object);
        // Before any mode is set both options are enabled, a state that none of the four modes
        // below produces.
        EXPECT_TRUE(coder.vBitrate.bEnabled);
        EXPECT_TRUE(coder.nQuality.bEnabled);
        EXPECT_FALSE(coder.vBitrate.bIndependent);

        struct Step
        {
            long mode;
            bool bitrate;
            bool quality;
        };
        // The steps run on one object, so their order matters. Mode 3 leaves only the quality
        // enabled and mode 2 neither, so mode 0 has to switch the bitrate on again and not merely
        // leave it on.
        for (Step step : {Step{3, false, true}, Step{2, false, false}, Step{0, true, false}, Step{1, true, false}}) {
            // Setting the choice is enough: the encoder hears of the change and updates both
            // enabled flags without a call from the test.
            EXPECT_EQ(S_OK, coder.eBitrateMode.SetChoice(step.mode));
            EXPECT_EQ(step.bitrate, coder.vBitrate.bEnabled) << className << step.mode;
            EXPECT_EQ(step.quality, coder.nQuality.bEnabled) << className << step.mode;
        }
        // A changed option that is not the bitrate mode is not acted on.
        EXPECT_EQ(S_FALSE, coder.OnChange(&coder.vSampletrate, 0));
        EXPECT_EQ(E_POINTER, coder.OnChange(nullptr, 0));
    }

    // The Lame encoder has a bitrate mode too, but there mode 3 does not disable the bitrate as it
    // does for AAC and OGG.
    CDSLibBECmAudioSettingsLameEncoder mp3;
    EXPECT_EQ(S_OK, mp3.eBitrateMode.SetChoice(3));
    EXPECT_EQ(3u, mp3.eBitrateMode.dwUserChoice);
    EXPECT_TRUE(mp3.vBitrate.bEnabled);
}

TEST(BEAudioEncoderSettings, ChoicesSurviveXml)
{
    CDSLibBECmAudioSettingsAACEncoder aac;
    // SetUserChoice takes an index: entry 3 of the AAC list is the 32 expected after reading. The
    // values differ from one another, so mixed-up fields would show.
    aac.vBitrate.SetUserChoice(3);
    aac.eBitrateMode.SetChoice(2);
    aac.eStereoMode.SetChoice(3);
    aac.nQuality.SetValue(40);
    auto read = PSRoundTrip(aac);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(32, read->vBitrate.GetSelectedValue(nullptr));
    EXPECT_EQ(2, read->eBitrateMode.GetSelectedValue(nullptr));
    EXPECT_EQ(3, read->eStereoMode.GetSelectedValue(nullptr));
    EXPECT_EQ(40, read->nQuality.value);
    // Comparing the two XML texts also covers the saved fields that are not checked one by one
    // above.
    EXPECT_EQ(PSSaveToXml(&aac), PSSaveToXml(read.get()));
    // The read object reacts to its own bitrate mode.
    read->eBitrateMode.SetChoice(3);
    EXPECT_FALSE(read->vBitrate.bEnabled);
}

TEST(BEAudioSettings, CodecsAreMadeWhenAskedFor)
{
    CDSLibBECmAudioSettings audio;
    EXPECT_EQ("Audio Codec", audio.sName);
    EXPECT_EQ(5, audio.GetPropertyKind());
    CPSStaticListBase& list = *audio.GetStaticList();
    // With a final 0 the name is a class name, and a codec that is not in the list yet is made and
    // added. The second lookup below returns the same object, so the count stays at 1.
    CPSDOM* aac = list.FindItem("CDSLibBECmAudioSettingsAACEncoder", 0, 0);
    ASSERT_NE(nullptr, aac);
    EXPECT_EQ("CDSLibBECmAudioSettingsAACEncoder", aac->GetClassName());
    EXPECT_EQ(aac, list.FindItem("CDSLibBECmAudioSettingsAACEncoder", 0, 0));
    EXPECT_EQ(1, list.GetCount());
    // By display name nothing is made.
    EXPECT_EQ(nullptr, list.FindItem("Lame Mp3 encoder", 0, 1));
    // A class name that cannot be made gives null and leaves the list as it was.
    EXPECT_EQ(nullptr, list.FindItem("CDSLibBECmNoSuchEncoder", 0, 0));
    EXPECT_EQ(1, list.GetCount());
    // Both list interfaces reach the codec list.
    CPSPropertiesVector& vector = audio;
    EXPECT_EQ(aac, vector.GetItem(0));
    // SelectItem also makes what is missing: PCM is added behind AAC at index 1 and becomes the
    // choice.
    EXPECT_EQ(S_OK, vector.SelectItem("CDSLibBECmAudioSettingsPCMEncoder", 0, 0));
    EXPECT_EQ(1, list.GetChoice());
    // An unknown class name is reported as E_OUTOFMEMORY too, so this code does not prove a lack
    // of memory.
    EXPECT_EQ(E_OUTOFMEMORY, vector.SelectItem("CDSLibBECmNoSuchEncoder", 0, 0));
    // Removing AAC moves PCM from index 1 to 0. The pointer aac is not used after this.
    EXPECT_EQ(S_OK, vector.RemoveAt(0));
    EXPECT_EQ("CDSLibBECmAudioSettingsPCMEncoder", list.GetItem(0)->GetClassName());
}

TEST(BEAudioSettings, AddEncoderShowsAndChooses)
{
    CDSLibBECmAudioSettings audio;
    // AddEncoder makes the codec and shows it; the last argument says whether it also becomes the
    // choice. The WMA encoder added below with false is shown, but the choice stays at 0.
    EXPECT_EQ(S_OK, CDSLibBECmAudioSettings::AddEncoder(audio, "CDSLibBECmAudioSettingsAMREncoder", true));
    EXPECT_EQ(0, audio.GetChoice());
    EXPECT_EQ(S_OK, audio.GetItem(0)->GetCommonInfo()->IsVisible());
    EXPECT_EQ(S_OK, CDSLibBECmAudioSettings::AddEncoder(audio, "CDSLibBECmAudioSettingsWMAEncoder", false));
    EXPECT_EQ(0, audio.GetChoice());
    EXPECT_EQ(S_OK, audio.GetItem(1)->GetCommonInfo()->IsVisible());
    // The result is S_OK even though nothing was added, so a caller has to look at the count to
    // notice an unknown class.
    EXPECT_EQ(S_OK, CDSLibBECmAudioSettings::AddEncoder(audio, "CDSLibBECmNoSuchEncoder", true));
    EXPECT_EQ(2, audio.GetCount());
}

TEST(BEAudioSettings, TheContainerDecidesWhichCodecsAreShown)
{
    // The order has to match the letters in Case::shown: for container 5, HSHSHHH shows the second
    // and fourth codec, AMR and AAC.
    const LPCSTR coders[] = {"CDSLibBECmAudioSettingsLameEncoder",    "CDSLibBECmAudioSettingsAMREncoder",
                             "CDSLibBECmAudioSettingsOGGEncoder",     "CDSLibBECmAudioSettingsAACEncoder",
                             "CDSLibBECmAudioSettingsG726Encoder",    "CDSLibBECmAudioSettingsWMAEncoder",
                             "CDSLibBECmAudioSettingsIMAADPCMEncoder"};
    struct Case
    {
        long container;
        const char* shown;  // one letter per codec above
        HRESULT result;
    };
    // A container that is refused with E_INVALIDARG, such as 2 or 103, still ends with all seven
    // codecs shown.
    const Case cases[] = {
        {0, "SSSSSSS", S_OK},           {1, "HHHHHSH", S_OK},         {4, "SSSSSSH", S_OK},
        {5, "HSHSHHH", S_OK},           {7, "HHHSHHH", S_OK},         {8, "HHHHSHS", S_OK},
        {9, "SSSSSSS", S_OK},           {2, "SSSSSSS", E_INVALIDARG}, {10, "SSSSSSS", E_INVALIDARG},
        {103, "SSSSSSS", E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // Each case gets new settings, so the visibility set for one container cannot carry over
        // to the next.
        CDSLibBECmAudioSettings audio;
        for (LPCSTR coder : coders)
            audio.FindItem(coder, 0, 0);
        CPSDOM* pcm = audio.FindItem("CDSLibBECmAudioSettingsPCMEncoder", 0, 0);
        EXPECT_EQ(c.result, audio.ShowEncodersForContainer(c.container)) << c.container;
        for (size_t i = 0; i < std::size(coders); ++i) {
            // S_FALSE is a success code, so visibility has to be compared exactly; SUCCEEDED would
            // take a hidden codec for a shown one.
            const HRESULT expected = c.shown[i] == 'S' ? S_OK : S_FALSE;
            EXPECT_EQ(expected, audio.FindItem(coders[i], 0, 0)->GetCommonInfo()->IsVisible())
                << c.container << " " << coders[i];
        }
        // PCM stays hidden for every container in the table, even where the other seven are shown.
        EXPECT_EQ(S_FALSE, pcm->GetCommonInfo()->IsVisible());
    }
}

TEST(BEAudioSettings, VolumeCopyAndXml)
{
    CDSLibBECmAudioSettings audio;
    EXPECT_EQ(S_OK, audio.iVolumeLevel.SetValue(0));
    EXPECT_EQ(S_OK, audio.iVolumeLevel.SetValue(500));
    // Both ends of the range 0 to 500 are valid. The refused 501 leaves the value at 500, which
    // the copy below carries over.
    EXPECT_EQ(E_INVALIDARG, audio.iVolumeLevel.SetValue(501));
    EXPECT_EQ(S_OK, audio.iVolumeLevel.hrVisible);
    EXPECT_FALSE(audio.bDirectStream.value);
    EXPECT_EQ(25881u, audio.bDirectStream.dwDescrSID);

    CDSLibBECmAudioSettings::AddEncoder(audio, "CDSLibBECmAudioSettingsLameEncoder", false);
    CDSLibBECmAudioSettings::AddEncoder(audio, "CDSLibBECmAudioSettingsAACEncoder", true);
    audio.bDirectStream.SetValue(true);
    CDSLibBECmAudioSettings copy;
    copy = audio;
    EXPECT_EQ(2, copy.GetCount());
    EXPECT_EQ(1, copy.GetChoice());
    EXPECT_EQ(500, copy.iVolumeLevel.value);
    EXPECT_TRUE(copy.bDirectStream.value);
    // Assignment duplicates the codecs and does not share them: the same position holds another
    // object.
    EXPECT_NE(audio.GetItem(0), copy.GetItem(0));

    auto read = PSRoundTrip(audio);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(PSSaveToXml(&audio), PSSaveToXml(read.get()));
    // The choice is saved as well: AAC was added second and chosen, and the choice that was read
    // still leads to it.
    EXPECT_EQ("CDSLibBECmAudioSettingsAACEncoder", read->GetItem(read->GetChoice())->GetClassName());
}
