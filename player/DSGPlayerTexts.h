// The texts the preview player shows: the state, the time of the status row
// and the caption of a disc title, chapter or track.
#pragma once

#include <afx.h>

#include <KorTimeText.h>

#include <string>

// The string id of a play state's name.
UINT DSGStateTextId(int state);
// "position / duration" with hours, minutes, seconds and milliseconds.
CString DSGTimeText(LONGLONG position, LONGLONG duration, const KorTimeTextLocale& locale);
CString DSGTimeText(LONGLONG position, LONGLONG duration);
// The caption of a packed title (high 16 bits) and chapter (low 16 bits,
// 0xFFFF for the whole title); an audio CD names a track, or the disc.
CString DSGDiscCaption(LONG titleChapter, bool audioCd);
// The text in the ANSI code page as a wide string.
std::wstring DSGWide(LPCSTR text);
