/*
 * Applies one fixed look to a label, taking colours and band size from the application object at
 * the time of the call, so that object must exist by then.
 */
#include "SectionLabelStyle.h"

#include "TonwharfApp.h"

#include <KORVisualManager.h>

namespace {

// The gradient band along the bottom of the label.
const int kBottomBand = 2;

}  // namespace

void StyleSectionLabel(CKORLabel& label, UINT nImage)
{
    const CTonwharfApp* pApp = TonwharfGetApp();
    label.SetTransparent(TRUE);
    label.SetFontBold(TRUE);
    label.SetTextColor(pApp->m_clrLabelText);
    label.SetGradient(kBottomBand, pApp->m_clrAccent, CKORVisualManager::ToArgb(0xFFFFFF), pApp->m_nLabelGradientBand);
    label.SetTextIndent(2);
    label.SetImage(nImage);
}
