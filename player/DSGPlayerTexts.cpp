/*
 * Builds the player's visible texts from string resources and numbers, and converts ANSI text to
 * the wide strings that GDI+ needs. An unknown state reads as no file.
 */
#include "DSGPlayerTexts.h"

#include "DSGPlayerTypes.h"

#include <KorAppHelpers.h>

UINT DSGStateTextId(int state)
{
    switch (state) {
    case Playing:
        return IDS_PLAYER_PLAYING;
    case Paused:
        return IDS_PLAYER_PAUSED;
    case Stopped:
        return IDS_PLAYER_STOPPED;
    default:
        return IDS_PLAYER_NO_FILE;
    }
}

CString DSGTimeText(LONGLONG position, LONGLONG duration, const KorTimeTextLocale& locale)
{
    const DWORD flags = KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME | KOR_TIMETEXT_MILLISECONDS;
    return KorFormatDurationText(position, flags, locale) + " / " + KorFormatDurationText(duration, flags, locale);
}

CString DSGTimeText(LONGLONG position, LONGLONG duration)
{
    return DSGTimeText(position, duration, KorGetUserTimeTextLocale());
}

CString DSGDiscCaption(LONG titleChapter, bool audioCd)
{
    // Both halves count from 0 and are shown from 1: 0x00020004 is title 3, chapter 5, and
    // 0x0002FFFF is title 3 as a whole. The unsigned cast keeps the sign out of the shift.
    const int title = static_cast<int>((static_cast<ULONG>(titleChapter) >> 16) & 0xFFFF);
    const int chapter = static_cast<int>(titleChapter & 0xFFFF);
    const bool hasChapter = titleChapter != -1 && chapter != 0xFFFF;
    CString caption;
    if (audioCd) {
        if (hasChapter)
            caption.Format(LoadModuleString(IDS_PLAYER_TRACK), chapter + 1);
        else
            caption = LoadModuleString(IDS_PLAYER_AUDIO_CD);
    } else if (hasChapter) {
        caption.Format(LoadModuleString(IDS_PLAYER_TITLE_CHAPTER), title + 1, chapter + 1);
    } else {
        caption.Format(LoadModuleString(IDS_PLAYER_TITLE), title + 1);
    }
    return caption;
}

std::wstring DSGWide(LPCSTR text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The length includes the terminating null, so 1 means an empty text and 0 a failed
    // conversion; both give an empty string. For "abc" it is 4, and the final resize drops the
    // null.
    if (length <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}
