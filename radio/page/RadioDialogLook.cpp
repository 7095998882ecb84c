/*
 * Sets a dialog's icons, caption and button skins; it needs the window and its buttons to exist
 * already.
 */
#include "RadioDialogLook.h"

#include <KORVisualManager.h>
#include <KorProgramIcons.h>

void ApplyRadioDialogLook(CKORResizeableDialog& dialog, std::initializer_list<CKORSkinButton*> buttons)
{
    // A null icon leaves the dialog's present one.
    if (HICON hBig = CKorProgramIcons::GetFileIcon(false))
        dialog.SetIcon(hBig, TRUE);
    if (HICON hSmall = CKorProgramIcons::GetFileIcon(true))
        dialog.SetIcon(hSmall, FALSE);
    CKORVisualManager* manager = CKORVisualManager::GetInstance();
    if (manager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0) {
        // Read before the caption changes, then set again as its text.
        CString title;
        dialog.GetWindowText(title);
        dialog.EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
        dialog.SetCaptionText(title);
    }
    for (CKORSkinButton* button : buttons)
        button->LoadSkin(0, manager->GetButtonSkinId(), 7);
}
