// The radio page's texts and its key table, without a window.
#include "RadioPageText.h"

#include <ContentInfo.h>
#include <RadioResource.h>

#include <KorAppHelpers.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Calls the radio page's text builders and key classifier directly and compares what they return
// with literal strings and enum values. Record gives the text tests their input: a zeroed
// ContentInfo whose three track slots and file slot carry the given texts at kSlotTextOffset, with
// numeric fields left at zero until a test sets them. Tables of cases drive the title and key
// tests, and no state passes from one test to the next.
std::unique_ptr<ContentInfo> Record(LPCSTR first, LPCSTR second, LPCSTR third, LPCSTR file = "")
{
    auto record = std::make_unique<ContentInfo>();
    memset(record.get(), 0, sizeof(ContentInfo));
    LPCSTR texts[] = {first, second, third};
    for (int i = 0; i < 3; ++i)
        strcpy(reinterpret_cast<char*>(record->TrackSlots[i]) + ContentInfo::kSlotTextOffset, texts[i]);
    strcpy(reinterpret_cast<char*>(record->FileSlot) + ContentInfo::kSlotTextOffset, file);
    return record;
}

TEST(RadioPageText, TitleTextsJoinTheNonEmptyOnes)
{
    struct Case
    {
        const char* texts[3];
        const char* title;
        const char* storing;
        const char* skipping;
    };
    // An empty text takes its separator with it: "", "Song", "Live" gives "Song - Live", with no
    // leading dash. When all three are empty the title falls back to "Unknown", while the storing
    // text falls back to the file path and keeps the word "Storing" even when skipping is asked
    // for.
    const Case cases[] = {
        {{"Artist", "Song", ""}, "Artist - Song", "Storing: Artist - Song", "Skipping: Artist - Song"},
        {{"", "Song", "Live"}, "Song - Live", "Storing: Song - Live", "Skipping: Song - Live"},
        {{"", "", ""}, "Unknown", "Storing: C:\\Music\\a.mp3", "Storing: C:\\Music\\a.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each record gets the file path, so the first two rows also prove that a title wins over
        // the path.
        const auto record = Record(c.texts[0], c.texts[1], c.texts[2], "C:\\Music\\a.mp3");
        EXPECT_STREQ(c.title, RadioTitleText(*record));
        EXPECT_STREQ(c.storing, RadioStoringText(*record, false));
        EXPECT_STREQ(c.skipping, RadioStoringText(*record, true));
    }
}

TEST(RadioPageText, TheStreamInformationNamesItsNumbers)
{
    const auto record = Record("", "", "");
    record->Bitrate = 128;
    record->Channels = 2;
    record->SampleRate = 44100;
    EXPECT_STREQ("128 Kbit/s , 2 Channel(s), 44100 Hz", RadioStreamInfoText(*record));
}

// Only the shown title shortens "Radio - Unknown - Unknown"; the tray tip passes the same text
// through unchanged. The tip's first argument picks the prefix: 1 for playing, 2 for recording.
TEST(RadioPageText, UnknownTitlesShowAsUnknownButTheTipKeepsThem)
{
    EXPECT_STREQ("Unknown", RadioShownTitle("Radio - Unknown - Unknown"));
    EXPECT_STREQ("Artist - Song", RadioShownTitle("Artist - Song"));
    EXPECT_STREQ("Now playing: Radio - Unknown - Unknown", RadioTrayTip(1, "Radio - Unknown - Unknown"));
    EXPECT_STREQ("Now recording: X", RadioTrayTip(2, "X"));
    // With 0 there is no prefix, but the space that separates it from the title stays.
    EXPECT_STREQ(" X", RadioTrayTip(0, "X"));
}

TEST(RadioPageText, TheTipIsCutTo127Characters)
{
    const CString prefix = "Now playing: ";
    // These are lengths of the whole tip, prefix included, chosen on both sides of the limit.
    for (int length : {126, 127, 128, 200}) {
        SCOPED_TRACE(length);
        // The prefix has 13 characters, so a length of 200 needs 187 times "x"; the tip built from
        // it must come back with 127.
        const CString title(CString('x', length - prefix.GetLength()));
        const CString tip = RadioTrayTip(1, title);
        EXPECT_EQ(length < 127 ? length : 127, tip.GetLength());
        // Find returns 0 only when the prefix still stands at the start, so the cut has to fall on
        // the title's end.
        EXPECT_EQ(0, tip.Find(prefix));
    }
}

TEST(RadioPageText, KeysOfTheStationList)
{
    struct Case
    {
        WORD key;
        bool ctrl;
        bool alt;
        RadioListKey action;
    };
    // The modifiers decide as much as the key does. Return opens the properties with Alt, plays
    // with Ctrl and does nothing alone; S saves the list with Alt but stops with Ctrl.
    const Case cases[] = {
        {VK_RETURN, false, true, RadioListKey::Properties},
        {'S', false, true, RadioListKey::SaveList},
        {'S', true, false, RadioListKey::Stop},
        {VK_DELETE, false, false, RadioListKey::Delete},
        {'F', true, false, RadioListKey::Search},
        {'F', false, false, RadioListKey::None},
        {VK_F3, false, false, RadioListKey::FindNext},
        {VK_F10, true, false, RadioListKey::ToggleScan},
        {VK_F10, false, false, RadioListKey::Next},
        {'A', true, false, RadioListKey::SelectAll},
        {'R', true, false, RadioListKey::Record},
        {VK_F9, false, false, RadioListKey::Previous},
        {VK_BROWSER_BACK, false, false, RadioListKey::Previous},
        {VK_BROWSER_FORWARD, false, false, RadioListKey::Next},
        {VK_VOLUME_MUTE, false, false, RadioListKey::Mute},
        {'M', true, false, RadioListKey::Mute},
        {VK_MEDIA_PLAY_PAUSE, false, false, RadioListKey::Play},
        {'X', true, false, RadioListKey::StopAll},
        {VK_MEDIA_STOP, false, false, RadioListKey::Stop},
        {VK_F8, false, false, RadioListKey::PlayBelow},
        {VK_MEDIA_PREV_TRACK, false, false, RadioListKey::PlayAbove},
        {VK_BROWSER_FAVORITES, false, false, RadioListKey::Favorites},
        {VK_F2, false, false, RadioListKey::OnlineSearch},
        {'O', true, false, RadioListKey::OnlineSearch},
        {VK_SPACE, false, false, RadioListKey::Play},
        {VK_RETURN, true, false, RadioListKey::Play},
        {VK_RETURN, false, false, RadioListKey::None},
        {'P', true, false, RadioListKey::Play},
        // Alt with other keys falls through to the ordinary table.
        {VK_SPACE, false, true, RadioListKey::Play},
        {VK_DELETE, false, true, RadioListKey::Delete},
        {'Q', true, true, RadioListKey::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " ctrl " << c.ctrl << " alt " << c.alt);
        // The cast to int makes a failed comparison print plain numbers for the scoped enum.
        EXPECT_EQ(static_cast<int>(c.action), static_cast<int>(ClassifyRadioListKey(c.key, c.ctrl, c.alt)));
    }
    // The online check needs Ctrl and Shift together.
    EXPECT_EQ(static_cast<int>(RadioListKey::OnlineCheck),
              static_cast<int>(ClassifyRadioListKey(VK_F12, true, false, true)));
    // The fourth argument is Shift. Taking away either modifier must leave F12 without an action.
    EXPECT_EQ(static_cast<int>(RadioListKey::None), static_cast<int>(ClassifyRadioListKey(VK_F12, true, false, false)));
    EXPECT_EQ(static_cast<int>(RadioListKey::None), static_cast<int>(ClassifyRadioListKey(VK_F12, false, false, true)));
}

}  // namespace
