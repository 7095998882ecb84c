// A report list of time-stamped lines, each with a 16 x 16 status icon from
// the framework's icon strip, that scrolls to its newest line. The
// description column takes the width the icon and time columns leave.
#pragma once

#include <BCGListCtrl.h>

// The bitmap of the status icons: 16 x 16 images on magenta.
const UINT IDB_KOR_LOGLIST_ICONS = 28003;

class CKORLogListCtrl : public CBCGListCtrl
{
    DECLARE_DYNAMIC(CKORLogListCtrl)
public:
    // Images and the icon, time and description columns; once the list exists.
    void Init();
    // Appends a line stamped with the time (a zero time: now) and scrolls to it; answers its row.
    int AddLine(const FILETIME& time, LPCSTR lpszText, int nImage);

    // The icon and time columns with a margin; 0 before Init.
    int GetFixedWidth() const { return m_nFixedWidth; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void SizeDescriptionColumn();

    CImageList m_Images;
    int m_nFixedWidth = 0;
};
