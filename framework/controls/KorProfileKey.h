// Where dialogs and controls remember their settings in the application
// profile: section "MRU", entries named after the dialog number, a sub
// number and the control id.
#pragma once

#include <afxwin.h>

struct KorProfileKey
{
    CString section;
    CString entry;
};

// The entry joins the numbers that are not 0, each as four upper-case hex
// digits: "DLG_" [sub_] [dialog] without a control id, "CTRL_" [sub_]
// [dialog_] control with one; the sub number comes first. All 0: empty entry.
KorProfileKey KorBuildProfileKey(UINT nDialog, UINT nSub, UINT nControlId);
// With the control id of the window (0 when it is none).
KorProfileKey KorControlProfileKey(UINT nDialog, UINT nSub, const CWnd* pControl);
// The file chooser's folder remembered under the number: (28056, number, 0).
KorProfileKey KorDialogProfileKey(UINT nRemember);
// The string value at the key in the application's profile; empty when missing.
CString KorGetProfileKeyString(const KorProfileKey& key);
