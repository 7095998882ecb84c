#include "SectionLabel.h"

#include "TonwharfApp.h"

void StyleSectionLabel(CKORLabel& label)
{
    CTonwharfApp* pApp = TonwharfGetApp();
    label.SetTransparent(TRUE);
    label.SetFontBold(TRUE);
    label.SetTextColor(pApp->m_clrLabelText);
    label.SetGradient(2, pApp->m_clrAccent, 0xFFFFFFFF, pApp->m_nLabelGradientBand);
    label.SetTextIndent(2);
}
