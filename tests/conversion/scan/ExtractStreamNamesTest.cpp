/*
 * Tests the names shown for audio streams and the choice of streams that are kept. Stream builds a
 * source's stream description, ExtractAudioStreamName turns one into text, and
 * ExtractSetAudioStreams fills a title's names and ids from a whole list. Both lists of the title
 * are compared, because they need not have the same length.
 */
#include "ConvertDVD/ExtractStreamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

DvdSourceAudioStreamInfo Stream(const char* language, LONG coding, LONG channels, LONG id = 0x80)
{
    // The zeroed struct supplies the terminator for a shorter text; one that fills the field has
    // none.
    DvdSourceAudioStreamInfo stream = {};
    stream.size = sizeof(stream);
    std::memcpy(stream.language, language, std::min(std::strlen(language), sizeof(stream.language)));
    stream.coding = coding;
    stream.channels = channels;
    stream.streamId = id;
    return stream;
}

std::vector<std::string> Names(const ConvertTitleInfo& title)
{
    std::vector<std::string> names;
    for (const CString& name : title.audioNames)
        names.emplace_back(name);
    return names;
}

}  // namespace

// Only the first word of the language is kept. A channel count of 0 is left out, and without a
// known coding too the brackets go as well, as in "Dutch". For an audio CD the count is 2 whatever
// the stream says, and an unknown coding becomes pcm.
TEST(ExtractStreamNames, LanguageCodingAndChannels)
{
    const struct
    {
        const char* language;
        LONG coding;
        LONG channels;
        bool audioCd;
        const char* name;
    } cases[] = {
        {"English Main", DVD_AUDIO_AC3, 6, false, "English (ac3 6)"},
        {"English Main", 1, 2, false, "English ( 2)"},
        {"German", DVD_AUDIO_MPEG1, 1, false, "German (mpeg1 1)"},
        {"French", DVD_AUDIO_MPEG2, 0, false, "French (mpeg2)"},
        {"Spanish", DVD_AUDIO_LPCM, 2, false, "Spanish (pcm 2)"},
        {"Italian", DVD_AUDIO_DTS, 6, false, "Italian (dts 6)"},
        {"Dutch", 5, 0, false, "Dutch"},
        {"", 1, 0, true, " (pcm 2)"},
        {"", DVD_AUDIO_LPCM, 2, true, " (pcm 2)"},
        {"", DVD_AUDIO_AC3, 6, true, " (ac3 2)"},
        {"", DVD_AUDIO_DTS, 0, true, " (dts 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " coding " + std::to_string(c.coding));
        EXPECT_EQ(CString(c.name), ExtractAudioStreamName(Stream(c.language, c.coding, c.channels), c.audioCd));
    }
}

// No null is left in the field, so reading has to stop at its size and not run on into the next
// member.
TEST(ExtractStreamNames, ALanguageTextThatFillsItsFieldEndsThere)
{
    DvdSourceAudioStreamInfo stream = Stream("", DVD_AUDIO_AC3, 2);
    std::memset(stream.language, 'x', sizeof(stream.language));
    EXPECT_EQ(CString(std::string(sizeof(stream.language), 'x').c_str()) + " (ac3 2)",
              ExtractAudioStreamName(stream, false));
}

// The ids 0x89 to 0x8F are hidden; 0x88 and 0x90 on either side stay. If nothing remains, the
// placeholder is added to the names but no id to the ids, so a name's index is not always valid
// for the ids.
TEST(ExtractStreamNames, HiddenIdsAndThePlaceholder)
{
    const struct
    {
        const char* what;
        std::vector<LONG> ids;
        std::vector<std::string> names;
        std::vector<DWORD> keptIds;
    } cases[] = {
        {"visible around the hidden range",
         {0x88, 0x89, 0x8F, 0x90},
         {"English (ac3 2)", "English (ac3 2)"},
         {0x88, 0x90}},
        {"only hidden streams", {0x89, 0x8C, 0x8F}, {"---"}, {}},
        {"no streams", {}, {"---"}, {}},
        {"a CD's stream", {0}, {"English (ac3 2)"}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DvdSourceAudioStreamInfo> streams;
        for (const LONG id : c.ids)
            streams.push_back(Stream("English", DVD_AUDIO_AC3, 2, id));
        ConvertTitleInfo title;
        ExtractSetAudioStreams(title, streams, false);
        EXPECT_EQ(c.names, Names(title));
        EXPECT_EQ(c.keptIds, title.audioIds);
    }
}
