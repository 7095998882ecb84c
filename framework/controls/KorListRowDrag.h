// Rows of a list control dragged out of it with their picture: the owner
// window captures the mouse while the picture follows it, and learns at the
// release whether the rows were dropped outside the list.
#pragma once

#include <afxcmn.h>

#include <memory>

class KorListRowDrag
{
public:
    // The cursor shown while the mouse is outside the list.
    void SetOutsideCursor(HCURSOR hCursor) { m_hOutsideCursor = hCursor; }
    // Starts at the list's LVN_BEGINDRAG; nothing without a selected row.
    void Begin(CWnd* pOwner, CListCtrl& list, const NMLISTVIEW& begin);
    // Moves the picture to the owner's client point; false when no drag runs.
    bool Move(CWnd* pOwner, CPoint point);
    // Ends a drag at the owner's client point; false when none ran, else
    // whether it ended outside the list.
    bool Drop(CWnd* pOwner, CPoint point, bool& bOutside);
    // Ends a running drag (the capture went elsewhere); false when none ran.
    bool End(CWnd* pOwner);

private:
    CListCtrl* m_pList = nullptr;
    std::unique_ptr<CImageList> m_image;
    HCURSOR m_hOutsideCursor = nullptr;
};
