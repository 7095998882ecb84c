/*
 * Checks the way from a pin's media types to a lookup by kind. CDSLibConnectionFormats reads the
 * types of a pin and derives a kind and a preferred type, CDSLibCnPin keeps these together with a
 * reference to the pin, and the pin lists find such records by kind and index. Scripted filters
 * supply chosen types in a chosen order, and the last test uses a real wave parser. The reference
 * count of a filter shows who holds its pins.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibCnManager.h"
#include "ScriptedFilter.h"

using testsupport::PinOf;

namespace {

// A scripted filter with one output pin offering the types.
ComPtr<IBaseFilter> FilterOffering(std::vector<CMediaType> types, bool withInput = false)
{
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
    // The input pin is added first, so it comes before the output pin in the filter's order.
    if (withInput)
        scripted->AddInputPin();
    scripted->AddOutputPin(std::move(types));
    return filter;
}

// A record attached to the filter's output pin.
CDSLibCnPin Attached(IBaseFilter* filter, int value = 0)
{
    CDSLibCnPin pin;
    // Attach takes over the reference it is given. Detach gives up the one that PinOf returned,
    // which would otherwise be released twice.
    pin.Attach(PinOf(filter, PINDIR_OUTPUT).Detach(), value);
    return pin;
}

ULONG RefCount(IUnknown* object)
{
    // COM has no call that just reads the count, but the Release that undoes this AddRef returns
    // the value from before it.
    object->AddRef();
    return object->Release();
}

}  // namespace

TEST(ConnectionFormats, TheFirstTypeDecidesThePinKind)
{
    struct Case
    {
        // The subtype matters for the first case, where a DVD subpicture has the video major type
        // but a kind of its own.
        GUID major, subtype;
        DSLibPinKind kind;
    } cases[] = {
        {MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE, DSLIB_PIN_DVD_SUBPICTURE},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB24, DSLIB_PIN_VIDEO},
        {MEDIATYPE_Interleaved, MEDIASUBTYPE_dvsd, DSLIB_PIN_VIDEO},
        {MEDIATYPE_AnalogVideo, GUID_NULL, DSLIB_PIN_VIDEO},
        {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, DSLIB_PIN_AUDIO},
        {MEDIATYPE_AnalogAudio, GUID_NULL, DSLIB_PIN_AUDIO},
        {MEDIATYPE_Text, GUID_NULL, DSLIB_PIN_TEXT},
        {MEDIATYPE_Stream, GUID_NULL, DSLIB_PIN_NONE},
    };
    for (const Case& c : cases) {
        // The second type is audio in every case, so a result taken from it would show. The stream
        // case must stay DSLIB_PIN_NONE although audio follows.
        ComPtr<IBaseFilter> filter = FilterOffering(
            {MakeType(c.major, c.subtype), MakeType(MEDIATYPE_Audio, GUID_NULL)});
        CDSLibConnectionFormats formats;
        // An unknown first type still loads with S_OK. The pointer difference in the message is
        // the index of the failing case.
        EXPECT_EQ(S_OK, formats.LoadFormats(PinOf(filter.Get(), PINDIR_OUTPUT).Get())) << &c - cases;
        EXPECT_EQ(c.kind, formats.GetKind()) << &c - cases;
    }
    // A pin without types is a failure, unlike a pin whose first type has no kind.
    ComPtr<IBaseFilter> empty = FilterOffering({});
    CDSLibConnectionFormats formats;
    EXPECT_EQ(E_FAIL, formats.LoadFormats(PinOf(empty.Get(), PINDIR_OUTPUT).Get()));
    EXPECT_EQ(DSLIB_PIN_NONE, formats.GetKind());
    EXPECT_EQ(nullptr, formats.GetPreferredType());
    EXPECT_EQ(E_POINTER, formats.LoadFormats(nullptr));
}

TEST(ConnectionFormats, AVideoPinPrefersYuy2ThenYv12ThenRgb24InVideoInfo)
{
    // A subtype on the preference list counts only with a FORMAT_VideoInfo block. In the second
    // case YUY2 comes with FORMAT_VideoInfo2 and is passed over for RGB24; in the third RGB24
    // drops out the same way and YV12 wins. When nothing on the list fits, as with UYVY and RGB32,
    // the first type is taken. Audio has no such ranking, so float stays ahead of the PCM type
    // behind it.
    struct Case
    {
        std::vector<CMediaType> types;
        GUID preferred;
    } cases[] = {
        {{MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo), MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo)},
         MEDIASUBTYPE_YUY2},
        {{MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo), MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2)},
         MEDIASUBTYPE_RGB24},
        {{MakeVideoType(MEDIASUBTYPE_UYVY, FORMAT_VideoInfo), MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo2),
          MakeVideoType(MEDIASUBTYPE_YV12, FORMAT_VideoInfo)},
         MEDIASUBTYPE_YV12},
        {{MakeVideoType(MEDIASUBTYPE_UYVY, FORMAT_VideoInfo), MakeVideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo)},
         MEDIASUBTYPE_UYVY},
        {{MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_IEEE_FLOAT), MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)},
         MEDIASUBTYPE_IEEE_FLOAT},
    };
    for (Case& c : cases) {
        ComPtr<IBaseFilter> filter = FilterOffering(c.types);
        CDSLibConnectionFormats formats;
        ASSERT_EQ(S_OK, formats.LoadFormats(PinOf(filter.Get(), PINDIR_OUTPUT).Get()));
        ASSERT_TRUE(formats.GetPreferredType() != nullptr);
        EXPECT_EQ(c.preferred, formats.GetPreferredType()->subtype) << &c - cases;
    }
}

TEST(CnPin, AttachTakesOverTheReferenceAndReadsAnInputPinAsNoKind)
{
    ComPtr<IBaseFilter> filter = FilterOffering({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)}, true);
    // References to a pin count on its filter, so the filter's count shows what the records hold.
    const ULONG before = RefCount(filter.Get());
    {
        CDSLibCnPin input;
        ASSERT_EQ(S_OK, input.Attach(PinOf(filter.Get(), PINDIR_INPUT).Detach(), 4));
        EXPECT_EQ(before + 1, RefCount(filter.Get())) << "the record holds the one reference it was handed";
        EXPECT_TRUE(input.GetPin() != nullptr);
        EXPECT_TRUE(input.IsEnabled());
        EXPECT_EQ(4, input.GetAttachValue());
        // The filter's output pin offers audio, but the record holds the input pin and takes no
        // kind from its neighbour.
        EXPECT_EQ(DSLIB_PIN_NONE, input.GetKind());

        // A copy adds a reference of its own, and Reset gives back just that one. The original's
        // goes at the end of this block, which brings the count back to its start.
        CDSLibCnPin copy(input);
        EXPECT_EQ(before + 2, RefCount(filter.Get()));
        copy.Reset();
        EXPECT_EQ(before + 1, RefCount(filter.Get()));
        EXPECT_EQ(nullptr, copy.GetPin());
    }
    EXPECT_EQ(before, RefCount(filter.Get()));
    CDSLibCnPin none;
    EXPECT_EQ(E_POINTER, none.Attach(nullptr, 0));
}

TEST(CnPin, CopiesKeepTypesAndPinAfterTheOriginalGoes)
{
    ComPtr<IBaseFilter> filter = FilterOffering(
        {MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo), MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo)});
    auto original = std::make_unique<CDSLibCnPin>(Attached(filter.Get(), 9));
    CDSLibCnPin copy;
    copy = *original;
    const AM_MEDIA_TYPE* originalType = original->GetPreferredType();
    const AM_MEDIA_TYPE* copiedType = copy.GetPreferredType();
    ASSERT_TRUE(originalType && copiedType);
    // Were the format block shared, destroying the original below would leave the copy with a
    // freed one.
    EXPECT_NE(originalType->pbFormat, copiedType->pbFormat) << "a deep copy";
    original.reset();
    EXPECT_EQ(MEDIASUBTYPE_YUY2, copy.GetPreferredType()->subtype);
    EXPECT_EQ(DSLIB_PIN_VIDEO, copy.GetKind());
    EXPECT_EQ(9, copy.GetAttachValue());
    PIN_DIRECTION direction;
    EXPECT_EQ(S_OK, copy.GetPin()->QueryDirection(&direction));
}

TEST(CnManager, FindsPinsByKindAndIndexInAddingOrder)
{
    ComPtr<IBaseFilter> video0 = FilterOffering({MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo)});
    ComPtr<IBaseFilter> audio0 = FilterOffering({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)});
    ComPtr<IBaseFilter> video1 = FilterOffering({MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo)});
    ComPtr<IBaseFilter> text0 = FilterOffering({MakeType(MEDIATYPE_Text, GUID_NULL)});
    CDSLibBaseFileSourcePinsList pins;
    // The temporary record is gone after each AddPin, so the list's own copy is what keeps the pin
    // referenced.
    for (IBaseFilter* filter : {video0.Get(), audio0.Get(), video1.Get(), text0.Get()})
        ASSERT_EQ(S_OK, pins.AddPin(Attached(filter)));

    // -1 counts the pins of every kind: two video, one audio and one text.
    EXPECT_EQ(4, pins.GetPinCount(-1));
    EXPECT_EQ(2, pins.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(1, pins.GetPinCount(DSLIB_PIN_AUDIO));
    EXPECT_EQ(1, pins.GetPinCount(DSLIB_PIN_TEXT));
    EXPECT_EQ(0, pins.GetPinCount(DSLIB_PIN_DVD_SUBPICTURE));
    // A number that no listed pin has as its kind gives 0, not an error.
    EXPECT_EQ(0, pins.GetPinCount(7));

    // The index counts within a kind: video1 was added third, but with audio0 skipped it is video
    // pin 1.
    EXPECT_EQ(PinOf(video1.Get(), PINDIR_OUTPUT).Get(), pins.GetPin(DSLIB_PIN_VIDEO, 1));
    EXPECT_EQ(PinOf(audio0.Get(), PINDIR_OUTPUT).Get(), pins.GetPin(DSLIB_PIN_AUDIO, 0));
    EXPECT_EQ(nullptr, pins.GetPin(DSLIB_PIN_AUDIO, 1));
    // The -1 that means every kind to GetPinCount finds nothing here, although four pins are
    // listed.
    EXPECT_EQ(nullptr, pins.GetPin(-1, 0));
    ASSERT_TRUE(pins.GetPinMediaType(DSLIB_PIN_VIDEO, 1) != nullptr);
    EXPECT_EQ(MEDIASUBTYPE_YUY2, pins.GetPinMediaType(DSLIB_PIN_VIDEO, 1)->subtype);
    EXPECT_EQ(nullptr, pins.GetPinMediaType(DSLIB_PIN_TEXT, 1));
    EXPECT_TRUE(pins.IsPinEnabled(DSLIB_PIN_TEXT, 0));
    EXPECT_FALSE(pins.IsPinEnabled(DSLIB_PIN_TEXT, 1));

    // Taken while the list holds its reference, so clearing has to lower it by exactly one.
    const ULONG held = RefCount(audio0.Get());
    pins.ClearPins();
    EXPECT_EQ(held - 1, RefCount(audio0.Get())) << "clearing releases the pins";
    EXPECT_EQ(0, pins.GetPinCount(-1));
}

TEST(CnManager, PublishesTheOutputOfARealParser)
{
    // Declared first and so destroyed last, after the graph and the pin list that use the file in
    // it.
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "a.wav", testsupport::MakeWaveFile(2, 44100, 100)));
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(folder / "a.wav");
    ASSERT_TRUE(wave.graph);
    CDSLibCnManager pins;
    ASSERT_EQ(S_OK, pins.AddPin(Attached(wave.parser.Get())));
    EXPECT_EQ(1, pins.GetPinCount(DSLIB_PIN_AUDIO));
    // The type belongs to the list's record, so it is read while the list still holds that pin.
    const AM_MEDIA_TYPE* type = pins.GetPinMediaType(DSLIB_PIN_AUDIO, 0);
    ASSERT_TRUE(type != nullptr);
    EXPECT_EQ(FORMAT_WaveFormatEx, type->formattype);
}
