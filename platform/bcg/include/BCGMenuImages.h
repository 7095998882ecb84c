// The pack's small menu images: 9 by 9 glyphs (arrows, close, minimise, the
// check mark) drawn in one colour by the state.
#pragma once

#include <afxwin.h>

class CBCGMenuImages
{
public:
    enum IMAGES_IDS {
        IdArowDown,
        IdArowRight,
        IdArowUp,
        IdArowLeft,
        IdClose,
        IdMinimize,
        IdCheck,
    };

    enum IMAGE_STATE {
        ImageBlack,
        ImageGray,
    };

    static CSize Size() { return CSize(9, 9); }

    // Draws the image centred in the rectangle.
    static void Draw(CDC* pDC, IMAGES_IDS id, const CRect& rectImage, IMAGE_STATE state = ImageBlack);
};
