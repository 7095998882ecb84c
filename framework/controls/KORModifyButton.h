// The small "..." browse button that a file-or-folder edit carries at its
// right end: a click tells the edit's parent, runs the edit's browse
// operation and tells the parent again.
#pragma once

#include "KORSkinButton.h"

class CKOREditFileOrFolder;

class CKORModifyButton : public CKORSkinButton
{
    DECLARE_DYNAMIC(CKORModifyButton)
public:
    CKORModifyButton() = default;

    // Creates the button's own tooltip on the first message and relays mouse messages to it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The edit that embeds the button; none until the edit attaches it.
    CKOREditFileOrFolder* m_pEdit = nullptr;

private:
    afx_msg void OnClicked();

    bool m_bToolTipPending = true;
    CToolTipCtrl m_ToolTip;

    DECLARE_MESSAGE_MAP()
};
