/*
 * Hosts the editor control on the page and links it with the document, the toolbars and the status
 * texts. OnInitialUpdate builds the toolbars, connects the control's events and only then gives
 * the control to the document. From there each toolbar command goes to CEditDocument::RunCommand
 * and is followed by a status update. The control's reports come back through OnBlockOperation,
 * which moves the progress bar, and OnEndOperation, which lets the document finish a save.
 */
#include "EditForm.h"

#include "AudioToolsHost.h"
#include "AudioToolsResource.h"
#include "NCTHelper.h"
#include "NctComError.h"

#include <KorTrace.h>
#include <KorWindowUtils.h>

#include <shlwapi.h>

#define EDIT_TRACE(hr) TraceHResult("EditForm", __LINE__, (hr))

namespace {

constexpr UINT kViewToolbarCommand = 59392;
// The control's colours (0x00BBGGRR).
constexpr OLE_COLOR kDefaultScales = 0xF0F0F0;
constexpr OLE_COLOR kWaveform = 0x000000;
// Read from the right: red 0xFC, green 0xE6, blue 0xB3.
constexpr OLE_COLOR kSelectedWaveform = 0xB3E6FC;
constexpr OLE_COLOR kSelectedBackground = 0x808080;

}  // namespace

IMPLEMENT_DYNCREATE(CEditForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CEditForm, CWharfFormView)
    ON_COMMAND_RANGE(ID_AUDIOEDIT_NEW, ID_AUDIOEDIT_RECORD, &CEditForm::OnEditCommand)
    ON_UPDATE_COMMAND_UI(kViewToolbarCommand, &CEditForm::OnUpdateAlwaysEnabled)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CEditForm::OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CEditForm::CEditForm() : CWharfFormView(IDD_EDIT_FORM), m_systemDialogs(this), m_document(m_systemDialogs)
{
}

CEditForm::~CEditForm() = default;

void CEditForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_PROGRESS, m_Progress);
    DDX_Control(pDX, IDC_EDIT_STATUS_HEADING, m_StatusHeading);
    DDX_Control(pDX, IDC_EDIT_EDITOR_HEADING, m_EditorHeading);
}

void CEditForm::OnInitialUpdate()
{
    CWharfFormView::OnInitialUpdate();
    if (!CreateToolBarAtPlaceholder(&m_UpperBar, this, IDC_EDIT_TOOLBAR_UPPER, IDC_EDIT_TOOLBAR_UPPER, 0, 2) ||
        !CreateToolBarAtPlaceholder(&m_LowerBar, this, IDC_EDIT_TOOLBAR_LOWER, IDC_EDIT_TOOLBAR_LOWER, 0, 0))
        return;
    m_Progress.SetRange(0, 100);
    m_Progress.SetPos(0);
    StyleSectionCaption(m_StatusHeading, IDP_EDIT_STATUS_HEADING);
    StyleSectionCaption(m_EditorHeading, IDP_AUDIO_HEADING_EDIT);

    // On failure the document never gets an editor, so RunCommand returns at once and the page
    // stays without working commands.
    const HRESULT hr = ConnectNctEditorEvents(this, *this);
    if (FAILED(hr)) {
        EDIT_TRACE(hr);
        return;
    }
    m_document.SetEditor(m_pEditor.Get());
    SetUpEditorLook();
    BindLayoutRules({
        {IDC_EDIT_NAME, 0, 0, 1, 0},
        {IDC_EDIT_FORMAT, 0, 0, 1, 0},
        {IDC_EDIT_STATUS_HEADING, 0, 0, 1, 0},
        {IDC_EDIT_EDITOR_HEADING, 0, 0, 1, 0},
        {kNctEditorPlaceholder, 0, 0, 1, 1},
        {IDC_EDIT_TOOLBAR_LOWER, 0, 1, 0, 0},
        {IDC_EDIT_ITUNES, 0, 1, 0, 0},
        {IDC_EDIT_PROGRESS, 0, 1, 1, 0},
    });
    UpdateStatus();
}

