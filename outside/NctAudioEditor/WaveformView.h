// The editor's picture: the visible span of the sound drawn as one band per
// channel (each column the least and greatest sample it covers), the
// selection's columns on their own background and in their own colour, and a
// time scale line between the bands. Also the frames that columns show, for
// selecting with the mouse.
#pragma once

#include "EditSession.h"

#include <windows.h>

struct WaveformColors
{
    COLORREF background = RGB(255, 255, 255);
    COLORREF scales = RGB(0xF0, 0xF0, 0xF0);
    COLORREF waveform = RGB(0, 0, 0);
    COLORREF selectedWaveform = RGB(0xFC, 0xE6, 0xB3);
    COLORREF selectedBackground = RGB(0x80, 0x80, 0x80);
};

void PaintWaveform(HDC dc, const RECT& area, const CEditSession& session, const WaveformColors& colors);

// The frame at a column of an area of the given width (held within the view).
size_t FrameAtColumn(const CEditSession& session, int column, int width);
