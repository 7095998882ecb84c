/*
 * Tests FOURCC codes and media subtypes against fixed lists. The three FOURCC tests go through
 * Member and return 0 for a match and 1 for none, so they must not be used as plain conditions;
 * DSLibIsUncompressedSubtype returns an ordinary bool. Codes are compared as whole numbers, which
 * makes letter case count.
 */
#include "DSLibGraphHelpers.h"

#include "DSLibFourccCode.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// Takes exactly four characters and the terminator. The first character lands in the low byte:
// "MP43" gives 0x3334504D.
constexpr DWORD F(const char (&text)[5])
{
    return DSLibFourcc(text);
}

int Member(DWORD fourcc, std::initializer_list<DWORD> family)
{
    return std::find(family.begin(), family.end(), fourcc) != family.end() ? 0 : 1;
}

}  // namespace

int DSLibIsDivxFourcc(DWORD fourcc)
{
    return Member(fourcc, {F("DX50"), F("DIV1"), F("DIV2"), F("DIV3"), F("DIV4"), F("DIV5"), F("DIV6"), F("DIVX"),
                           F("M261"), F("M263"), F("M4S2"), F("3IV0"), F("3IV1"), F("3IV2"), F("3IVD"), F("3IVX")});
}

// Lists the same ten codes as kMpeg4DmoDecoders. A code added only here would pass this test and
// then get E_INVALIDARG from DSLibCreateMpeg4DmoDecoder.
int DSLibIsMsMpeg4Fourcc(DWORD fourcc)
{
    return Member(fourcc, {F("MPG4"), F("mmg4"), F("MP42"), F("mp42"), F("MP43"), F("mp43"), F("MP4S"), F("mp4S"),
                           F("M4S2"), F("m4s2")});
}

// Not a superset of the list above: "MP43" gives 0 there but 1 here.
int DSLibIsMpeg4DecoderFourcc(DWORD fourcc)
{
    return Member(fourcc, {F("DX50"), F("DIV3"), F("DIV4"), F("DIV5"), F("DIV6"), F("DIVX"), F("divx"), F("MP4V"),
                           F("mp4v"), F("MP4S"), F("mp4s"), F("xvid"), F("XVID"), F("XVIX"), F("RMP4"), F("AMP4"),
                           F("NDIG"), F("DM4V"), F("AP41"), F("COL0"), F("COL1"), F("SAN3"), F("3IV0"), F("3IV1"),
                           F("3IV2"), F("3IV3"), F("3IVD"), F("3IVX"), F("QVM2"), F("qvm2")});
}

bool DSLibIsUncompressedSubtype(REFGUID subtype)
{
    static const GUID* const kUncompressed[] = {
        &MEDIASUBTYPE_RGB1,  &MEDIASUBTYPE_RGB4,  &MEDIASUBTYPE_RGB8,   &MEDIASUBTYPE_RGB565, &MEDIASUBTYPE_RGB555,
        &MEDIASUBTYPE_RGB24, &MEDIASUBTYPE_RGB32, &MEDIASUBTYPE_ARGB32, &MEDIASUBTYPE_AYUV,   &MEDIASUBTYPE_UYVY,
        &MEDIASUBTYPE_Y411,  &MEDIASUBTYPE_Y41P,  &MEDIASUBTYPE_Y211,   &MEDIASUBTYPE_YUY2,   &MEDIASUBTYPE_YVYU,
        &MEDIASUBTYPE_YUYV,  &MEDIASUBTYPE_IF09,  &MEDIASUBTYPE_IYUV,   &MEDIASUBTYPE_YV12,   &MEDIASUBTYPE_YVU9,
        &MEDIASUBTYPE_CPLA,  &MEDIASUBTYPE_CLPL,  &MEDIASUBTYPE_PCM,
    };
    // Compares the GUID values, not the addresses in the table. PCM is listed, so uncompressed
    // audio matches too.
    return std::any_of(std::begin(kUncompressed), std::end(kUncompressed),
                       [&](const GUID* candidate) { return *candidate == subtype; });
}
