// The Windows application layer: geometry and GDI, windows with message
// maps, threads and the application object, menus, dialogs with data
// exchange, frames, views and documents, and the standard controls.
#pragma once

#include "afx.h"
#include "afxgdi.h"
#include "afxmsgmap.h"
#include "afxwnd.h"
#include "afxthread.h"
#include "afxwinapp.h"
#include "afxmenu.h"
#include "afxdlg.h"
#include "afxstdctrl.h"
#include "afxdoc.h"
#include "afxframe.h"
