// The enumerated choices: container and picture choices, audio modes and the
// QVM2 encoder's options.
#include "BECmAudioModes.h"
#include "BEContainerChoices.h"
#include "BEVideoOptionChoices.h"
#include "PSTestClasses.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Only an exact S_OK counts as shown. S_FALSE is a success code too, so a SUCCEEDED test would
// count hidden entries as well. Every index below GetCount must give an item with common info, as
// neither pointer is tested.
long ShownCount(CPSEnumChoice& choice)
{
    long shown = 0;
    for (long i = 0; i < choice.GetCount(); ++i)
        shown += choice.GetItem(i)->GetCommonInfo()->IsVisible() == S_OK ? 1 : 0;
    return shown;
}

}  // namespace

TEST(BEChoices, TheContainerFormatOrdersItsEntriesByValue)
{
    CPropContainerFormat format;
    EXPECT_EQ(16, format.GetCount());
    // All sixteen entries start hidden, and so does the choice itself, which answers S_FALSE
    // below.
    EXPECT_EQ(0, ShownCount(format));
    EXPECT_EQ(0, format.GetSelectedValue(nullptr));
    // The values skip 6, so index and value agree only up to 5. Index 6 holds value 7, index 8
    // holds value 9 and index 10 holds value 100.
    const long values[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 100, 101, 102, 103, 104, 105};
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(values[i], static_cast<PROP_ENUM_ENTRY*>(format.GetItem(long(i)))->lValue);
    EXPECT_EQ("Nintendo", format.GetItem(7)->GetCommonInfo()->GetName());
    EXPECT_EQ(25825u, format.GetItem(7)->GetCommonInfo()->GetDescrSID());
    EXPECT_EQ(S_FALSE, format.IsVisible());
    EXPECT_EQ(2, format.GetPropertyKind());

    // SelectValue searches by value but stores the index it finds: value 9 is the ninth entry, so
    // dwUserChoice becomes 8.
    EXPECT_EQ(S_OK, format.SelectValue(9));
    EXPECT_EQ(8u, format.dwUserChoice);
    EXPECT_EQ(9, format.GetSelectedValue(nullptr));
    // 6 is the gap in the values. The failed search leaves the earlier choice in place, and so
    // does not fall back to a default.
    EXPECT_EQ(E_FAIL, format.SelectValue(6));
    EXPECT_EQ(8u, format.dwUserChoice);
    // SetChoice takes an index, and with sixteen entries 15 is the last one.
    EXPECT_EQ(E_FAIL, format.SetChoice(16));

    // The persisted choice is the index, and so are the entries' names.
    const std::string text = PSSaveToXml(&format);
    EXPECT_NE(std::string::npos, text.find("dwUserChoice=\"8\""));
    EXPECT_NE(std::string::npos, text.find("<eCONTAINERFORMAT_ASF "));
    auto read = PSLoadAs<CPropContainerFormat>(text);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(9, read->GetSelectedValue(nullptr));
}

TEST(BEChoices, ANewChoiceIsAnnouncedOnce)
{
    CPSTestChangeCounter handler;
    CPropContainerFormat format;
    format.pOnChange = &handler;
    EXPECT_EQ(S_OK, format.SetChoice(3));
    // Choosing the current index again succeeds but announces nothing, so the count stays at 1.
    // OnSelfChanged below has no such test and calls the handler although the choice is the same.
    EXPECT_EQ(S_OK, format.SetChoice(3));
    EXPECT_EQ(1, handler.count);
    EXPECT_EQ(&format, handler.last);
    EXPECT_EQ(S_OK, format.OnSelfChanged());
    EXPECT_EQ(2, handler.count);

    // The 3GPP variant announces a new choice but never itself.
    CPropContainer3GPPSpecification variant;
    variant.pOnChange = &handler;
    // The handler is shared with the first object, so its count goes on from 2.
    EXPECT_EQ(S_OK, variant.SetChoice(4));
    EXPECT_EQ(3, handler.count);
    EXPECT_EQ(S_FALSE, variant.OnSelfChanged());
    EXPECT_EQ(3, handler.count);
    // Value 4 stands for two entries; the first is found.
    EXPECT_EQ(S_OK, variant.SelectValue(4));
    EXPECT_EQ(2u, variant.dwUserChoice);
}

TEST(BEChoices, ACopyTakesEntriesAndIndexesButNoHandler)
{
    CPSTestChangeCounter handler;
    CPropContainerFormat source;
    source.SelectValue(5);
    source.SetValueVisible(5, true);
    CPropContainerFormat copy;
    // The handler is attached before the assignment, so the checks below show both that assigning
    // calls nobody and that it leaves the target's own handler attached.
    copy.pOnChange = &handler;
    copy = source;
    EXPECT_EQ(5, copy.GetSelectedValue(nullptr));
    EXPECT_EQ(S_OK, copy.FindEntryByValue(5)->hrVisible);
    EXPECT_EQ(0, handler.count);
    EXPECT_EQ(&handler, copy.pOnChange);
    // The copy's list holds its own entries.
    EXPECT_EQ(&copy.Entry(5), copy.GetItem(5));
}

TEST(BEChoices, PictureChoices)
{
    CPropResizeMode resize;
    EXPECT_EQ(-1, resize.GetSelectedValue(nullptr));
    EXPECT_EQ(6, ShownCount(resize));

    CPropImageEnhanceMode enhance;
    EXPECT_EQ(10, enhance.GetCount());
    EXPECT_EQ(4, ShownCount(enhance));
    EXPECT_EQ("Sets enhance mode to of", enhance.GetItem(0)->GetCommonInfo()->GetDescription());
    // The choice's own visibility is separate from that of its entries: it is shown although six
    // of its ten entries are hidden.
    EXPECT_EQ(S_OK, enhance.IsVisible());
}

