/*
 * Checks how the audio and subtitle streams read from a DVD become the choices offered for a
 * title. Small builders make the stream records, the functions under test turn them into display
 * names, ids and a preselected index, and the array converters bring the MFC results into vectors
 * that gtest can compare and print. The cases share no state, since each fills a new ConvertTitle.
 */
#include "ConvertListTestApp.h"

#include <ConvertDiscStreams.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The record starts zeroed and each copy stops one byte short of its field, so both texts stay
// terminated even when they are cut.
DvdSourceAudioStreamInfo Audio(LONG id, const char* code, const char* text, LONG coding, LONG channels)
{
    DvdSourceAudioStreamInfo stream = {};
    stream.size = sizeof(stream);
    stream.streamId = id;
    std::strncpy(stream.languageCode, code, sizeof(stream.languageCode) - 1);
    std::strncpy(stream.language, text, sizeof(stream.language) - 1);
    stream.coding = coding;
    stream.channels = channels;
    return stream;
}

DvdSourceSubpictureInfo Subpicture(LONG id, const char* code, const char* text)
{
    DvdSourceSubpictureInfo stream = {};
    stream.size = sizeof(stream);
    stream.streamId = id;
    std::strncpy(stream.languageCode, code, sizeof(stream.languageCode) - 1);
    std::strncpy(stream.language, text, sizeof(stream.language) - 1);
    return stream;
}

std::vector<std::string> Texts(const CStringArray& array)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        texts.emplace_back(array[i]);
    return texts;
}

std::vector<DWORD> Values(const CDWordArray& array)
{
    // An empty array gives an empty range here, so it compares equal to an empty vector.
    return std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize());
}

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

using ConvertDiscStreams = ConvertListTest;

}  // namespace

TEST_F(ConvertDiscStreams, AudioNamesTellLanguageCodingAndChannels)
{
    // A known language code decides the name even when the text is empty or merely repeats the
    // code. Without a code the first word of the text is used, so "Director commentary" gives
    // "Director". A coding of 5 has no name and leaves only the channel count, and one channel
    // takes the singular.
    const struct
    {
        DvdSourceAudioStreamInfo stream;
        const char* name;
    } cases[] = {
        {Audio(0x80, "en", "English", DVD_AUDIO_AC3, 2), "English (AC3 2 Channels)"},
        {Audio(0xC0, "de", "", DVD_AUDIO_MPEG1, 1), "German (MPEG1 1 Channel)"},
        {Audio(0xC1, "fr", "fr", DVD_AUDIO_MPEG2, 6), "French (MPEG2 6 Channels)"},
        {Audio(0xA0, "", "Director commentary", DVD_AUDIO_LPCM, 2), "Director (LPCM 2 Channels)"},
        {Audio(0x88, "", "Music", DVD_AUDIO_DTS, 6), "Music (DTS 6 Channels)"},
        {Audio(0x81, "", "Other", 5, 2), "Other (2 Channels)"},
        {Audio(0x82, "q1", "Unknown code", DVD_AUDIO_AC3, 1), "Unknown (AC3 1 Channel)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.name), ConvertAudioStreamName(c.stream)) << c.name;
}

TEST_F(ConvertDiscStreams, AudioChoicesAreTheStreamsOrAnExplanation)
{
    ConvertTitle title;
    ConvertSetAudioChoices(
        title, {Audio(0x80, "en", "English", DVD_AUDIO_AC3, 2), Audio(0xC0, "de", "German", DVD_AUDIO_MPEG1, 2)});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"English (AC3 2 Channels)", "German (MPEG1 2 Channels)"}),
              Texts(title.audioNames));
    EXPECT_EQ((std::vector<long>{0x80, 0xC0}), title.audioIds);
    EXPECT_EQ((std::vector<DWORD>{0x80, 0xC0}), Values(title.audioNameIds));
    EXPECT_EQ(2u, title.audioDescriptions.size());
    EXPECT_EQ(0, title.audioIndex);

    // With no streams the explanation is the one name while the ids stay empty, so index 0 then
    // points at a text and not at a stream.
    ConvertTitle silent;
    ConvertSetAudioChoices(silent, {});
    EXPECT_EQ(std::vector<std::string>{"No audio stream detected"}, Texts(silent.audioNames));
    EXPECT_TRUE(silent.audioIds.empty());
    EXPECT_EQ(0, silent.audioIndex);
}

// Row 0 stands for no subtitle and has the id -1, so a stream's row is its position plus one. In
// "second of two" the German stream is at position 1 and the expected index is 2. A stream in
// another language, or without one, is listed but not preselected.
TEST_F(ConvertDiscStreams, TheSubtitleInTheUsersLanguageIsChosen)
{
    const struct
    {
        const char* what;
        std::vector<DvdSourceSubpictureInfo> streams;
        LANGID ui;
        std::vector<std::string> names;
        std::vector<long> ids;
        long index;
    } cases[] = {
        {"English only, English user",
         {Subpicture(0x20, "en", "English")},
         kEnglish,
         {"no subtitle", "English"},
         {-1, 0x20},
         1},
        {"English only, German user",
         {Subpicture(0x20, "en", "English")},
         kGerman,
         {"no subtitle", "English"},
         {-1, 0x20},
         0},
        {"second of two",
         {Subpicture(0x20, "fr", ""), Subpicture(0x21, "de", "")},
         kGerman,
         {"no subtitle", "French", "German"},
         {-1, 0x20, 0x21},
         2},
        {"no language", {Subpicture(0x20, "", "Signs")}, kEnglish, {"no subtitle", "Signs"}, {-1, 0x20}, 0},
        {"none", {}, kEnglish, {"No subtitles detected"}, {-1}, 0},
    };
    for (const auto& c : cases) {
        ConvertTitle title;
        ConvertSetSubtitleChoices(title, c.streams, c.ui);
        EXPECT_EQ(c.names, Texts(title.subtitleNames)) << c.what;
        EXPECT_EQ(c.ids, title.subtitleIds) << c.what;
        // The ids kept beside the names differ from subtitleIds in row 0 alone: they hold 0 there
        // instead of -1. For the ids {-1, 0x20} the expected values are {0, 0x20}.
        std::vector<DWORD> nameIds(1, 0);
        for (size_t i = 1; i < c.ids.size(); ++i)
            nameIds.push_back(static_cast<DWORD>(c.ids[i]));
        EXPECT_EQ(nameIds, Values(title.subtitleNameIds)) << c.what;
        EXPECT_EQ(c.index, title.subtitleIndex) << c.what;
    }
}
