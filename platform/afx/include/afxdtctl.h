// The date and time picker (SysDateTimePick32) and its data exchange.
#pragma once

#include "afxdisp.h"
#include "afxdlg.h"

#include <commctrl.h>

class CDateTimeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl() = default;
    // Registers the picker class first when needed.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // A format string such as "HH:mm:ss"; null goes back to the style's format.
    BOOL SetFormat(LPCSTR pstrFormat)
    {
        return static_cast<BOOL>(SendMessage(DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(pstrFormat)));
    }
    // GDT_VALID, or GDT_NONE when a DTS_SHOWNONE picker is unchecked.
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const
    {
        return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
    }
    // Null unchecks a DTS_SHOWNONE picker.
    BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
    // A null value for an unchecked picker; FALSE when the picker answers nothing.
    BOOL GetTime(COleDateTime& timeDest) const;
    // A null value unchecks the picker; FALSE for an invalid value.
    BOOL SetTime(const COleDateTime& timeNew);
};

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
