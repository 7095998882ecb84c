// Snapshots: the paused picture stretched into a 160 x 120 image file of the
// path's kind, read back through GDI+; failures reported.
#include "DSGSnapshot.h"
#include "TestPlayer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using K = PlayerButtonKind;

// Width and height of 0 mean that GDI+ could not decode the file, so a size expectation fails by
// itself.
struct Picture
{
    // The first four bytes of the file, enough for the longest signature expected here, the PNG
    // one.
    std::string signature;
    UINT width = 0;
    UINT height = 0;
    // The grey at the top and the bottom of the picture's middle column.
    BYTE top = 0;
    BYTE bottom = 0;
};

// Reads the file twice: as raw bytes for the signature, and through GDI+ for size and greys. The
// signature is set before decoding, so it is there even when GDI+ rejects the file.
Picture ReadBack(LPCSTR path)
{
    Picture picture;
    picture.signature = testsupport::ReadFileBytes(path).substr(0, 4);
    // With a length of -1 the result counts the terminating null, so the second call has room for
    // it. GDI+ takes wide paths only.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], length);
    Gdiplus::Bitmap bitmap(wide.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return picture;
    picture.width = bitmap.GetWidth();
    picture.height = bitmap.GetHeight();
    Gdiplus::Color colour;
    // Both samples lie in the third row from their edge, rows 2 and 117 of a 120-row picture,
    // which keeps them off the outermost rows. Green alone is read, as the channels of a grey are
    // alike.
    bitmap.GetPixel(static_cast<INT>(picture.width / 2), 2, &colour);
    picture.top = colour.GetG();
    bitmap.GetPixel(static_cast<INT>(picture.width / 2), static_cast<INT>(picture.height) - 3, &colour);
    picture.bottom = colour.GetG();
    return picture;
}

class PlayerSnapshot : public testing::Test
{
protected:
    // Opens a file whose fake renderer will hand out the given picture. The hook must be set
    // before OpenFile, because TestPlayer runs it while it creates the engine. The lambda holds
    // its own copy of the bytes, so it stays usable after this method returns.
    void OpenWithPicture(std::vector<BYTE> image)
    {
        player.prepareFile = [image](FakeFileEngine& engine) { engine.video.image = image; };
        ASSERT_EQ(S_OK, player.OpenFile("a.avi"));
    }

    // Members are destroyed in reverse order, so the player and its engines go before the folder
    // they write into.
    testsupport::TempFolder folder;
    TestPlayer player;
};

}  // namespace

TEST_F(PlayerSnapshot, AnyPictureBecomesA160By120FileOfThePathsKind)
{
    struct Case
    {
        const char* what;
        LONG width;
        LONG height;
        WORD bits;
        const char* name;
        std::string signature;
    };
    // The cases cover shrinking, widening a flat picture, an upper-case extension and a source
    // that already has the target size, at 24 and 32 bits per pixel.
    const Case cases[] = {
        {"PAL picture to JPEG", 720, 576, 24, "pal.jpg", "\xFF\xD8\xFF"},
        {"small wide picture to JPEG", 320, 180, 32, "wide.JPG", "\xFF\xD8\xFF"},
        {"to PNG", 160, 120, 24, "same.png", "\x89PNG"},
        {"to bitmap", 352, 288, 32, "cif.bmp", "BM"},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> image = FakeImage(c.width, c.height, c.bits);
        const CString path = folder / c.name;
        ASSERT_EQ(S_OK, DSGSaveSnapshotImage(image.data(), image.size(), path)) << c.what;
        const Picture picture = ReadBack(path);
        // A find result of 0 means the file begins with the signature; the JPEG and bitmap ones
        // are shorter than the four bytes read.
        EXPECT_EQ(0u, picture.signature.find(c.signature)) << c.what;
        EXPECT_EQ(160u, picture.width) << c.what;
        EXPECT_EQ(120u, picture.height) << c.what;
        // The rows go bottom-up: the picture's top is the lighter end of the ramp.
        EXPECT_GT(picture.top, picture.bottom + 100) << c.what;
    }
}

// Covers two planar layouts, YV12 and I420, and two packed ones, YUY2 and UYVY. The light end must
// stay on top although these rows run the other way from the RGB pictures above.
TEST_F(PlayerSnapshot, AYuvPictureAsWinesRenderersGiveItIsTurnedIntoColours)
{
    for (const char* fourcc : {"YV12", "I420", "YUY2", "UYVY"}) {
        const std::vector<BYTE> image = FakeYuvImage(176, 144, fourcc);
        const CString path = folder / (CString(fourcc) + ".jpg");
        ASSERT_EQ(S_OK, DSGSaveSnapshotImage(image.data(), image.size(), path)) << fourcc;
        const Picture picture = ReadBack(path);
        EXPECT_EQ(160u, picture.width) << fourcc;
        EXPECT_EQ(120u, picture.height) << fourcc;
        // Its rows come top-down: the light top stays at the top.
        EXPECT_GT(picture.top, picture.bottom + 100) << fourcc;
    }
    // A single missing byte must be refused, as the last chroma samples would otherwise be read
    // past the buffer.
    std::vector<BYTE> cut = FakeYuvImage(176, 144, "YV12");
    cut.resize(cut.size() - 1);
    EXPECT_EQ(E_INVALIDARG, DSGSaveSnapshotImage(cut.data(), cut.size(), folder / "cut.jpg"));
    // YUY2 shares one chroma pair between two neighbouring pixels, so an odd width has no complete
    // last pair. Only the header changes, which leaves the buffer at its size for 176 columns.
    std::vector<BYTE> odd = FakeYuvImage(176, 144, "YUY2");
    reinterpret_cast<BITMAPINFOHEADER*>(odd.data())->biWidth = 175;
    EXPECT_EQ(E_INVALIDARG, DSGSaveSnapshotImage(odd.data(), odd.size(), folder / "odd.jpg"));
}

