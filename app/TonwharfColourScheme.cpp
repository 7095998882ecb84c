/*
 * Writes the program's colours, button skin and background style into the visual manager it is
 * given. InitInstance applies them before the main frame is made, so that the first windows
 * already find them. Nearly all values are greys, whose red and blue bytes are equal; the byte
 * order matters only for 0xE2DAD8.
 */
#include "TonwharfColourScheme.h"

#include "res/BravikResource.h"

#include <KORVisualManager.h>

void ApplyBravikVisualManagerColours(CKORVisualManager& manager)
{
    manager.m_clrTaskPaneFace = 0xCDCDCD;
    manager.m_clrGroupCaptionText = 0xFFFFFF;
    manager.m_clrTaskText = 0x000000;
    manager.m_clrTaskPaneGradient1 = 0xCDCDCD;
    manager.m_clrTaskPaneGradient2 = 0xCDCDCD;
    manager.m_clrGroupNormal1 = 0x000000;
    manager.m_clrGroupNormal2 = 0x000000;
    manager.m_clrSpecialInterior1 = 0xE2DAD8;
    manager.m_clrSpecialInterior2 = 0xFFFFFF;
    manager.m_clrToolBarGradient1 = 0xDCDCDC;
    manager.m_clrToolBarGradient2 = 0xFFFFFF;
    manager.m_clrHeaderBack = 0xC1C1C1;
    manager.m_clrBar = 0x808080;
    manager.m_clrWindow = 0xC1C1C1;
    manager.m_clrBarText = 0x000000;
    manager.SetEditBackColor(KOR_EDIT_DISABLED, 0xF0F0F0);
    manager.SetEditBackColor(KOR_EDIT_READONLY, 0xF0F0F0);
    manager.m_clrEditText[KOR_EDIT_DISABLED] = 0xF0F0F0;
    manager.m_nButtonSkinId = IDP_BUTTON_SKIN;
    manager.m_clrGroupSpecial1 = KOR_COLOR_UNSET;
    manager.m_clrGroupSpecial2 = KOR_COLOR_UNSET;
    manager.m_BackgroundStyle.SetStandardGradient();
}
