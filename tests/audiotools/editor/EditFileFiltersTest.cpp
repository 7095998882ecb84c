/*
 * Pins down the file dialog filter strings for opening and saving, the default extension for each
 * save filter entry, and the choice of a save kind from a path. The save filter and the extensions
 * belong together by position, so changing the order of one means changing the other.
 */
#include <EditFileFilters.h>

#include <gtest/gtest.h>

// Each entry is a label, a bar, its patterns and a bar; one more bar ends the list. The first
// entry joins the patterns of the nine others, so a new kind must be added in both places.
TEST(EditFileFilters, OpenFilterListsTheTenKindsAndEndsTheList)
{
    EXPECT_STREQ("All Audio Files (*.mp3;*.mp2;*.mpeg;*.ogg;*.avi;*.wma;*.cda;*.wav;*.g721;*.g723;*.g726;*.vox;*.raw;"
                 "*.pcm)|*.mp3;*.mp2;*.mpeg;*.ogg;*.avi;*.wma;*.cda;*.wav;*.g721;*.g723;*.g726;*.vox;*.raw;*.pcm|"
                 "MPEG Files (*.mp3;*.mp2;*.mpeg)|*.mp3;*.mp2;*.mpeg|"
                 "OggVorbis Files (*.ogg)|*.ogg|"
                 "AVI Files (*.avi)|*.avi|"
                 "Windows Media Files (*.wma)|*.wma|"
                 "Audio CD Track (*.cda)|*.cda|"
                 "WAV Files (*.wav)|*.wav|"
                 "G.72x Files (*.g721;*.g723;*.g726)|*.g721;*.g723;*.g726|"
                 "Dialogic ADPCM Files (*.vox)|*.vox|"
                 "RAW Files (*.raw;*.pcm)|*.raw;*.pcm||",
                 EditOpenFilter());
}

TEST(EditFileFilters, SaveFilterEntriesAndTheirExtensions)
{
    EXPECT_STREQ("MPEG Files (*.mp3;*.mp2)|*.mp3;*.mp2|"
                 "OggVorbis Files (*.ogg)|*.ogg|"
                 "Windows Media Files (*.wma)|*.wma|"
                 "WAV Files (*.wav)|*.wav|"
                 "G.72x Files (*.g721;*.g723;*.g726)|*.g721;*.g723;*.g726|"
                 "Dialogic ADPCM Files (*.vox)|*.vox|"
                 "RAW Files (*.raw;*.pcm)|*.raw;*.pcm||",
                 EditSaveFilter());
    // The index counts from 1, and the result is the first pattern of that entry: entry 5 gives
    // .g721. Values outside 1 to 7, here 0 and 8, give an empty string.
    const struct
    {
        int index;
        LPCSTR extension;
    } cases[] = {{0, ""},      {1, ".mp3"}, {2, ".ogg"}, {3, ".wma"}, {4, ".wav"},
                 {5, ".g721"}, {6, ".vox"}, {7, ".raw"}, {8, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.extension, EditSaveDefaultExtension(c.index)) << c.index;
}

// Only the last extension of the file name counts, so b.mp3.raw is Other and the dot in the folder
// x.y does no harm. Ogg is Other too, although the save filter offers it.
TEST(EditFileFilters, SaveKindByExtensionIgnoresCase)
{
    const struct
    {
        LPCSTR path;
        EditSaveKind kind;
    } cases[] = {
        {"C:\\a\\b.WMA", EditSaveKind::Wma},   {"b.wav", EditSaveKind::Wav},
        {"C:\\x.y\\b.Mp3", EditSaveKind::Mp3}, {"b.ogg", EditSaveKind::Other},
        {"C:\\mp3\\wav", EditSaveKind::Other}, {"b.mp3.raw", EditSaveKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, EditSaveKindOf(c.path)) << c.path;
}
