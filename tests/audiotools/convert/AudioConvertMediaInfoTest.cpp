/*
 * Checks what is read from real files for a row of the convert list: format, length, bit rate,
 * channels, sample rate and an ID3v1 tag. The wave is generated, the MP3 is encoded and then gets
 * a tag appended, and unreadable files follow in a test of their own. All of them live in a
 * temporary folder.
 */
#include "AudioConvertMediaInfo.h"

#include "support/MediaProbe.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include <gtest/gtest.h>

namespace {

// An ID3v1 block: "TAG", title, artist, album, year, comment, genre.
std::string Id3v1Block()
{
    // ID3v1 has a fixed size of 128 bytes with zero-padded fields: the title starts at 3 and,
    // being 30 bytes wide, puts the artist at 33. Each replacement is as long as the text it
    // overwrites, so the size does not change.
    std::string block(128, '\0');
    block.replace(0, 3, "TAG");
    block.replace(3, 5, "Title");
    block.replace(33, 6, "Artist");
    return block;
}

}  // namespace

TEST(AudioConvertMediaInfo, ShowsTheSoundOfAWaveAndAnMp3File)
{
    testsupport::TempFolder folder;
    const CString wave = folder / "ramp.wav";
    // 3 * 44100 frames at 44100 Hz give the expected 3 seconds. The expected bit rate follows from
    // 44100 * 2 channels * 16 bits = 1411200 bits per second.
    ASSERT_TRUE(testsupport::WriteFileBytes(wave, testsupport::MakeWaveFile(2, 44100, 3 * 44100)));
    const CString mp3 = testsupport::MakeClip(folder.Path(), "tone.mp3", 2.0, "-vn -c:a libmp3lame -b:a 128k");
    // The tag goes after the last byte because ID3v1 is looked for in the final 128 bytes of a
    // file.
    const std::string tagged = testsupport::ReadFileBytes(mp3) + Id3v1Block();
    ASSERT_TRUE(testsupport::WriteFileBytes(mp3, tagged));

    const struct
    {
        CString path;
        LPCSTR type;
        LPCSTR length;
        LPCSTR bitRate;
        bool id3;
    } cases[] = {
        {wave, "PCM", "00:00:03", "1411 kBits/s", false},
        // Wine's MPEG-1 splitter gives layer 3 no average byte rate.
        {mp3, "MPEGLAYER3", "00:00:02", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const AudioConvertEntry entry = ReadAudioConvertEntry(c.path, nullptr, nullptr);
        EXPECT_EQ(c.path, entry.path);
        EXPECT_STREQ(c.type, entry.type);
        EXPECT_STREQ(c.length, entry.length);
        EXPECT_STREQ("2 (Stereo)", entry.channels);
        EXPECT_STREQ("44 kHz", entry.sampleRate);
        // A null bit rate in the table means that the value is not checked, not that it must be
        // empty.
        if (c.bitRate != nullptr) {
            EXPECT_STREQ(c.bitRate, entry.bitRate);
        }
        EXPECT_EQ(c.id3, entry.HasId3v1());
    }
    const AudioConvertEntry entry = ReadAudioConvertEntry(mp3, nullptr, nullptr);
    // Compares the whole block with its zero bytes, and so the size of the tail too; a comparison
    // as C strings would end after the title.
    EXPECT_EQ(Id3v1Block(), std::string(reinterpret_cast<const char*>(entry.tail.data()), entry.tail.size()));
}

// One file has a fitting extension but only 13 bytes of text, fewer than an ID3v1 tag needs; the
// other does not exist. Both must still return their path, with the sound fields left empty.
TEST(AudioConvertMediaInfo, AFileThatCannotBeReadStillGivesAnEntry)
{
    testsupport::TempFolder folder;
    const CString text = folder / "notes.mp3";
    ASSERT_TRUE(testsupport::WriteFileBytes(text, "no sound here"));
    for (const CString& path : {text, folder / "missing.wav"}) {
        const AudioConvertEntry entry = ReadAudioConvertEntry(path, nullptr, nullptr);
        EXPECT_EQ(path, entry.path);
        EXPECT_TRUE(entry.channels.IsEmpty());
        EXPECT_FALSE(entry.HasId3v1());
    }
}
