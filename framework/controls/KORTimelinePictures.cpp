/*
 * Builds what the timeline needs before it can paint: tooltips, fonts, button pictures, film
 * strips and cursors. CreateResources sets the order: fonts and mode texts first, then the
 * pictures cut from resource strips, then Layout, and then the mode button, whose size and place
 * follow from the text ink and the overview rectangle. The button pictures end up in m_Buttons,
 * one for each state, with the disabled one made as a grayscale copy of the normal one.
 */
#include "KORTimeline.h"

#include <KORFontTool.h>

#include <algorithm>

using namespace Gdiplus;

namespace {

const UINT IDM_MODE_MENU = 28051;
const UINT ID_DELETE_MODE = 32792;
const UINT ID_COPY_MODE = 32793;
const ARGB KEY_COLOUR = 0xFFFF00FF;

// Clones a full-height column of the strip; a failed clone gives null, so callers test the picture
// and not a GDI+ status.
std::unique_ptr<Bitmap> CutPicture(Bitmap& strip, INT x, INT width)
{
    std::unique_ptr<Bitmap> part(
        strip.Clone(Rect(x, 0, width, static_cast<INT>(strip.GetHeight())), PixelFormat32bppARGB));
    if (part != nullptr && part->GetLastStatus() != Ok)
        part.reset();
    return part;
}

}  // namespace

