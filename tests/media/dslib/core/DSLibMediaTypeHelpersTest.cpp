/*
 * Checks helpers that judge DirectShow media types: whether a video type fits a set of flags and
 * an optional subtype list, which type offered by a pin is the first to fit, and which MPEG-4
 * decoder FOURCC a format block carries. The table-driven tests place format blocks in guarded
 * memory, so a helper that reads a header before checking cbFormat is caught.
 */
#include "support/DShowTestGraph.h"

#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"
#include "GuardedBlock.h"
#include "ScriptedFilter.h"

#include <dvdmedia.h>

using testsupport::PinOf;

namespace {

// The type with its format block moved to the end of an accessible page.
struct GuardedType
{
    explicit GuardedType(const CMediaType& source) : block(source.pbFormat, source.cbFormat)
    {
        // The assignment slices CMediaType to its AM_MEDIA_TYPE base and copies pointers only.
        // pbFormat is then redirected to the copy that block owns, so this type must not be passed
        // to FreeMediaType.
        type = source;
        type.pbFormat = block.Data();
    }
    GuardedBlock block;
    AM_MEDIA_TYPE type;
};

}  // namespace

TEST(MediaTypeHelpers, ChecksVideoTypesByFlagsAndSubtypes)
{
    // The list is passed as a bare pointer without a length, so GUID_NULL marks its end.
    const GUID onlyUyvy[] = {MEDIASUBTYPE_UYVY, GUID_NULL};
    // An interlaced VIDEOINFOHEADER2 fails the progressive flag alone but passes once the
    // any-format flag is added. A missing format block gives E_POINTER, a shortened one
    // E_INVALIDARG. UYVY is refused with a null subtype list and accepted when the list names it.
    struct Case
    {
        CMediaType type;
        DWORD flags;
        const GUID* subtypes;
        HRESULT result;
    } cases[] = {
        {MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo), DSLIB_VIDEO_VIDEOINFO, nullptr, S_OK},
        {MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2), DSLIB_VIDEO_VIDEOINFO, nullptr, E_INVALIDARG},
        {MakeVideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2), DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, nullptr, S_OK},
        {MakeVideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2, 0, AMINTERLACE_IsInterlaced),
         DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, nullptr, E_INVALIDARG},
        {MakeVideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2, 0, AMINTERLACE_IsInterlaced),
         DSLIB_VIDEO_ANY_FORMAT | DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, nullptr, S_OK},
        {MakeType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2), DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, nullptr,
         E_POINTER},
        {MakeVideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2, 0, 0, 40), DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, nullptr,
         E_INVALIDARG},
        {MakeVideoType(MEDIASUBTYPE_YV12, GUID_NULL), DSLIB_VIDEO_ANY_FORMAT, nullptr, S_OK},
        {MakeVideoType(MEDIASUBTYPE_UYVY, FORMAT_VideoInfo), DSLIB_VIDEO_ANY_FORMAT, nullptr, E_INVALIDARG},
        {MakeVideoType(MEDIASUBTYPE_UYVY, FORMAT_VideoInfo), DSLIB_VIDEO_ANY_FORMAT, onlyUyvy, S_OK},
        {MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo), DSLIB_VIDEO_ANY_FORMAT, onlyUyvy, E_INVALIDARG},
        {MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_RGB24), DSLIB_VIDEO_ANY_FORMAT, nullptr, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        GuardedType guarded(c.type);
        // A type without a format block is passed as it is, so that pbFormat stays null; the
        // E_POINTER case depends on that.
        EXPECT_EQ(c.result, DSLibCheckVideoType(c.type.pbFormat ? &guarded.type : &c.type, c.flags, c.subtypes))
            << "case " << &c - cases;
    }
}

TEST(MediaTypeHelpers, SelectsTheFirstFittingOutputType)
{
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
    scripted->AddInputPin();
    // For the progressive flag the first type has the wrong format and the second is interlaced,
    // so the search has to go on to the third.
    scripted->AddOutputPin({MakeVideoType(MEDIASUBTYPE_UYVY, FORMAT_VideoInfo),
                            MakeVideoType(MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, 0, AMINTERLACE_IsInterlaced),
                            MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo2)});
    // Starts out with a format block of its own, so the search has to replace a filled type.
    CMediaType selected = MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, "xxxx", 4);
    ASSERT_EQ(S_OK, DSLibSelectOutputMediaType(PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &selected,
                                               DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE, nullptr));
    EXPECT_EQ(MEDIASUBTYPE_RGB24, selected.subtype);
    // UYVY is the one VideoInfo type on offer, and a null subtype list excludes it.
    EXPECT_EQ(E_FAIL, DSLibSelectOutputMediaType(PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &selected,
                                                 DSLIB_VIDEO_VIDEOINFO, nullptr));
    EXPECT_EQ(GUID_NULL, selected.majortype) << "emptied before the search";
    EXPECT_EQ(E_INVALIDARG, DSLibSelectOutputMediaType(PinOf(filter.Get(), PINDIR_INPUT).Get(), &selected,
                                                       DSLIB_VIDEO_ANY_FORMAT, nullptr));
}

TEST(MediaTypeHelpers, Mpeg4DecoderFourccFromWholeVideoBlocksOnly)
{
    // XVID matches in all upper or all lower case, but the mixed Xvid gives S_FALSE: the block was
    // readable and its code is not a known one. E_FAIL means that no whole video header could be
    // read.
    struct Case
    {
        CMediaType type;
        HRESULT result;
    } cases[] = {
        {MakeVideoType(GUID_NULL, FORMAT_VideoInfo, DSLibFourcc("XVID")), S_OK},
        {MakeVideoType(GUID_NULL, FORMAT_VideoInfo2, DSLibFourcc("xvid")), S_OK},
        {MakeVideoType(GUID_NULL, FORMAT_VideoInfo, DSLibFourcc("Xvid")), S_FALSE},
        {MakeVideoType(GUID_NULL, FORMAT_VideoInfo, DSLibFourcc("XVID"), 0, 60), E_FAIL},
        {MakeType(MEDIATYPE_Video, GUID_NULL, FORMAT_MPEGVideo, "abcd", 4), E_FAIL},
    };
    for (const Case& c : cases) {
        GuardedType guarded(c.type);
        DWORD fourcc = 0;
        EXPECT_EQ(c.result, DSLibGetMpeg4DecoderFourcc(&guarded.type, &fourcc)) << "case " << &c - cases;
        if (c.result == S_OK) {
            // Zero means a match here, in the manner of S_OK, so the result must not be used as a
            // bool.
            EXPECT_EQ(0, DSLibIsMpeg4DecoderFourcc(fourcc));
        }
    }
}
