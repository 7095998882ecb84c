// The program's message box: a resizeable dialog with the program's skin,
// up to six skinned buttons, the icon drawn on the background and a check
// box that lets the user have the answer remembered.
#pragma once

#include "KORResizeableDialog.h"
#include "KorMessageBoxType.h"

#include <KORLabel.h>
#include <KORSkinButton.h>

// Template and control ids.
enum : UINT {
    IDD_KOR_MESSAGEBOX = 28058,
    IDC_KOR_MB_BUTTON1 = 50035,
    IDC_KOR_MB_TEXT = 50041,
    IDC_KOR_MB_CHECK = 50043,
    IDC_KOR_MB_LINE = 50044,
};

class CKorMessageBox : public CKORResizeableDialog
{
public:
    explicit CKorMessageBox(CWnd* pParent);

    // Every message box of the program: finds the owner, runs the box and
    // answers the result id.
    static int ShowMessage(LPCSTR lpszText, UINT nType, UINT nMessageId);
    // The remembered answer without a box, IDCANCEL for an unknown button
    // set, else the box's answer.
    int Run(LPCSTR lpszText, UINT nType, UINT nMessageId);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void SetUpButtons();
    void SetUpCheckBox();
    void SizeToContent();
    void MakeTextScroll(const CRect& rect);
    void Answer(int nResult);

    CString m_strText;
    CString m_strCaption;
    UINT m_nType = 0;
    UINT m_nMessageId = 0;
    KorDecodedMessageBoxType m_Decoded = {};
    CKORLabel m_Line;
    CKORSkinButton m_Buttons[6];
    CFont m_BoldFont;
    // Where the icon is drawn; empty without an icon.
    CRect m_rectIcon;
    // Takes the text control's place when the text is taller than the screen.
    CEdit m_ScrollText;
};
