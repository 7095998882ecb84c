// The general settings page (view 13): the settings that the radio,
// extraction, conversion and disc pages read. The page loads them when it is
// shown and stores them when it is left or applied; the disc recording
// section stays hidden, with the conversion section in its place.
#pragma once

#include "GeneralSettings.h"

#include <KORLabel.h>
#include <KORSkinButton.h>
#include <WharfFormView.h>

class CGeneralSettingsForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CGeneralSettingsForm)
public:
    CGeneralSettingsForm();

    void OnInitialUpdate() override;
    // The pictures: they need not hold up the main window.
    void OnDeferredSetUp() override;

    // The defaults, then the profile, shown.
    void LoadSettings();
    // The controls into the settings, written to the profile and the application.
    void SaveSettings();

    // The page's working copy of the settings.
    GeneralSettings m_Settings;
    bool m_bModified = false;

protected:
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnBandwidthSelect();
    afx_msg void OnBandwidthEdit();
    afx_msg void OnPregapEdit();
    afx_msg void OnPreviousPage();
    afx_msg void OnLoadDefault();
    afx_msg void OnUndo();
    afx_msg void OnApply();
    // A control whose change only marks the page modified.
    afx_msg void OnChange();

    DECLARE_MESSAGE_MAP()

private:
    void ShowSettings();
    void TakeSettings();
    // Undo and Apply are enabled exactly while the page holds changes.
    void SetModified(bool bModified);
    void HideRecordSection();
    void MoveConvertSection();
    // The path-naming texts with the music folder, keeping the selection.
    void FillPathNamingList();
    void FillRipperPathNamingList();

    CComboBox m_Bandwidth;
    CComboBox m_PathNaming;
    CComboBox m_RipperPathNaming;
    CComboBox m_VideoCodec;
    CKORLabel m_RadioSection;
    CKORLabel m_RecordSection;
    CKORLabel m_ExtractSection;
    CKORLabel m_ConvertSection;
    CKORSkinButton m_PreviousPageButton;
    CKORSkinButton m_LoadDefaultButton;
    CKORSkinButton m_UndoButton;
    CKORSkinButton m_ApplyButton;
};
