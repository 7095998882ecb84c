/*
 * Checks the sorting of video FOURCC codes and media subtypes into families, and the helpers that
 * convert texts and set a file extension. The family checks run through a table with one column
 * per function. The text helpers write into a buffer of the caller's, so their tests work at the
 * exact size where the text and its terminator just fit or just fail to.
 */
#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"

#include <gtest/gtest.h>

TEST(FourccFamilies, MembersAndNeighbours)
{
    struct Case
    {
        const char* fourcc;
        // Expected results, where 0 means a member of the family and 1 means not: "DIVX" belongs
        // to the first and third, "H264" to none. Case counts, as "XVID" and "xvid" belong to the
        // third family while "XviD" and "xVID" do not.
        int divx, msMpeg4, mpeg4Decoder;
    } cases[] = {
        {"DIVX", 0, 1, 0}, {"divx", 1, 1, 0}, {"DX50", 0, 1, 0}, {"M4S2", 0, 0, 1},
        {"m4s2", 1, 0, 1}, {"MP43", 1, 0, 1}, {"mp4S", 1, 0, 1}, {"mp4s", 1, 1, 0},
        {"XVID", 1, 1, 0}, {"xvid", 1, 1, 0}, {"XviD", 1, 1, 1}, {"xVID", 1, 1, 1},
        {"3IV3", 1, 1, 0}, {"3IVX", 0, 1, 0}, {"qvm2", 1, 1, 0}, {"H264", 1, 1, 1},
    };
    for (const Case& c : cases) {
        // DSLibFourcc takes an array of five characters, as a literal of four letters has, but the
        // table holds plain pointers, hence the cast. Each entry must therefore have exactly four
        // letters.
        const DWORD fourcc = DSLibFourcc(*reinterpret_cast<const char(*)[5]>(c.fourcc));
        EXPECT_EQ(c.divx, DSLibIsDivxFourcc(fourcc)) << c.fourcc;
        EXPECT_EQ(c.msMpeg4, DSLibIsMsMpeg4Fourcc(fourcc)) << c.fourcc;
        EXPECT_EQ(c.mpeg4Decoder, DSLibIsMpeg4DecoderFourcc(fourcc)) << c.fourcc;
    }
}

TEST(FourccFamilies, UncompressedSubtypes)
{
    // PCM is in the same set as the plain video formats, whereas floating-point audio, below, is
    // not.
    for (const GUID& subtype : {MEDIASUBTYPE_RGB1, MEDIASUBTYPE_ARGB32, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_CLPL,
                                MEDIASUBTYPE_IYUV, MEDIASUBTYPE_PCM})
        EXPECT_TRUE(DSLibIsUncompressedSubtype(subtype));
    for (const GUID& subtype :
         {MEDIASUBTYPE_MPEG1Video, MEDIASUBTYPE_MJPG, MEDIASUBTYPE_dvsd, GUID_NULL, MEDIASUBTYPE_IEEE_FLOAT})
        EXPECT_FALSE(DSLibIsUncompressedSubtype(subtype));
}

TEST(TextHelpers, ConvertsWholeTextsOrFails)
{
    char narrow[8];
    // "radio" needs 5 bytes and a terminator, 6 in all. It fits into 8, but not into the 5 given
    // in the failing call.
    EXPECT_EQ(S_OK, DSLibWideToAnsi(narrow, sizeof(narrow), L"radio"));
    EXPECT_STREQ("radio", narrow);
    EXPECT_EQ(E_FAIL, DSLibWideToAnsi(narrow, 5, L"radio")) << "no room for the terminator";
    EXPECT_EQ(E_POINTER, DSLibWideToAnsi(nullptr, 5, L"radio"));

    wchar_t wide[8];
    // "station" has 7 letters and fills the 8 characters exactly; with a size of 7 the call fails,
    // as no shortened text is accepted.
    EXPECT_EQ(S_OK, DSLibAnsiToWide(wide, 8, "station"));
    EXPECT_STREQ(L"station", wide);
    EXPECT_EQ(E_FAIL, DSLibAnsiToWide(wide, 7, "station"));
    EXPECT_EQ(E_POINTER, DSLibAnsiToWide(wide, 7, nullptr));
}

TEST(TextHelpers, SetsTheWavExtension)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* result;
    } cases[] = {
        {L"C:\\Music\\track.mp3", L"C:\\Music\\track.wav"},
        {L"C:\\Music\\track", L"C:\\Music\\track.wav"},
        {L"relative\\a.b.ogg", L"relative\\a.b.wav"},
        {L"C:\\dir.x\\name", L"C:\\dir.x\\name.wav"},
    };
    for (const Case& c : cases) {
        wchar_t path[MAX_PATH];
        wcscpy(path, c.path);
        // Only the last dot after the last backslash starts an extension. So "a.b.ogg" keeps its
        // first dot, and the dot in the folder "dir.x" is ignored, the extension being appended to
        // "name".
        EXPECT_EQ(S_OK, DSLibSetWavExtension(path));
        EXPECT_STREQ(c.result, path);
    }
    wchar_t full[MAX_PATH];
    // The path has 3 + 254 + 2 = 259 characters and just fits MAX_PATH, 260, with its terminator.
    // Changing ".a" to ".wav" would need 261 and a terminator, so the call must fail and leave the
    // text as it was.
    std::wstring longName = L"C:\\" + std::wstring(MAX_PATH - 6, L'n') + L".a";
    wcscpy(full, longName.c_str());
    EXPECT_EQ(E_FAIL, DSLibSetWavExtension(full)) << "the result would not fit";
    EXPECT_EQ(longName, full);
    EXPECT_EQ(E_POINTER, DSLibSetWavExtension(nullptr));
}
