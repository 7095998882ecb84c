// How the web browser view answers the browser's host questions: it behaves
// like a part of a dialog, not like a browser.
#pragma once

#include <afx.h>

#include <mshtmhst.h>

// A dialog's browser: no help menu, new windows opened by the browser itself.
const DWORD KOR_HTML_HOST_FLAGS = DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_OPENNEWWIN;

// Whether the view keeps a key press from the browser: Esc, F5 and F11; Home,
// Left and Right with Alt; A, C, E, F, H, I, N, O, P, S, V and X with Ctrl.
// Only WM_KEYDOWN and WM_SYSKEYDOWN are looked at.
bool KorHtmlSwallowsKey(UINT message, UINT key, bool ctrlDown, bool altDown);

// A task-memory wide copy of the key for the browser's options: S_FALSE for
// an empty key, E_INVALIDARG without an out pointer.
HRESULT KorHtmlCopyOptionKeyPath(LPCSTR key, LPOLESTR* pchKey);
