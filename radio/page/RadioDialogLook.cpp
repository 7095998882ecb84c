#include "RadioDialogLook.h"

#include <KORVisualManager.h>
#include <KorProgramIcons.h>

void ApplyRadioDialogLook(CKORResizeableDialog& dialog, std::initializer_list<CKORSkinButton*> buttons)
{
    dialog.SetIcon(CKorProgramIcons::GetFileIcon(false), TRUE);
    dialog.SetIcon(CKorProgramIcons::GetFileIcon(true), FALSE);
    CKORVisualManager* manager = CKORVisualManager::GetInstance();
    if (manager->m_nCaptionImages[KOR_CAPTION_DIALOG][0] != 0) {
        CString title;
        dialog.GetWindowText(title);
        dialog.EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
        dialog.SetCaptionText(title);
    }
    for (CKORSkinButton* button : buttons)
        button->LoadSkin(0, manager->GetButtonSkinId(), 7);
}
