/*
 * Wraps KorDoModalAsCurrent so that callers need only a forward declaration of the dialog class.
 */
#include "AboutDialogRun.h"

#include <KorAboutDialog.h>
#include <KorCurrentDialogScope.h>

void RunAboutDialog(CKorAboutDialog& dialog)
{
    KorDoModalAsCurrent(dialog);
}