void CEditForm::SetUpEditorLook()
{
    const IAudioToolsHost* host = AudioToolsGetHost();
    // The look is optional: the first failing call skips the remaining settings and is traced, and
    // the page carries on.
    try {
        NctCheck(m_pEditor->put_TypeBorder(0), m_pEditor.Get());
        Microsoft::WRL::ComPtr<IAudioEditor2Colors> colors;
        NctCheck(m_pEditor->get_Colors(&colors), m_pEditor.Get());
        NctCheck(colors->put_Scales(host != nullptr ? host->GetControlBackColour() : kDefaultScales), colors.Get());
        NctCheck(colors->put_AnalogWaveform(kWaveform), colors.Get());
        NctCheck(colors->put_DigitalWaveform(kWaveform), colors.Get());
        NctCheck(colors->put_SelectAnalogWaveform(kSelectedWaveform), colors.Get());
        NctCheck(colors->put_SelectDigitalWaveform(kSelectedWaveform), colors.Get());
        NctCheck(colors->put_SelectBackground(kSelectedBackground), colors.Get());
        Microsoft::WRL::ComPtr<IAudioEditor2ScaleX> scale;
        NctCheck(m_pEditor->get_ScaleX(&scale), m_pEditor.Get());
        NctCheck(scale->put_Type(2), scale.Get());
    } catch (const _com_error& error) {
        EDIT_TRACE(error.Error());
    }
}

void CEditForm::OnEditCommand(UINT nId)
{
    // The status is refreshed whatever came of the command, since a cancelled or failed one is not
    // reported back here.
    m_document.RunCommand(nId);
    UpdateStatus();
}

void CEditForm::OnBlockOperation(LONG percent)
{
    // Fits the 0 to 100 range set in OnInitialUpdate.
    m_Progress.SetPos(static_cast<int>(percent));
}

void CEditForm::OnEndOperation()
{
    m_document.OnEndOperation();
}

void CEditForm::UpdateStatus()
{
    CWnd* pName = GetDlgItem(IDC_EDIT_NAME);
    if (pName == nullptr || !m_pEditor)
        return;
    CRect rect;
    pName->GetClientRect(&rect);
    // PathCompactPathA shortens the text in place and expects a buffer of MAX_PATH characters, so
    // it works on a copy and the document's path stays whole.
    char path[MAX_PATH] = {};
    lstrcpynA(path, m_document.Path(), MAX_PATH);
    CClientDC dc(pName);
    // The path is measured in the font selected into the DC, which must be the label's own for the
    // width to be right. A long path may come out as "C:\Music\...\song.mp3".
    CFont* pOldFont = dc.SelectObject(pName->GetFont());
    ::PathCompactPathA(dc.m_hDC, path, static_cast<UINT>(rect.Width()));
    dc.SelectObject(pOldFont);
    KorSetDlgItemTextIfChanged(path, this, IDC_EDIT_NAME);
    try {
        // FormatText throws when the control cannot answer; the old text then stays.
        KorSetDlgItemTextIfChanged(m_document.FormatText(), this, IDC_EDIT_FORMAT);
    } catch (const _com_error& error) {
        EDIT_TRACE(error.Error());
    }
}

void CEditForm::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

LRESULT CEditForm::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    for (CBCGToolBar* bar : {&m_UpperBar, &m_LowerBar}) {
        // A bar has no window before OnInitialUpdate or when its creation failed. FALSE keeps
        // buttons without a handler from being disabled.
        if (bar->GetSafeHwnd() != nullptr)
            bar->OnUpdateCmdUI(this, FALSE);
    }
    return 0;
}

void CEditForm::OnDestroy()
{
    // Must run before the base class, while the editor control still exists, because a Yes saves
    // through it.
    m_document.OnLeave();
    CWharfFormView::OnDestroy();
}
