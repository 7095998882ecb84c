// What every dialog of the radio looks like: the
// program's icons, the bitmap caption when the visual manager has one, and
// push buttons in the framework's skin.
#pragma once

#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

#include <initializer_list>

void ApplyRadioDialogLook(CKORResizeableDialog& dialog, std::initializer_list<CKORSkinButton*> buttons);
