// Small window utilities of every page and dialog: texts cut to a width,
// tooltips for all children, relaying mouse messages to a tooltip, moving
// and hiding children, edit tests, unchanged texts, unsorted combo boxes,
// statics without notification.
#pragma once

#include <afxcmn.h>

#include <vector>

// Cuts the text in place to the rectangle's width less one pixel, ending
// it in "..."; FALSE (text unchanged) when nothing is left or a measurement fails.
BOOL KorFitTextWithEllipsis(CDC* pDC, CString& text, const CRect& rect);
// Creates the tooltip for the window with one tool per child (its text the
// string resource of the child's id, else asked for at run time).
void KorAddChildToolTips(CWnd* pWnd, CToolTipCtrl& toolTip);
// The same for the children listed, which the window had earlier; those
// destroyed since get no tool.
void KorAddChildToolTips(CWnd* pWnd, CToolTipCtrl& toolTip, const std::vector<HWND>& children);
// The window's children, in their order.
std::vector<HWND> KorChildWindows(const CWnd& wnd);
// Relays a mouse message to the tooltip as coming from the child of the
// parent that holds the message's window (only while tooltips are on).
void KorRelayToolTipEvent(const MSG* pMsg, CToolTipCtrl& toolTip, CWnd* pParent);
// Moves every child whose top lies below y (with bAbove: above y) down by
// dy; when one moved and bGrow is set, the window grows by dy.
void KorShiftChildWindows(CWnd* pWnd, int dy, int y, BOOL bGrow, BOOL bAbove = FALSE);
// Hides every child whose top-left corner lies in the rectangle (client coordinates).
void KorHideChildrenInRect(CWnd* pWnd, const CRect& rect);
// The window's class is "edit" (any case).
BOOL KorIsEditWindow(HWND hWnd);
// Sets the item's text only when it differs, painting the parent's background first.
BOOL KorSetDlgItemTextIfChanged(LPCSTR lpszText, CWnd* pDialog, int nID);
// Re-creates a sorted combo box without CBS_SORT at the same place with the same id and font.
void KorRecreateWithoutSort(CComboBox& comboBox, CWnd* pParent);
// Re-creates a static control without SS_NOTIFY at the same place, in the
// same tab order, with the same id and text and the dialog's font.
void KorRecreateWithoutNotify(CWnd& control, CWnd* pDialog);