TEST(BEChoices, AudioModes)
{
    CDSCDSLibBECmAudioSettingsStereomode stereo;
    EXPECT_EQ(1, stereo.GetSelectedValue(nullptr));
    EXPECT_EQ(nullptr, stereo.GetDependencies());
    EXPECT_EQ(S_OK, stereo.SetChoice(2));
    EXPECT_EQ(2u, stereo.dwUserChoice);
    EXPECT_EQ(E_FAIL, stereo.SetChoice(4));
    // Loading puts the index straight into dwUserChoice. The odd spelling of dwDeafultMode is the
    // persisted name, which the bitrate mode below also writes, so it has to stay as it is.
    auto mono = PSLoadAs<CDSCDSLibBECmAudioSettingsStereomode>(
        "<CDSCDSLibBECmAudioSettingsStereomode dwDeafultMode=\"1\" dwUserChoice=\"3\"/>");
    ASSERT_NE(nullptr, mono);
    EXPECT_EQ("Mono", mono->GetItem(mono->GetChoice())->GetCommonInfo()->GetName());

    CPSTestChangeCounter handler;
    CDSCDSLibBECmAudioBitrateMode mode;
    mode.pOnChange = &handler;
    EXPECT_EQ(0, mode.GetSelectedValue(nullptr));
    EXPECT_NE(S_OK, mode.GetItem(3)->GetCommonInfo()->IsVisible());
    EXPECT_EQ(25920u, mode.GetItem(3)->GetCommonInfo()->GetDescrSID());
    // Entry 3 was just found hidden and can still be chosen: SetChoice does not ask whether an
    // entry is visible.
    EXPECT_EQ(S_OK, mode.SetChoice(3));
    EXPECT_EQ(S_OK, mode.SetChoice(3));
    EXPECT_EQ(1, handler.count);
    EXPECT_NE(std::string::npos, PSSaveToXml(&mode).find("dwDeafultMode=\"0\""));
}

TEST(BEChoices, VideoOptions)
{
    CPropVideoQuality quality;
    // Starts as TRUE so that the FALSE below proves the call wrote to it. A new object already has
    // a valid user choice, so the default is not needed.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(2, quality.GetSelectedValue(&usedDefault));
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(E_FAIL, quality.SetChoice(6));
    EXPECT_EQ(S_OK, quality.SetChoice(5));
    // SelectItem looks for the entry by name. Starting from index 5 makes sure the value 0 read
    // next comes from this call.
    EXPECT_EQ(S_OK, quality.SelectItem("Highest", 0, 1));
    EXPECT_EQ(0, quality.GetSelectedValue(nullptr));

    CPSTestChangeCounter handler;
    CDSLibBECmResizeMethod method;
    method.pOnChange = &handler;
    // The value -1 belongs to the entry that is already chosen, so the call succeeds without an
    // announcement. Value 1 is then stored as index 2, because the values do not start at 0.
    EXPECT_EQ(S_OK, method.SelectValue(-1));
    EXPECT_EQ(0, handler.count);
    EXPECT_EQ(S_OK, method.SelectValue(1));
    EXPECT_EQ(2u, method.dwUserChoice);
    EXPECT_EQ(1, handler.count);
    // "Off" is offered but not persisted; the default index goes by its own name.
    const std::string text = PSSaveToXml(&method);
    EXPECT_NE(std::string::npos, text.find("m_dwDefaultMethod=\"0\""));
    EXPECT_EQ(std::string::npos, text.find("dwDefPropIndex"));
    EXPECT_NE(std::string::npos, text.find("<eeResizeSharp "));
    EXPECT_EQ(std::string::npos, text.find("No resize"));

    CPropEncoderProfile profile;
    profile.pOnChange = &handler;
    EXPECT_EQ(5, profile.GetCount());
    EXPECT_EQ(E_FAIL, profile.SelectValue(5));
    EXPECT_EQ(S_OK, profile.SetChoice(0));
    // The count is still the 1 left by the resize method: index 0 on a new profile is accepted
    // without an announcement.
    EXPECT_EQ(1, handler.count);
    EXPECT_EQ(S_FALSE, profile.hrChangeable);
    EXPECT_NE(std::string::npos, PSSaveToXml(&profile).find("<ePROFILE_ASL5 "));

    CPropContentType content;
    // Entry takes an index and FindEntryByValue a value. Here the entry at index 2 exists and has
    // a name, while a search for the value 2 gives null, which callers must expect.
    EXPECT_EQ(nullptr, content.FindEntryByValue(2));
    EXPECT_EQ("Carton", content.Entry(2).sName);
    EXPECT_EQ(nullptr, content.GetDependencies());

    CPropQVM2EncoderFOURCCs fourcc;
    EXPECT_EQ(1, fourcc.GetSelectedValue(nullptr));
    CPropPsychovisualLevel psychovisual;
    EXPECT_EQ(1, psychovisual.GetSelectedValue(nullptr));

    // A choice beyond the offered entries falls back to the default entry.
    auto interlaced = PSLoadAs<CPropInterlaced>("<CPropInterlaced dwDefPropIndex=\"0\" dwUserChoice=\"3\"/>");
    ASSERT_NE(nullptr, interlaced);
    // Loading keeps the index 3 as it was read, where SetChoice would refuse an index out of
    // range. The fallback happens only when the value is asked for, and the flag reports it.
    EXPECT_EQ(3u, interlaced->dwUserChoice);
    EXPECT_EQ(0, interlaced->GetSelectedValue(&usedDefault));
    EXPECT_TRUE(usedDefault);
}
