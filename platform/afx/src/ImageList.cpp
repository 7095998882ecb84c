/*
 * Wraps a common-controls image list handle and keeps the thread's handle map in step with it. The
 * Create overloads make a handle and pass it to Attach, which records the object as the permanent
 * one for that handle. Detach undoes both, and DeleteImageList destroys what Detach returns. The
 * map belongs to the thread state, so an object has to be attached and detached on the same
 * thread.
 */
#include "ThreadState.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::~CImageList()
{
    // Destroys the list that is still attached; call Detach first when the handle has to outlive
    // the object.
    DeleteImageList();
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    return AfxGetThreadState().imageLists.FromHandle(hImageList, [] { return new CImageList; });
}

void PASCAL CImageList::DeleteTempMap()
{
    AfxGetThreadState().imageLists.DeleteTemporary();
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // A failed ImageList_Create or ImageList_LoadImage arrives here as null, which is how the
    // Create overloads come to return FALSE.
    if (hImageList == nullptr)
        return FALSE;
    AfxGetThreadState().imageLists.SetPermanent(hImageList, this);
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // The handle is saved before the member is cleared. It goes to the caller, who then has to
    // destroy it.
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList != nullptr)
        AfxGetThreadState().imageLists.RemovePermanent(hImageList, this);
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                       LR_CREATEDIBSECTION));
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    // Detach comes first, so neither the map nor the member still names the handle once it is
    // destroyed.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    // ImageList_Add copies the pixels, so the caller keeps both bitmaps. It returns the index of
    // the first new image, or -1.
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         static_cast<HBITMAP>(pbmMask->GetSafeHandle()));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(m_hImageList, nImage, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                             static_cast<HBITMAP>(pbmMask->GetSafeHandle()));
}
