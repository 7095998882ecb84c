/*
 * Keeps equally sized images in an image list and draws them normally or greyed. The image size
 * must be set before the first Load, which creates the list with it.
 */
#include "BCGToolBarImages.h"

namespace {
const COLORREF kTransparent = RGB(192, 192, 192);
}

BOOL CBCGToolBarImages::Load(UINT uiResID, HINSTANCE hinstRes, BOOL bAdd)
{
    HINSTANCE hInst = hinstRes != nullptr ? hinstRes : AfxGetResourceHandle();
    auto hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(hInst, MAKEINTRESOURCEA(uiResID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hBitmap == nullptr)
        return FALSE;
    // Done only after the bitmap has loaded, so a missing resource leaves the old images in place.
    if (!bAdd)
        Clear();
    BOOL bDone = m_images.GetSafeHandle() != nullptr ||
                 m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 0, 8);
    // The bitmap is cut into images by width: 160 pixels at 16 each add ten. Pixels of the mask
    // colour become transparent.
    bDone = bDone && ::ImageList_AddMasked(m_images.GetSafeHandle(), hBitmap, kTransparent) != -1;
    ::DeleteObject(hBitmap);
    return bDone;
}

BOOL CBCGToolBarImages::Draw(CDC* pDC, int x, int y, int iImage, BOOL bDisabled) const
{
    if (iImage < 0 || iImage >= GetCount())
        return FALSE;
    if (!bDisabled)
        return m_images.Draw(pDC, iImage, CPoint(x, y), ILD_TRANSPARENT);
    HICON hIcon = ::ImageList_GetIcon(m_images.GetSafeHandle(), iImage, ILD_TRANSPARENT);
    BOOL bDone = ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, x, y,
                              m_sizeImage.cx, m_sizeImage.cy, DST_ICON | DSS_DISABLED);
    ::DestroyIcon(hIcon);
    return bDone;
}
