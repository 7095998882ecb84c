/*
 * Moves date and time values between a Windows date picker and COleDateTime or SYSTEMTIME. The
 * control's methods and the DDX routine share helpers that work on a bare HWND, so a dialog can
 * exchange a value without a CDateTimeCtrl object for the picker. In both directions a
 * COleDateTime with null status stands for a picker with no date chosen.
 */
#include "afxdtctl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {

BOOL SetPickerTime(HWND hWnd, LPSYSTEMTIME pTime)
{
    // Some pickers want a time even with GDT_NONE, which ignores it.
    SYSTEMTIME ignored = {};
    const WPARAM flag = pTime != nullptr ? GDT_VALID : GDT_NONE;
    LPSYSTEMTIME pSent = pTime != nullptr ? pTime : &ignored;
    return static_cast<BOOL>(::SendMessageA(hWnd, DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(pSent)));
}

BOOL GetPickerTime(HWND hWnd, COleDateTime& value)
{
    SYSTEMTIME st = {};
    switch (::SendMessageA(hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st))) {
    case GDT_VALID:
        value = COleDateTime(st);
        return TRUE;
    case GDT_NONE:
        // The status is what marks the value as null, since an m_dt of 0 is also a real date.
        value.m_dt = 0;
        value.SetStatus(COleDateTime::null);
        return TRUE;
    default:
        // On an error the caller's value stays as it was, and DDX_DateTimeCtrl then simply keeps
        // the old one.
        return FALSE;
    }
}

BOOL SetPickerTime(HWND hWnd, const COleDateTime& value)
{
    if (value.GetStatus() == COleDateTime::null)
        return SetPickerTime(hWnd, nullptr);
    SYSTEMTIME st = {};
    // A value that cannot be converted is not sent, so the picker keeps its date.
    return value.GetAsSystemTime(st) && SetPickerTime(hWnd, &st);
}

}  // namespace

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The picker's window class has to be registered before a window of it can be created.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&classes);
    return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew)
{
    return SetPickerTime(m_hWnd, pTimeNew);
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const
{
    return GetPickerTime(m_hWnd, timeDest);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew)
{
    return SetPickerTime(m_hWnd, timeNew);
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        GetPickerTime(hWndCtrl, value);
    else
        SetPickerTime(hWndCtrl, value);
}
