/*
 * Builds the radio page's display texts from a ContentInfo or a title and maps key presses to list
 * commands. RadioTitleText and RadioStoringText start from JoinTitleTexts and fall back to another
 * text when it gives nothing. Patterns come from the string table and are filled by FormatString,
 * directly or through FormatWith. Nothing here keeps state between calls.
 */
#include "RadioPageText.h"

#include <ContentInfo.h>
#include <KorAppHelpers.h>
#include <RadioResource.h>
#include <RadioState.h>

#include <windows.h>

namespace {

const int kTipLength = 127;

// FormatMessage of the string with the inserts.
CString FormatString(UINT id, DWORD_PTR* inserts)
{
    CString result;
    const CString pattern = LoadModuleString(id);
    char* formatted = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // into formatted, hence the cast of a pointer to a pointer; LocalFree must release it. inserts
    // needs an entry for each one the pattern names. On failure the result stays empty.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                       static_cast<LPCSTR>(pattern), 0, 0, reinterpret_cast<LPSTR>(&formatted), 0,
                       reinterpret_cast<va_list*>(inserts)) &&
        formatted) {
        result = formatted;
        LocalFree(formatted);
    }
    return result;
}

CString FormatWith(UINT id, const CString& text)
{
    // The text goes in as an insert, not as the pattern, so a percent sign in a title is kept as
    // it is.
    DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(static_cast<LPCSTR>(text))};
    return FormatString(id, inserts);
}

}  // namespace

CString JoinTitleTexts(const ContentInfo& record)
{
    CString joined;
    for (int i = 0; i < static_cast<int>(ContentInfo::kTrackTexts); ++i) {
        const CString text = record.GetTrackText(i);
        if (text.IsEmpty())
            continue;
        // The texts "", "A", "", "B" give "A - B".
        if (!joined.IsEmpty())
            joined += " - ";
        joined += text;
    }
    return joined;
}

CString RadioTitleText(const ContentInfo& record)
{
    const CString joined = JoinTitleTexts(record);
    return joined.IsEmpty() ? LoadModuleString(IDS_RADIO_UNKNOWN) : joined;
}

CString RadioStoringText(const ContentInfo& record, bool skipping)
{
    const CString joined = JoinTitleTexts(record);
    // skipping has no effect here: without title texts the storing pattern is used.
    if (joined.IsEmpty())
        return FormatWith(IDS_RADIO_STORING, record.GetFileText());
    return FormatWith(skipping ? IDS_RADIO_SKIPPING : IDS_RADIO_STORING, joined);
}

CString RadioStreamInfoText(const ContentInfo& record)
{
    // FormatMessage reads a plain insert as a string pointer, so the pattern must mark these three
    // as numbers.
    DWORD_PTR inserts[] = {static_cast<DWORD_PTR>(record.Bitrate), static_cast<DWORD_PTR>(record.Channels),
                           static_cast<DWORD_PTR>(record.SampleRate)};
    return FormatString(IDS_RADIO_STREAM_INFO, inserts);
}

CString RadioShownTitle(const CString& title)
{
    CString lower = title;
    lower.MakeLower();
    return lower.Find("unknown - unknown") >= 0 ? LoadModuleString(IDS_RADIO_UNKNOWN) : title;
}

CString RadioTrayTip(int radioState, const CString& title)
{
    CString tip;
    if (radioState == RADIO_PLAYING)
        tip = LoadModuleString(IDS_RADIO_NOW_PLAYING);
    else if (radioState == RADIO_RECORDING)
        tip = LoadModuleString(IDS_RADIO_NOW_RECORDING);
    // In other states the tip starts with this space.
    tip += " ";
    tip += title;
    // The prefix and space count too: a prefix of 12 characters leaves 127 - 13 = 114 for the
    // title.
    return tip.GetLength() > kTipLength ? tip.Left(kTipLength) : tip;
}

RadioListKey ClassifyRadioListKey(WORD key, bool ctrl, bool alt, bool shift)
{
    // Alt is tested first, since the switch ignores it: Ctrl+Alt+S saves the list, where Ctrl+S
    // alone stops.
    if (alt && key == VK_RETURN)
        return RadioListKey::Properties;
    if (alt && key == 'S')
        return RadioListKey::SaveList;
    // Shift counts for F12 only, so Ctrl+Shift+A still selects all.
    switch (key) {
    case VK_DELETE:
        return RadioListKey::Delete;
    case 'F':
        return ctrl ? RadioListKey::Search : RadioListKey::None;
    case VK_F3:
        return RadioListKey::FindNext;
    case VK_F10:
        return ctrl ? RadioListKey::ToggleScan : RadioListKey::Next;
    case 'A':
        return ctrl ? RadioListKey::SelectAll : RadioListKey::None;
    case 'R':
        return ctrl ? RadioListKey::Record : RadioListKey::None;
    case VK_F9:
    case VK_BROWSER_BACK:
        return RadioListKey::Previous;
    case VK_BROWSER_FORWARD:
        return RadioListKey::Next;
    case VK_VOLUME_MUTE:
        return RadioListKey::Mute;
    case 'M':
        return ctrl ? RadioListKey::Mute : RadioListKey::None;
    case VK_MEDIA_PLAY_PAUSE:
    case VK_SPACE:
        return RadioListKey::Play;
    case 'X':
        return ctrl ? RadioListKey::StopAll : RadioListKey::None;
    case VK_MEDIA_STOP:
        return RadioListKey::Stop;
    case 'S':
        return ctrl ? RadioListKey::Stop : RadioListKey::None;
    case VK_F8:
    case VK_MEDIA_NEXT_TRACK:
        return RadioListKey::PlayBelow;
    case VK_F7:
    case VK_MEDIA_PREV_TRACK:
        return RadioListKey::PlayAbove;
    case VK_BROWSER_FAVORITES:
        return RadioListKey::Favorites;
    case VK_BROWSER_SEARCH:
    case VK_F2:
        return RadioListKey::OnlineSearch;
    case 'O':
        return ctrl ? RadioListKey::OnlineSearch : RadioListKey::None;
    case VK_F12:
        return ctrl && shift ? RadioListKey::OnlineCheck : RadioListKey::None;
    case VK_RETURN:
    case 'P':
        return ctrl ? RadioListKey::Play : RadioListKey::None;
    default:
        return RadioListKey::None;
    }
}
