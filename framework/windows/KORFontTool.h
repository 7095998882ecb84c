// GDI and GDI+ fonts derived from one base font description (the
// application keeps one, filled from the default GUI font at start-up).
#pragma once

#include "KorGdiPlus.h"

#include <memory>

class CKORFontTool
{
public:
    // Works on the description and its loaded flag, which the caller owns.
    CKORFontTool(LOGFONT& logFont, bool& bLoaded) : m_logFont(logFont), m_bLoaded(bLoaded) {}
    // The tool on the application's default font (loaded when it was not yet).
    static CKORFontTool ForApplication();

    // S_OK when loaded now, S_FALSE when loaded before, E_FAIL: the default
    // GUI font, else the system font.
    HRESULT LoadDefaultFont();
    // A copy of the description with the height and weight when not 0 and
    // the escapement as escapement and orientation. E_FAIL when the
    // description is not loaded, E_POINTER without an out pointer.
    HRESULT CreateFont(int nHeight, std::unique_ptr<CFont>* ppFont, int nWeight = 0, int nEscapement = 0) const;
    // CreateFont with the height of 10 points on the screen.
    HRESULT CreatePointFont10(std::unique_ptr<CFont>* ppFont, int nWeight = 0, int nEscapement = 0) const;
    HRESULT CreateGdipFont(int nHeight, std::unique_ptr<Gdiplus::Font>* ppFont, int nWeight = 0) const;
    HRESULT CreateGdipPointFont(std::unique_ptr<Gdiplus::Font>* ppFont, int nPoints, int nWeight = 0) const;

private:
    LOGFONT& m_logFont;
    bool& m_bLoaded;
};
