// Dialogs and windows of the framework tests built on the framework's window bases.
#pragma once

#include "KORResizeableDialog.h"
#include "KORResizeableFormView.h"
#include "res/TestResourceIds.h"

// The resize dialog: the edit stretches, the list stretches with column
// shares, the corner button follows its "$Geometry:" box; counts what the
// background and the layout do.
class CTestResizeDialog : public CKORResizeableDialog
{
public:
    CTestResizeDialog() : CKORResizeableDialog(IDD_TEST_RESIZE) {}
    BOOL OnInitDialog() override;
    void OnLayoutChanged() override { ++layouts; }
    bool OnDrawBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override
    {
        ++renders;
        return CKORResizeableDialog::OnDrawBackground(graphics, rect);
    }
    // The control's rectangle in the client area.
    CRect ControlRect(int nID) const;

    int layouts = 0;
    int renders = 0;
};

// The test caption images and button skins as the visual manager's dialog
// caption while the object lives.
class CTestDialogCaptionImages
{
public:
    CTestDialogCaptionImages();
    ~CTestDialogCaptionImages();
    CTestDialogCaptionImages(const CTestDialogCaptionImages&) = delete;
    CTestDialogCaptionImages& operator=(const CTestDialogCaptionImages&) = delete;
};

class CTestFormView : public CKORResizeableFormView
{
public:
    CTestFormView() : CKORResizeableFormView(IDD_TEST_FORM) {}
    void OnLayoutChanged() override { ++layouts; }

    int layouts = 0;
};
