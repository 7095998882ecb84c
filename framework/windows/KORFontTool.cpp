/*
 * Makes GDI and GDI+ fonts by copying a shared base LOGFONT and changing height, weight or angle
 * in the copy. The tool holds only references to the description and its loaded flag, so tools on
 * the same pair share one load. LoadDefaultFont has to succeed before a font can be created.
 */
#include "KORFontTool.h"

#include "KORWinAppBase.h"
#include "KorTrace.h"

namespace {

int ScreenHeightOfPoints(int nPoints)
{
    HDC hDC = ::GetDC(nullptr);
    // Ten points at 96 dpi give 10 * 96 / 72 = 13.3, rounded to 13. The result is positive, which
    // GDI reads as cell height rather than character height.
    int height = ::MulDiv(nPoints, ::GetDeviceCaps(hDC, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, hDC);
    return height;
}

std::unique_ptr<Gdiplus::Font> GdipFontOf(const LOGFONT& logFont)
{
    HDC hDC = ::GetDC(nullptr);
    auto font = std::make_unique<Gdiplus::Font>(hDC, &logFont);
    ::ReleaseDC(nullptr, hDC);
    // The GDI+ constructor does not throw when it cannot use the description; only the status
    // tells, and a failure becomes null here.
    if (font->GetLastStatus() != Gdiplus::Ok)
        font.reset();
    return font;
}

}  // namespace

CKORFontTool CKORFontTool::ForApplication()
{
    CKORWinAppBase* pApp = KorGetApp();
    // Without an application (tools and tests): filled by the first caller,
    // on the main thread.
    static LOGFONT s_fallback = {};
    static bool s_bFallbackLoaded = false;
    CKORFontTool tool = pApp != nullptr ? CKORFontTool(pApp->m_DefaultFont, pApp->m_bDefaultFontLoaded)
                                        : CKORFontTool(s_fallback, s_bFallbackLoaded);
    // The result is not checked here: after a failed load the flag stays false and the create
    // methods answer E_FAIL.
    tool.LoadDefaultFont();
    return tool;
}

HRESULT CKORFontTool::LoadDefaultFont()
{
    if (m_bLoaded)
        return S_FALSE;
    // The system font is tried only when reading the GUI font fails.
    if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_logFont), &m_logFont) == 0 &&
        ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(m_logFont), &m_logFont) == 0)
        return E_FAIL;
    m_bLoaded = true;
    return S_OK;
}

HRESULT CKORFontTool::CreateFont(int nHeight, std::unique_ptr<CFont>* ppFont, int nWeight, int nEscapement) const
{
    if (!m_bLoaded)
        return TraceHResult(".\\KORFontTool", 38, E_FAIL);
    if (ppFont == nullptr)
        return TraceHResult(".\\KORFontTool", 42, E_POINTER);
    LOGFONT logFont = m_logFont;
    if (nHeight != 0)
        logFont.lfHeight = nHeight;
    if (nWeight != 0)
        logFont.lfWeight = nWeight;
    logFont.lfEscapement = nEscapement;
    logFont.lfOrientation = nEscapement;
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&logFont)) {
        // A refused weight is no reason to go without a font, so the base weight is tried once
        // more. On failure *ppFont keeps what it held.
        logFont.lfWeight = m_logFont.lfWeight;
        if (!font->CreateFontIndirect(&logFont))
            return E_FAIL;
    }
    *ppFont = std::move(font);
    return S_OK;
}

HRESULT CKORFontTool::CreatePointFont10(std::unique_ptr<CFont>* ppFont, int nWeight, int nEscapement) const
{
    return CreateFont(ScreenHeightOfPoints(10), ppFont, nWeight, nEscapement);
}

HRESULT CKORFontTool::CreateGdipFont(int nHeight, std::unique_ptr<Gdiplus::Font>* ppFont, int nWeight) const
{
    if (!m_bLoaded)
        return TraceHResult(".\\KORFontTool", 89, E_FAIL);
    if (ppFont == nullptr)
        return TraceHResult(".\\KORFontTool", 94, E_POINTER);
    LOGFONT logFont = m_logFont;
    logFont.lfEscapement = 0;
    logFont.lfOrientation = 0;
    if (nHeight != 0)
        logFont.lfHeight = nHeight;
    if (nWeight != 0)
        logFont.lfWeight = nWeight;
    auto font = GdipFontOf(logFont);
    // Without a requested weight a second try would use the same description. If no try succeeds,
    // *ppFont becomes null with S_OK, so callers must test the pointer.
    if (font == nullptr && nWeight != 0) {
        logFont.lfWeight = m_logFont.lfWeight;
        font = GdipFontOf(logFont);
    }
    *ppFont = std::move(font);
    return S_OK;
}

HRESULT CKORFontTool::CreateGdipPointFont(std::unique_ptr<Gdiplus::Font>* ppFont, int nPoints, int nWeight) const
{
    return CreateGdipFont(ScreenHeightOfPoints(nPoints), ppFont, nWeight);
}