std::wstring CKORTimeline::Wide(LPCSTR text)
{
    // With -1 as the source length the count includes the terminating zero.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // At least one character is kept so that &wide[0] stays valid when the count is 0; cutting at
    // wcslen then drops the terminator.
    std::wstring wide(length > 0 ? length : 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

void CKORTimeline::CreateResources()
{
    // The window handle shows whether the tooltip exists already, so a repeated call does not
    // create it or add its tools twice.
    if (m_ToolTip.m_hWnd == nullptr && m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
        // An empty rectangle contains no point, so a tool stays silent until it is given a place.
        const RECT none = {0, 0, 0, 0};
        for (UINT nTool = 1; nTool <= 17; ++nTool) {
            CString text;
            // Tools 3 to 15 take consecutive strings, 30255 for tool 3 up to 30267 for tool 15.
            // Tools 1 and 2 start empty because UpdateToolTips words them while the mouse moves.
            if (nTool >= 3 && nTool <= 15)
                text = CString(MAKEINTRESOURCEA(30255 + nTool - 3));
            else if (nTool == 16)
                text = CString(MAKEINTRESOURCEA(30270));
            else if (nTool == 17)
                text = CString(MAKEINTRESOURCEA(30271));
            m_ToolTip.AddTool(this, text, &none, nTool);
        }
        m_ToolTip.Activate(TRUE);
    }

    if (m_pFont == nullptr) {
        CKORFontTool fonts = CKORFontTool::ForApplication();
        fonts.CreateGdipPointFont(&m_pFont, 8, 0);
        fonts.CreateGdipPointFont(&m_pBoldFont, 8, 700);
        if (m_pFont != nullptr) {
            CClientDC dc(this);
            Graphics graphics(dc.GetSafeHdc());
            LOGFONTA logFont = {};
            if (m_pFont->GetLogFontA(&graphics, &logFont) == Ok)
                m_GdiFont.CreateFontIndirect(&logFont);
        }
    }

    CMenu modes;
    // The menu is loaded only to read its two texts, which must be known before
    // MakeModeButtonPictures measures them.
    if (modes.LoadMenu(IDM_MODE_MENU) && modes.GetSubMenu(0) != nullptr) {
        modes.GetSubMenu(0)->GetMenuString(ID_COPY_MODE, m_strCopyMode, MF_BYCOMMAND);
        modes.GetSubMenu(0)->GetMenuString(ID_DELETE_MODE, m_strDeleteMode, MF_BYCOMMAND);
    }

    LoadButtonPictures();
    // The mode button is measured from the overview's place.
    Layout();
    MakeModeButtonPictures();

    m_FilmStripFocused.Load(m_Style.nFilmStripFocused, RT_BITMAP);
    m_FilmStrip.Load(m_Style.nFilmStrip, RT_BITMAP);
    m_nFilmStrip = static_cast<int>(m_FilmStripFocused.GetHeight());

    for (size_t i = 0; i < m_Cursors.size(); ++i) {
        // Slots that are already filled keep their cursor on a repeated call.
        if (m_Cursors[i] == nullptr)
            m_Cursors[i] = static_cast<HCURSOR>(::LoadImageA(
                AfxGetResourceHandle(), MAKEINTRESOURCEA(m_Style.cursors[i]), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    }
}

void CKORTimeline::LoadButtonPictures()
{
    // The loop stops before the mode button, which is drawn in MakeModeButtonPictures and not
    // loaded.
    for (int nButton = 0; nButton < TL_BUTTON_MODE; ++nButton) {
        TLButton& button = m_Buttons[nButton];
        for (auto& pPicture : button.pictures)
            pPicture.reset();
        if (m_Style.buttonPictures[nButton] == 0)
            continue;
        ResBitmap strip;
        if (!strip.Load(m_Style.buttonPictures[nButton], "PNG"))
            continue;
        // The strip holds its states side by side in equal thirds; a width of 92 gives three
        // pictures of 30 and leaves the last 2 columns unused.
        const INT third = static_cast<INT>(strip.GetWidth()) / 3;
        if (third <= 0)
            continue;
        for (int nState = TL_STATE_NORMAL; nState <= TL_STATE_PRESSED; ++nState)
            button.pictures[nState] = CutPicture(*strip.Get(), nState * third, third);
        if (button.pictures[TL_STATE_NORMAL] != nullptr)
            button.pictures[TL_STATE_DISABLED].reset(
                KorCreateGrayscaleBitmap(*button.pictures[TL_STATE_NORMAL], KEY_COLOUR, KEY_COLOUR));
    }
}

void CKORTimeline::MakeModeButtonPictures()
{
    TLButton& button = m_Buttons[TL_BUTTON_MODE];
    if (m_pFont == nullptr)
        return;
    // The two mode texts' ink right- and bottom-aligned at the overview's top right corner.
    Bitmap scratch(1, 1, PixelFormat32bppARGB);
    Graphics measuring(&scratch);
    const SizeF copy = InkSize(measuring, m_strCopyMode), remove = InkSize(measuring, m_strDeleteMode);
    // The larger width and height of the two texts are taken, so the same button holds either of
    // them.
    const SizeF ink(std::max(copy.Width, remove.Width), std::max(copy.Height, remove.Height));
    const RectF united(m_Geometry.overview.GetRight() - 1 - ink.Width, m_Geometry.overview.Y - 5 - ink.Height,
                       ink.Width, ink.Height);
    Rect box = KorRectFToRect(united);
    // Moving X and Y back by what the size gains keeps the right and bottom edges in place; an ink
    // box of 60 x 10 becomes 88 x 16.
    box.X -= 28;
    box.Width += 28;
    box.Y -= 6;
    box.Height += 6;
    button.rect = box;

    const INT w = box.Width, h = box.Height;
    // Top row of the arrow, which is 7 pixels high. With w = 88 and h = 16, c is 5 and the corners
    // are (74, 5), (81, 5) and (77, 12).
    const INT c = (h - 7) / 2 + 1;
    const ARGB fills[] = {0xFFEDF9DB, 0xFFF4CFA3, 0xFFF4CFA3};
    for (int nState = TL_STATE_NORMAL; nState <= TL_STATE_PRESSED; ++nState) {
        // DrawRectangle puts its right and bottom lines at w and h, so the bitmap needs one more
        // pixel each way.
        auto pPicture = std::make_unique<Bitmap>(w + 1, h + 1, PixelFormat32bppARGB);
        Graphics graphics(pPicture.get());
        graphics.Clear(Color(fills[nState]));
        Pen frame(Color(m_Style.clrTimeLabelFrame), 1.0f);
        graphics.DrawRectangle(&frame, 0, 0, w, h);
        SolidBrush arrow{Color(m_Style.clrTimeLabelText)};
        const Point triangle[] = {Point(w - 14, c), Point(w - 7, c), Point((2 * w - 21) / 2, c + 7)};
        graphics.FillPolygon(&arrow, triangle, 3);
        button.pictures[nState] = std::move(pPicture);
    }
    button.pictures[TL_STATE_DISABLED].reset(
        KorCreateGrayscaleBitmap(*button.pictures[TL_STATE_NORMAL], KEY_COLOUR, KEY_COLOUR));
    // Tool 16 belongs to the mode button and can be placed only now that its box is known.
    if (m_ToolTip.m_hWnd != nullptr) {
        const RECT rect = KorGdipRectToRect(box);
        m_ToolTip.SetToolRect(this, 16, &rect);
    }
}
