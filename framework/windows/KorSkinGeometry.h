// The arithmetic of skinned buttons: the skin description's text and focus
// rectangles with their defaults, the placement of a state picture, the nine
// cells that stretch a small skin to any size, and the shortening of captions.
#pragma once

#include <KorGdiPlus.h>

#include <functional>
#include <string>

// The rectangles of one state of a skin, in the state picture's coordinates.
struct KorSkinStateGeometry
{
    Gdiplus::Rect source;  // the state's part inside the skin
    Gdiplus::Rect textRect;
    Gdiplus::Rect focusRect;
    Gdiplus::Point overlayCentre;
};

// States of a skin: normal, hot, pressed, disabled.
enum : int { KOR_SKIN_NORMAL, KOR_SKIN_HOT, KOR_SKIN_PRESSED, KOR_SKIN_DISABLED, KOR_SKIN_STATE_COUNT };

// Applies the description ("NT=3,5,15,12 HF=...") to the four states: a key
// that is present sets its value (zero when its numbers do not read), a
// missing key keeps the value and takes the default (text rectangles only
// with bShowText, overlay centres only with bHasOverlay). The source
// rectangles must be set.
void KorApplySkinDescription(const std::string& description, bool bShowText, bool bHasOverlay,
                             KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT]);

// Where the state picture (w x h) is drawn inside the item by the low four
// placement bits; false for the placements that paint no picture (8 to 15).
bool KorSkinDestination(int nPlacement, const Gdiplus::Rect& item, int w, int h, Gdiplus::Rect& dest);

// The nine cells of a w x h state picture, row by row.
void KorNineCellSources(int w, int h, Gdiplus::Rect cells[9]);
// The size of the stretched picture for a client size: at least the corners together.
Gdiplus::Size KorNineCellTargetSize(const Gdiplus::Rect sources[9], int clientWidth, int clientHeight);
// Where each cell goes in the stretched picture: corners keep their size, edges
// and centre stretch.
void KorNineCellDestinations(const Gdiplus::Rect sources[9], Gdiplus::Size target, Gdiplus::Rect dest[9]);
// The first source cell holding the point; 9 for none.
int KorFindNineCell(const Gdiplus::Rect sources[9], Gdiplus::Point point);
// A rectangle of the state picture moved (and grown) into the stretched picture.
Gdiplus::Rect KorMapRectNineCell(const Gdiplus::Rect& rect, const Gdiplus::Rect sources[9],
                                 const Gdiplus::Rect dest[9]);
// A point of the state picture moved into the stretched picture through the
// cell holding it (edge and centre cells scale).
Gdiplus::Point KorMapPointNineCell(Gdiplus::Point point, const Gdiplus::Rect sources[9], const Gdiplus::Rect dest[9]);

// The caption to draw in a width: the caption itself when it fits, else its
// first i characters and "..." for the largest i that fits; the caption
// uncut when nothing fits. measure gives the width of a text ("&" removed).
std::string KorShortenCaption(const std::string& caption, float maxWidth,
                              const std::function<float(const std::string&)>& measure);
