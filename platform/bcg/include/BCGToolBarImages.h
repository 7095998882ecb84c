// A strip of equally sized button images taken from bitmap resources; the
// light grey of MFC's toolbar bitmaps (RGB 192, 192, 192) is transparent.
#pragma once

#include <afxcmn.h>

class CBCGToolBarImages
{
public:
    CBCGToolBarImages() = default;
    CBCGToolBarImages(const CBCGToolBarImages&) = delete;
    CBCGToolBarImages& operator=(const CBCGToolBarImages&) = delete;

    // The size of every image; set before the first Load.
    void SetImageSize(SIZE sizeImage) { m_sizeImage = sizeImage; }
    CSize GetImageSize() const { return m_sizeImage; }
    // The images of a bitmap, cut by the image size, after the ones there
    // (bAdd) or in their place. The module defaults to the resource module.
    BOOL Load(UINT uiResID, HINSTANCE hinstRes = nullptr, BOOL bAdd = FALSE);
    int GetCount() const { return m_images.GetSafeHandle() != nullptr ? m_images.GetImageCount() : 0; }
    void Clear() { m_images.DeleteImageList(); }

    // The image with its top-left corner at (x, y); disabled images are
    // drawn embossed in grey.
    BOOL Draw(CDC* pDC, int x, int y, int iImage, BOOL bDisabled = FALSE) const;

private:
    CSize m_sizeImage{16, 16};
    mutable CImageList m_images;
};
