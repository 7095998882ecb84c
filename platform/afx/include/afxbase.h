// Basic definitions of the application platform layer: Windows headers in the
// right order, the small macros that application code expects, and the
// module state (instance and resource handles).
#pragma once

#ifndef STRSAFE_NO_DEPRECATE
#define STRSAFE_NO_DEPRECATE
#endif

#include <winsock2.h>
#include <windows.h>
#include <tchar.h>
#include <stdarg.h>
#include <stddef.h>
#include <string.h>

// wingdi.h makes GetObject a macro, which would rename the GetObject members
// of our classes; the GDI function stays available under its own name.
#ifdef GetObject
#undef GetObject
inline int WINAPI GetObject(HGDIOBJ h, int c, LPVOID pv)
{
    return ::GetObjectA(h, c, pv);
}
#endif

// winuser.h's GetNextWindow(h, c) would hide CWnd::GetNextWindow(nFlag).
#ifdef GetNextWindow
#undef GetNextWindow
#endif

#ifndef AFXAPI
#define AFXAPI __stdcall
#endif
#ifndef AFX_CDECL
#define AFX_CDECL __cdecl
#endif
#define AFX_INLINE inline
#define AFX_STATIC static
#define AFX_DATA
#define AFX_NOVTABLE

#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(cls, p) ((void)0)
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))
#define DEBUG_NEW new
#define TRACE(...) ((void)0)

// Module state: the module that holds the program's code and the module
// whose resources texts and dialogs are loaded from.
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance);
BOOL AFXAPI AfxIsDLL();