TEST_F(PlayerSnapshot, APictureThatCannotBeMadeIsAFailure)
{
    // At 24 bits a row of 64 pixels is 192 bytes, so 48 rows need 9216; taking 100 bytes off the
    // end leaves a row incomplete.
    std::vector<BYTE> image = FakeImage(64, 48, 24);
    const CString path = folder / "bad.jpg";
    struct Case
    {
        const char* what;
        std::function<void(std::vector<BYTE>&)> spoil;
        LPCSTR name;
    };
    // The first five cases damage the picture and keep a good name; the last two keep the picture
    // whole and give a name from which no encoder can be chosen.
    const Case cases[] = {
        {"pixels cut short", [](std::vector<BYTE>& dib) { dib.resize(dib.size() - 100); }, "bad.jpg"},
        {"header only", [](std::vector<BYTE>& dib) { dib.resize(sizeof(BITMAPINFOHEADER)); }, "bad.jpg"},
        {"no bits per pixel",
         [](std::vector<BYTE>& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biBitCount = 0; }, "bad.jpg"},
        {"compressed",
         [](std::vector<BYTE>& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biCompression = BI_JPEG; },
         "bad.jpg"},
        {"no width", [](std::vector<BYTE>& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biWidth = 0; },
         "bad.jpg"},
        {"a kind no encoder writes", [](std::vector<BYTE>&) {}, "picture.xyz"},
        {"no extension", [](std::vector<BYTE>&) {}, "picture"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so damage does not carry over to the next one.
        std::vector<BYTE> spoilt = image;
        c.spoil(spoilt);
        const CString target = folder / c.name;
        EXPECT_TRUE(FAILED(DSGSaveSnapshotImage(spoilt.data(), spoilt.size(), target))) << c.what;
        // A failure must leave no file behind. Several cases share the name bad.jpg, so a leftover
        // would make the later ones fail too.
        EXPECT_FALSE(testsupport::FileExistsAt(target)) << c.what;
    }
    EXPECT_EQ(E_INVALIDARG, DSGSaveSnapshotImage(nullptr, 0, path));
}

// A refusal is S_FALSE, which SUCCEEDED would accept, so a caller has to compare with S_OK to know
// that a file was written. It is checked before the first Play and again while playing.
TEST_F(PlayerSnapshot, OnlyAPausedPlayerTakesASnapshot)
{
    OpenWithPicture(FakeImage(320, 240, 32));
    const CString path = folder / "thumb.jpg";
    EXPECT_EQ(S_FALSE, player.SaveSnapshot(path));
    player.Play();
    EXPECT_EQ(S_FALSE, player.SaveSnapshot(path));
    // Neither refusal may reach the renderer: the state is checked before a picture is asked for.
    EXPECT_EQ(0, player.file->video.imageCalls);
    EXPECT_FALSE(testsupport::FileExistsAt(path));

    player.Pause();
    ASSERT_EQ(S_OK, player.SaveSnapshot(path));
    // One snapshot makes two calls, in keeping with DirectShow's GetCurrentImage, where a call
    // without a buffer asks for the size and a second one fetches the picture.
    EXPECT_EQ(2, player.file->video.imageCalls);
    EXPECT_EQ(160u, ReadBack(path).width);
}

// The room has to be worked out from the video's dimensions here. For 320 x 240 in YV12, at 12
// bits a pixel, the pixels alone take 115200 bytes.
TEST_F(PlayerSnapshot, ARendererThatDoesNotTellTheSizeGetsRoomForTheVideosPicture)
{
    OpenWithPicture(FakeYuvImage(320, 240, "YV12"));
    player.file->video.tellsNoSize = true;
    player.Play();
    player.Pause();
    const CString path = folder / "wine.jpg";
    ASSERT_EQ(S_OK, player.SaveSnapshot(path));
    EXPECT_EQ(160u, ReadBack(path).width);
}

TEST_F(PlayerSnapshot, TheSnapshotButtonPausesAndWritesTheLooksPath)
{
    OpenWithPicture(FakeImage(320, 240, 24));
    DSGPlayerAppearance look;
    // The look is applied before the click because Click turns the kind into a button index.
    look.showSnapshot = true;
    look.snapshotPath = folder / "entry.jpg";
    player.SetAppearance(look);
    player.Play();
    // The click comes while playing, when SaveSnapshot by itself would answer S_FALSE; the button
    // therefore has to pause first, and the player stays paused afterwards.
    ASSERT_EQ(S_OK, player.Click(K::Snapshot));
    EXPECT_EQ(Paused, player.GetState());
    EXPECT_EQ(120u, ReadBack(look.snapshotPath).height);
}

// Two failures with a paused player: the renderer has no picture at all, and then it has one with
// a broken header. The image is swapped in the living engine, so no reopening is needed.
TEST_F(PlayerSnapshot, ASnapshotWithoutAPictureReportsTheFailure)
{
    OpenWithPicture({});
    player.Play();
    player.Pause();
    EXPECT_EQ(E_FAIL, player.SaveSnapshot(folder / "none.jpg"));
    // A picture the screen cannot take.
    player.file->video.image = FakeImage(64, 48, 24);
    // A device-independent bitmap must have exactly one plane, so 3 makes the header invalid while
    // the pixels stay whole.
    reinterpret_cast<BITMAPINFOHEADER*>(player.file->video.image.data())->biPlanes = 3;
    EXPECT_TRUE(FAILED(player.SaveSnapshot(folder / "bad.jpg")));
    EXPECT_FALSE(testsupport::FileExistsAt(folder / "bad.jpg"));
}
