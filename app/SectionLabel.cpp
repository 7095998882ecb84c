/*
 * Sets up label controls from the colours and band size held by the application object, which must
 * exist before the first call.
 */
#include "SectionLabel.h"

#include "TonwharfApp.h"

#include <KORVisualManager.h>

namespace {

// The gradient as a band at the bottom of the label.
const int kGradientAtTheBottom = 2;

}  // namespace

void StyleSectionLabel(CKORLabel& label)
{
    const CTonwharfApp* pApp = TonwharfGetApp();
    label.SetTransparent(TRUE);
    label.SetFontBold(TRUE);
    label.SetTextColor(pApp->m_clrLabelText);
    label.SetGradient(kGradientAtTheBottom, pApp->m_clrAccent, CKORVisualManager::ToArgb(0xFFFFFF),
                      pApp->m_nLabelGradientBand);
    label.SetTextIndent(2);
}

void StyleSectionLabel(CKORLabel& label, UINT nImage)
{
    // The common look comes from the other overload, so a change there reaches labels with and
    // without a picture.
    StyleSectionLabel(label);
    label.SetImage(nImage);
}
