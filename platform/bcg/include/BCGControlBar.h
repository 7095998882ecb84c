// The base of the pack's bars, and MFC's bar styles, which a bar keeps apart
// from its window style.
#pragma once

#include <afxwin.h>

#ifndef CBRS_ALIGN_TOP
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
// Every bar style; the rest of a creation style is the window's.
#define CBRS_ALL 0x0040FFFFL
#endif

#ifndef AFX_IDW_TOOLBAR
#define AFX_IDW_TOOLBAR 0xE800
#endif

class CBCGControlBar : public CWnd
{
    DECLARE_DYNAMIC(CBCGControlBar)
public:
    BOOL IsHorizontal() const { return m_bHorizontal; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }

    BOOL m_bHorizontal = TRUE;

protected:
    DWORD m_dwStyle = 0;
};
