// The destination formats with their profiles, and the encoder catalogues.
#include "../propertysets/PSTestXml.h"
#include "BEFileFormatEnumerator.h"
#include "BEVideoEncoderEnumerator.h"

#include <gtest/gtest.h>

namespace {

// The enumerators as the batch encoder completes them, with an IUnknown.
template <class Base>
class Completed : public Base
{
public:
    // Writes null before refusing, so a caller that ignores the result holds no stray pointer. The
    // write is unchecked, so the second argument must not be null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Both counts are the constant 1 and nothing is ever deleted here, which lets the tests keep
    // enumerators as plain local variables.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

typedef Completed<CDSLibBEFileFormatEnumerator> FormatEnumerator;

// Replaces the hook with one that fails, to show that BuildFormats calls it and hands its error
// back to the caller.
class RefusingFormats : public FormatEnumerator
{
public:
    HRESULT OnFormatsBuilt() override { return E_ACCESSDENIED; }
};

const GUID kMpeg1 = {0xB101BBA4, 0x6578, 0x4C02, {0xAC, 0x14, 0x84, 0x58, 0x2A, 0xDC, 0xA2, 0xB5}};
const GUID kAvi = {0x0901F898, 0x40C1, 0x4E60, {0xB2, 0xEB, 0xA4, 0xBA, 0x05, 0x5F, 0xF3, 0x5A}};

}  // namespace

TEST(BEFileFormatEnumerator, SixFormatsAreAvailable)
{
    FormatEnumerator formats;
    EXPECT_EQ(S_OK, formats.Init(5));
    struct Count
    {
        long kind;
        long count;
    };
    // The kinds 2, 1 and 0 hold 2 + 1 + 3 = 6 formats. An unknown kind such as 3 is no error but
    // counts as empty. The count starts at -1 so that a call which writes nothing is noticed.
    for (Count c : {Count{2, 2}, Count{1, 1}, Count{0, 3}, Count{3, 0}}) {
        long count = -1;
        EXPECT_EQ(S_OK, formats.GetFormatCount(&count, c.kind));
        EXPECT_EQ(c.count, count) << c.kind;
    }
    EXPECT_EQ(E_POINTER, formats.GetFormatCount(nullptr, 2));

    BEFileFormatInfo info = {};
    // The index comes first and the kind second. Indexes start at 0 within each kind, so 1 is the
    // last of the two formats of kind 2, and 3 is already one past the end for kind 0.
    EXPECT_EQ(S_OK, formats.GetFormat(1, 2, &info));
    EXPECT_STREQ("Mpeg4", info.szName);
    EXPECT_EQ(0x4u, info.dwFormatFlag);
    EXPECT_EQ(E_INVALIDARG, formats.GetFormat(0, 3, &info));
    EXPECT_EQ(E_INVALIDARG, formats.GetFormat(3, 0, &info));
    EXPECT_EQ(S_OK, formats.GetFormat(2, 0, &info));
    EXPECT_STREQ("Windows Media Video ASF", info.szName);
    EXPECT_EQ(0x100u, info.dwFormatFlag);
    EXPECT_FALSE(info.bAudioOnly);

    // The negative answer is S_FALSE, which SUCCEEDED also accepts, so callers have to compare
    // with S_OK.
    EXPECT_EQ(S_FALSE, formats.IsFormatAvailable(kMpeg1));
    EXPECT_EQ(S_OK, formats.IsFormatAvailable(kAvi));
    EXPECT_EQ(S_FALSE, formats.IsFormatAvailable(GUID()));

    // Clearing really empties the list: the count goes to 0 and index 0 becomes invalid until
    // BuildFormats fills it again.
    EXPECT_EQ(S_OK, formats.ClearFormats());
    long count = -1;
    formats.GetFormatCount(&count, 2);
    EXPECT_EQ(0, count);
    EXPECT_EQ(E_INVALIDARG, formats.GetFormat(0, 2, &info));
    EXPECT_EQ(S_OK, formats.BuildFormats());
    formats.GetFormatCount(&count, 0);
    EXPECT_EQ(3, count);

    RefusingFormats refusing;
    EXPECT_EQ(E_ACCESSDENIED, refusing.BuildFormats());
    EXPECT_EQ(E_NOTIMPL, refusing.Reserved1(0, 0));
}

TEST(BEFileFormatEnumerator, TheTableHoldsEveryFormat)
{
    EXPECT_STREQ("Neutral", kBEFileFormats[15].szName);
    EXPECT_EQ(0u, kBEFileFormats[15].dwFormatFlag);
    EXPECT_TRUE(kBEFileFormats[9].bAudioOnly);
    EXPECT_EQ(0x100000u, kBEFileFormats[9].dwFormatFlag);
    // Two rows share one name and differ in their GUID, so the name cannot serve as a key into the
    // table.
    EXPECT_STREQ(kBEFileFormats[7].szName, kBEFileFormats[8].szName);
    EXPECT_FALSE(IsEqualGUID(kBEFileFormats[7].guidFormat, kBEFileFormats[8].guidFormat));
}

TEST(BEFileFormatEnumerator, FormatsGiveTheirBuiltInProfiles)
{
    FormatEnumerator formats;
    CDSLibBEProfilesManager avi;
    // Neither Init nor BuildFormats has been called on this object, yet its formats can already be
    // reached.
    EXPECT_EQ(S_OK, formats.GetProfiles(0, 2, &avi));
    EXPECT_EQ(36, avi.GetCount());
    EXPECT_EQ(1, avi.m_vProfiles.GetChoice());

    // The old text must be replaced on success, and the refused call further down must leave the
    // string empty.
    std::string text = "old";
    EXPECT_EQ(S_OK, formats.GetProfilesXml(0, 1, &text));
    auto threeGpp = PSLoadAs<CDSLibBEProfilesManager>(text);
    ASSERT_NE(nullptr, threeGpp);
    EXPECT_EQ(3, threeGpp->GetCount());

    CDSLibBEProfilesManager none;
    // A listed format without built-in profiles may give E_NOTIMPL. E_INVALIDARG covers both an
    // index out of range (5) and the existing first format of kind 0, so it does not tell the two
    // apart.
    EXPECT_EQ(E_NOTIMPL, formats.GetProfiles(1, 2, &none));
    EXPECT_EQ(E_INVALIDARG, formats.GetProfiles(0, 0, &none));
    EXPECT_EQ(E_INVALIDARG, formats.GetProfiles(5, 2, &none));
    EXPECT_EQ(0, none.GetCount());
    EXPECT_EQ(E_INVALIDARG, formats.GetProfilesXml(0, 0, &text));
    EXPECT_EQ("", text);
    EXPECT_EQ(E_POINTER, formats.GetProfiles(0, 2, nullptr));
}

TEST(BEFileFormatEntry, AFailedBuildLeavesNoManagerBehind)
{
    BEFileFormatEntry mpeg4(kBEFileFormats[2]);
    EXPECT_EQ(E_NOTIMPL, mpeg4.BuildProfiles());
    EXPECT_EQ(nullptr, mpeg4.GetProfiles());
    // A copy and a second request find no manager to use.
    BEFileFormatEntry copy(mpeg4);
    EXPECT_EQ(nullptr, copy.GetProfiles());
    // A second request fails with the same code as the first, so the failed attempt is not
    // remembered as a finished build.
    EXPECT_EQ(E_NOTIMPL, mpeg4.BuildProfiles());
    EXPECT_EQ(E_INVALIDARG, BEFileFormatEntry(kBEFileFormats[3]).BuildProfiles());

    BEFileFormatEntry threeGpp(kBEFileFormats[1]);
    EXPECT_EQ(S_OK, threeGpp.BuildProfiles());
    CDSLibBEProfilesManager* first = threeGpp.GetProfiles();
    ASSERT_NE(nullptr, first);
    // The copy owns a manager of its own: the pointers differ while the XML of both is the same.
    BEFileFormatEntry threeGppCopy(threeGpp);
    ASSERT_NE(nullptr, threeGppCopy.GetProfiles());
    EXPECT_NE(first, threeGppCopy.GetProfiles());
    EXPECT_EQ(PSSaveToXml(first), PSSaveToXml(threeGppCopy.GetProfiles()));
}

TEST(BEVideoEncoderEnumerator, OneVideoEncoderAndNoAudioCatalogue)
{
    Completed<CDSLibBEVideoEncoderEnumerator> encoders;
    long count = -1;
    // The first argument is 9 here and 0 further down, and both are accepted; the index alone
    // decides whether an encoder is found.
    EXPECT_EQ(S_OK, encoders.GetEncoderCount(9, &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(E_POINTER, encoders.GetEncoderCount(0, nullptr));
    BEEncoderInfo info = {};
    EXPECT_EQ(S_OK, encoders.GetEncoder(9, 0, &info));
    EXPECT_STREQ("QVM2 Encoder", info.szName);
    EXPECT_STREQ(L" ", info.wszName);
    EXPECT_EQ(25932, info.nNameID);
    EXPECT_EQ(4, info.nEncoderType);
    EXPECT_EQ("{4444BBA8-4D61-492B-B650-EE19B5E69811}", PSValueToText(info.clsidEncoder));
    EXPECT_EQ(E_INVALIDARG, encoders.GetEncoder(0, 1, &info));
    EXPECT_EQ(E_POINTER, encoders.GetEncoder(0, 0, nullptr));

    std::string text;
    // S_FALSE comes back although the text is filled, so a caller testing for S_OK would miss it.
    // Position 0 means that the text begins with the root element.
    EXPECT_EQ(S_FALSE, encoders.GetEncoderProfilesXml(0, 0, &text));
    EXPECT_EQ(0u, text.find("<CDSLibQVM2EncoderProfiles>"));

    // The pointer is checked before the call reports that it is not implemented, so null gives
    // E_POINTER here too.
    EXPECT_EQ(E_NOTIMPL, encoders.GetAudioEncoderCount(0, &count));
    EXPECT_EQ(E_POINTER, encoders.GetAudioEncoderCount(0, nullptr));
    EXPECT_EQ(E_NOTIMPL, encoders.GetAudioEncoder(0, 0, &info));
    EXPECT_EQ(E_POINTER, encoders.GetAudioEncoder(0, 0, nullptr));
    EXPECT_EQ(E_NOTIMPL, encoders.GetAudioEncoderProfilesXml(0, 0, &text));
}
