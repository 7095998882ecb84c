// The radio page's texts and key table, apart from its window.
#pragma once

#include <afx.h>

struct ContentInfo;

// The record's non-empty title texts joined with " - "; empty when none.
CString JoinTitleTexts(const ContentInfo& record);
// The joined title texts, or "Unknown" when all are empty.
CString RadioTitleText(const ContentInfo& record);
// "Storing: ..." (or "Skipping: ...") with the titles, else with the record's file name.
CString RadioStoringText(const ContentInfo& record, bool skipping);
// "128 Kbit/s , 2 Channel(s), 44100 Hz" from the record's numbers.
CString RadioStreamInfoText(const ContentInfo& record);
// The title label's text: "Unknown" for a title holding "unknown - unknown".
CString RadioShownTitle(const CString& title);
// The notification tip for a RadioState: its prefix, a space and the title,
// at most 127 characters.
CString RadioTrayTip(int radioState, const CString& title);

// What a key of the station list does.
enum class RadioListKey {
    None,
    Properties,
    SaveList,
    Delete,
    Search,
    FindNext,
    ToggleScan,
    SelectAll,
    Record,
    Previous,
    Next,
    Mute,
    Play,
    StopAll,
    Stop,
    PlayBelow,
    PlayAbove,
    Favorites,
    OnlineSearch,
    // Ctrl+Shift+F12: the online station check, which no command starts.
    OnlineCheck,
};
RadioListKey ClassifyRadioListKey(WORD key, bool ctrl, bool alt, bool shift = false);
