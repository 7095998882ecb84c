// The base of the radio's small dialogs (schedule, station properties, add
// station): the program's icon, the bitmap caption when the visual manager
// has one, skinned OK and Cancel, and a background without the visual
// manager's top drawing.
#pragma once

#include <KORLabel.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

class CRadioDialog : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CRadioDialog)
public:
    // Makes sure the date and time picker class exists for the templates.
    CRadioDialog(UINT nIDTemplate, CWnd* pParent);

    // Draws nothing; the background counts as drawn.
    bool OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override;

protected:
    // Binds OK and Cancel.
    void DoDataExchange(CDataExchange* pDX) override;
    // After the base's OnInitDialog: icons, caption and the two skinned buttons.
    void SetUpLook();

    CKORSkinButton m_OK;
    CKORSkinButton m_Cancel;
};

// A section heading of the radio's windows: bold, in the page header's
// colours, on a gradient band, with its picture.
void RadioSetUpHeading(CKORLabel& label, UINT nPicture);
