/*
 * Fills a three-column log list and keeps the last column as wide as the rest allows. Init must
 * run before lines are added: it builds the icon list and the columns and measures a sample time
 * stamp. The result, m_nFixedWidth, also tells SizeDescriptionColumn that the columns exist, so
 * sizes arriving earlier are ignored.
 */
#include "KORLogListCtrl.h"

#include "KorAppHelpers.h"
#include "KorLogListColumns.h"
#include "KorTime.h"
#include "KorTimeText.h"

IMPLEMENT_DYNAMIC(CKORLogListCtrl, CBCGListCtrl)

BEGIN_MESSAGE_MAP(CKORLogListCtrl, CBCGListCtrl)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

const UINT IDS_KOR_LOG_DESCRIPTION = 30006;
const UINT IDS_KOR_LOG_TIME = 30007;
// Date, time and seconds with the full year.
const DWORD kStampFormat = KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME | KOR_TIMETEXT_DATE | KOR_TIMETEXT_FULL_YEAR;

CString StampText(LONGLONG time)
{
    char text[KOR_FILETIME_TEXT_SIZE];
    return KorFormatFileTime(text, time, kStampFormat);
}

CString NowText()
{
    LONGLONG now = 0;
    KorGetSystemTimeAsFileTime(&now);
    return StampText(now);
}

}  // namespace

void CKORLogListCtrl::Init()
{
    CBitmap icons;
    icons.LoadBitmap(IDB_KOR_LOGLIST_ICONS);
    HDC hScreen = ::GetDC(nullptr);
    // NUMCOLORS is -1 for displays of more than 8 bits per pixel; others get the 16-colour list.
    const bool bManyColours = ::GetDeviceCaps(hScreen, NUMCOLORS) == -1;
    ::ReleaseDC(nullptr, hScreen);
    m_Images.DeleteImageList();
    m_Images.Create(16, 16, (bManyColours ? ILC_COLOR32 : ILC_COLOR4) | ILC_MASK, 3, 1);
    // Magenta pixels become the mask; the list copies the images, so the local bitmap may go
    // afterwards.
    m_Images.Add(&icons, RGB(255, 0, 255));

    SetBkColor(::GetSysColor(COLOR_WINDOW));
    SetImageList(&m_Images, LVSIL_SMALL);
    // With LVS_SHAREIMAGELISTS the control does not destroy m_Images, which this object owns.
    ModifyStyle(0, LVS_REPORT | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE);
    InsertColumn(0, "", LVCFMT_CENTER, 20);
    InsertColumn(1, LoadModuleString(IDS_KOR_LOG_TIME), LVCFMT_CENTER);
    InsertColumn(2, LoadModuleString(IDS_KOR_LOG_DESCRIPTION), LVCFMT_LEFT);

    const CString now = NowText();
    const auto lParam = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(now));
    const int nTimeWidth = static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, lParam));
    SetColumnWidth(1, nTimeWidth + 20);
    // 20 for the icon column plus the time column with its margin: a stamp 110 wide gives a column
    // of 130 and a fixed width of 150.
    m_nFixedWidth = nTimeWidth + 40;
    SizeDescriptionColumn();
}

int CKORLogListCtrl::AddLine(const FILETIME& time, LPCSTR lpszText, int nImage)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = GetItemCount();
    item.pszText = const_cast<LPSTR>("");
    item.iImage = nImage;
    const int nRow = InsertItem(&item);
    if (nRow < 0)
        return nRow;
    // The two halves form one 64-bit value; only when both are zero is the current time used.
    const LONGLONG stamp = static_cast<LONGLONG>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
    SetItemText(nRow, 1, stamp != 0 ? StampText(stamp) : NowText());
    SetItemText(nRow, 2, lpszText);
    EnsureVisible(nRow, FALSE);
    return nRow;
}

void CKORLogListCtrl::OnSize(UINT nType, int cx, int cy)
{
    CBCGListCtrl::OnSize(nType, cx, cy);
    SizeDescriptionColumn();
}

void CKORLogListCtrl::SizeDescriptionColumn()
{
    if (m_nFixedWidth <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    SetColumnWidth(2, KorLogDescriptionWidth(client.Width(), ::GetSystemMetrics(SM_CXVSCROLL), m_nFixedWidth));
}
