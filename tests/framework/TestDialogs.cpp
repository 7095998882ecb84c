/*
 * Sets up the resize dialog's list and control bindings, and puts test pictures into the caption
 * settings of the shared visual manager. Those settings are global: the image holder writes them
 * when constructed and sets them to zero when destroyed, without bringing back earlier values. A
 * window that needs the pictures must therefore be used while the holder lives.
 */
#include "TestDialogs.h"

#include "KORVisualManager.h"

#include <commctrl.h>

BOOL CTestResizeDialog::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_TEST_LIST);
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 40 + i * 10;
        column.pszText = const_cast<char*>(names[i]);
        ::SendMessageA(hList, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    BindControlStretchX(IDC_TEST_STRETCH);
    // The three shares belong to the three columns added above: the first two split the extra
    // width and the last keeps its 60.
    BindControl(IDC_TEST_LIST, KORResizeableWnd::CtlConstraint("CX+CY", {0.5, 0.5, 0}));
    return TRUE;
}

CRect CTestResizeDialog::ControlRect(int nID) const
{
    // The window rectangle comes in screen coordinates, and its two corners are then mapped into
    // the client area.
    CRect rect;
    ::GetWindowRect(::GetDlgItem(m_hWnd, nID), &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

CTestDialogCaptionImages::CTestDialogCaptionImages()
{
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    UINT* images = pManager->m_nCaptionImages[KOR_CAPTION_DIALOG];
    images[KOR_CAPTION_LEFT] = IDB_TEST_CAPTION_LEFT;
    images[KOR_CAPTION_MIDDLE] = IDB_TEST_CAPTION_MIDDLE;
    images[KOR_CAPTION_RIGHT] = IDB_TEST_CAPTION_RIGHT;
    for (UINT& skin : pManager->m_nCaptionButtonSkins)
        skin = IDP_TEST_CAPTION_BUTTON;
}

CTestDialogCaptionImages::~CTestDialogCaptionImages()
{
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    for (UINT& image : pManager->m_nCaptionImages[KOR_CAPTION_DIALOG])
        image = 0;
    for (UINT& skin : pManager->m_nCaptionButtonSkins)
        skin = 0;
}
