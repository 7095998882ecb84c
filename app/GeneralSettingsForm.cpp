/*
 * Edits the general settings in a working copy, m_Settings, that goes from the profile to the
 * controls and back. Activating the page refills the naming lists and loads defaults and profile;
 * leaving it or applying collects the controls and writes them to the profile, the application
 * object and the radio's bandwidth limit. The change handlers mark the page modified, and those
 * for bandwidth and pregap also keep related controls in step. Filling the edit controls from code
 * sets off the same handlers, so loading has to be followed by SetModified(false).
 */
#include "GeneralSettingsForm.h"

#include "GeneralSettingsChoices.h"
#include "MainFrame.h"
#include "SectionLabel.h"
#include "TasksPaneView.h"
#include "TonwharfApp.h"
#include "res/BravikResource.h"

#include <RadioBandwidth.h>
#include <RadioProfileKeys.h>

#include <KORFileTool.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorTrace.h>
#include <KorWindowUtils.h>

#include <climits>
#include <cstdlib>

namespace {

// Index = the PathNaming value.
const UINT kPathNamingTexts[] = {IDS_PATH_NAMING_ARTIST_DASH, IDS_PATH_NAMING_ARTIST_FOLDER,
                                 IDS_PATH_NAMING_STATION_ARTIST_DASH, IDS_PATH_NAMING_STATION_ARTIST_FOLDER};
// Index = the RipperPathNaming value.
const UINT kRipperPathNamingTexts[] = {IDS_RIPPER_NAMING_ARTIST_ALBUM, IDS_RIPPER_NAMING_ARTIST_ALBUM_DASHES,
                                       IDS_RIPPER_NAMING_ARTIST_DASH_ALBUM, IDS_RIPPER_NAMING_ALBUM_ARTIST};
// Index = the VideoCodec value.
const char* const kVideoCodecs[] = {"MPEG-4", "H.264"};

// Seven digits allow at most 9999999, which fits an int when the text is converted.
const int kBandwidthDigits = 7;
const int kClientNameLength = 40;

// The stored folder counts only while it exists and is a directory; an empty entry, a deleted
// folder or the path of a file leads to the user's music folder of the system.
CString MusicFolder()
{
    const CString folder = AfxGetApp()->GetProfileString(kKorSettingsSection, kRadioMusicFolderKey, "");
    const DWORD attributes = ::GetFileAttributesA(folder);
    if (!folder.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return folder;
    char path[MAX_PATH] = {};
    CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, path);
    return path;
}

// GetWindowRect answers in screen coordinates, while MoveWindow and SetWindowPos place a child in
// its parent's client coordinates, hence the conversion.
CRect ChildRect(CWnd& parent, int nID)
{
    CRect rect;
    parent.GetDlgItem(nID)->GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

void MoveChild(CWnd& parent, int nID, const CRect& rect)
{
    parent.GetDlgItem(nID)->MoveWindow(rect);
}

CString DlgItemText(const CWnd& parent, int nID)
{
    CString text;
    parent.GetDlgItemText(nID, text);
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGeneralSettingsForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CGeneralSettingsForm, CWharfFormView)
    ON_CBN_SELCHANGE(IDC_BANDWIDTH, &CGeneralSettingsForm::OnBandwidthSelect)
    ON_BN_CLICKED(IDC_PREVIOUS_PAGE, &CGeneralSettingsForm::OnPreviousPage)
    ON_BN_CLICKED(IDC_LOAD_DEFAULT, &CGeneralSettingsForm::OnLoadDefault)
    ON_BN_CLICKED(IDC_APPLY, &CGeneralSettingsForm::OnApply)
    ON_BN_CLICKED(IDC_UNDO, &CGeneralSettingsForm::OnUndo)
    ON_EN_CHANGE(IDC_BANDWIDTH_KBIT, &CGeneralSettingsForm::OnBandwidthEdit)
    ON_EN_CHANGE(IDC_PREGAP, &CGeneralSettingsForm::OnPregapEdit)
    ON_CBN_SELCHANGE(IDC_PATH_NAMING, &CGeneralSettingsForm::OnChange)
    ON_CBN_SELCHANGE(IDC_RIPPER_PATH_NAMING, &CGeneralSettingsForm::OnChange)
    ON_CBN_SELCHANGE(IDC_VIDEO_CODEC, &CGeneralSettingsForm::OnChange)
    ON_BN_CLICKED(IDC_BUP, &CGeneralSettingsForm::OnChange)
    ON_BN_CLICKED(IDC_SKIP_ERROR_MESSAGES, &CGeneralSettingsForm::OnChange)
    ON_BN_CLICKED(IDC_HIDE_PREVIEW, &CGeneralSettingsForm::OnChange)
    ON_BN_CLICKED(IDC_STRETCH_BORDERS, &CGeneralSettingsForm::OnChange)
    ON_EN_CHANGE(IDC_MP3_CLIENT_NAME, &CGeneralSettingsForm::OnChange)
END_MESSAGE_MAP()

CGeneralSettingsForm::CGeneralSettingsForm() : CWharfFormView(IDD_GENERAL_SETTINGS_FORM)
{
    // Until settings are loaded the copy holds 0, the table's number for "Custom", in place of the
    // default of 1000.
    m_Settings.nBandwidth = 0;
}

void CGeneralSettingsForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BANDWIDTH, m_Bandwidth);
    DDX_Control(pDX, IDC_PATH_NAMING, m_PathNaming);
    DDX_Control(pDX, IDC_RIPPER_PATH_NAMING, m_RipperPathNaming);
    DDX_Control(pDX, IDC_VIDEO_CODEC, m_VideoCodec);
    DDX_Control(pDX, IDC_RADIO_SECTION, m_RadioSection);
    DDX_Control(pDX, IDC_RECORD_SECTION, m_RecordSection);
    DDX_Control(pDX, IDC_EXTRACT_SECTION, m_ExtractSection);
    DDX_Control(pDX, IDC_CONVERT_SECTION, m_ConvertSection);
    DDX_Control(pDX, IDC_PREVIOUS_PAGE, m_PreviousPageButton);
    DDX_Control(pDX, IDC_LOAD_DEFAULT, m_LoadDefaultButton);
    DDX_Control(pDX, IDC_UNDO, m_UndoButton);
    DDX_Control(pDX, IDC_APPLY, m_ApplyButton);
}

void CGeneralSettingsForm::OnInitialUpdate()
{
    CWharfFormView::OnInitialUpdate();
    for (CKORLabel* pLabel : {&m_RadioSection, &m_RecordSection, &m_ExtractSection, &m_ConvertSection})
        StyleSectionLabel(*pLabel);
    m_PreviousPageButton.ShowWindow(SW_HIDE);

    // Must come before MoveConvertSection. Controls are hidden by where they lie, so conversion
    // controls already moved into this area would be hidden with the recording ones.
    HideRecordSection();
    // ShowSettings selects by table index, so the list must keep the table's order. The item data
    // carries the Kbit/s, with 0 for "Custom".
    for (int i = 0; i <= kCustomBandwidthChoice; ++i) {
        const int nEntry = m_Bandwidth.AddString(BandwidthChoiceText(i));
        m_Bandwidth.SetItemData(nEntry, static_cast<DWORD_PTR>(g_BandwidthChoices[i].nKbps));
    }
    // EM_LIMITTEXT restricts what the user types, not text set by the program.
    SendDlgItemMessage(IDC_BANDWIDTH_KBIT, EM_LIMITTEXT, kBandwidthDigits);
    SendDlgItemMessage(IDC_MP3_CLIENT_NAME, EM_LIMITTEXT, kClientNameLength);

    for (int nID :
         {IDC_RADIO_SECTION, IDC_RECORD_SECTION, IDC_EXTRACT_SECTION, IDC_PATH_NAMING, IDC_RIPPER_PATH_NAMING})
        BindControlFactors(nID, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_PREVIOUS_PAGE, {}, 0, 1, 0, 0);
    for (int nID : {IDC_LOAD_DEFAULT, IDC_UNDO, IDC_APPLY})
        BindControlFactors(nID, {}, 1, 1, 0, 0);
    BindControlFactors(IDC_BANDWIDTH, {}, 0, 0, 0.5, 0);
    BindControlFactors(IDC_MP3_CLIENT_NAME, {}, 0, 0, 0.5, 0);
    BindControlFactors(IDC_KBIT_LABEL, {}, 0.5, 0, 0, 0);
    BindControlFactors(IDC_BANDWIDTH_KBIT, {}, 0.5, 0, 0.5, 0);

    MoveConvertSection();
    for (const char* pCodec : kVideoCodecs)
        m_VideoCodec.AddString(pCodec);
    m_VideoCodec.SetCurSel(0);
    ScheduleDeferredSetUp();
}

void CGeneralSettingsForm::OnDeferredSetUp()
{
    m_RadioSection.SetImage(IDP_RADIO_SECTION);
    m_RecordSection.SetImage(IDP_RECORD_SECTION);
    m_ExtractSection.SetImage(IDP_EXTRACT_SECTION);
    m_ConvertSection.SetImage(IDP_CONVERT_SECTION);
    const UINT nButtonSkin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    for (CKORSkinButton* pButton : {&m_PreviousPageButton, &m_LoadDefaultButton, &m_UndoButton, &m_ApplyButton})
        pButton->LoadSkin(0, nButtonSkin, 7, "PNG");
    const CTonwharfApp* pApp = TonwharfGetApp();
    m_PreviousPageButton.SetTextColors(pApp->m_clrButtonText, pApp->m_clrAccent, 0xFFFFFF);
}

// Takes the band from the section's heading down to the pregap field, with one pixel to spare on
// both sides: a heading top of 150 and a field bottom of 200 give 149 to 201. The horizontal
// limits are wide enough to make only the height matter. A control added to the template within
// this band is hidden too.
void CGeneralSettingsForm::HideRecordSection()
{
    const CRect label = ChildRect(*this, IDC_RECORD_SECTION);
    const CRect pregap = ChildRect(*this, IDC_PREGAP);
    KorHideChildrenInRect(this, CRect(SHRT_MIN, label.top - 1, SHRT_MAX, pregap.bottom + 1));
}

// The hidden recording controls still have their rectangles and serve as place holders: the
// heading goes where the recording heading was, the stretch box to the pregap label, and the codec
// row to the BUP box. Changing those hidden controls in the template therefore moves the visible
// conversion section.
void CGeneralSettingsForm::MoveConvertSection()
{
    MoveChild(*this, IDC_CONVERT_SECTION, ChildRect(*this, IDC_RECORD_SECTION));
    MoveChild(*this, IDC_STRETCH_BORDERS, ChildRect(*this, IDC_PREGAP_LABEL));
    // The label keeps its left and right edges and takes only its height and vertical place from
    // the BUP box.
    const CRect bup = ChildRect(*this, IDC_BUP);
    CRect codecLabel = ChildRect(*this, IDC_VIDEO_CODEC_LABEL);
    MoveChild(*this, IDC_VIDEO_CODEC_LABEL, CRect(codecLabel.left, bup.top, codecLabel.right, bup.bottom));
    // A combo box's height is that of its dropped list: only its top moves.
    const CRect codec = ChildRect(*this, IDC_VIDEO_CODEC);
    m_VideoCodec.SetWindowPos(nullptr, codec.left, bup.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Stretches with the page like the other section labels.
    BindControlFactors(IDC_CONVERT_SECTION, {}, 0, 0, 1, 0);
    // Tab follows the section where it now shows: after the radio's controls.
    HWND hWndAfter = GetDlgItem(IDC_PREGAP)->m_hWnd;
    for (int nID : {IDC_CONVERT_SECTION, IDC_VIDEO_CODEC_LABEL, IDC_VIDEO_CODEC, IDC_STRETCH_BORDERS}) {
        HWND hWnd = GetDlgItem(nID)->m_hWnd;
        ::SetWindowPos(hWnd, hWndAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Each window goes right behind the one before it, which gives the tab order heading,
        // codec label, codec list, stretch box.
        hWndAfter = hWnd;
    }
}

// Runs at each activation because the music folder in the profile may have changed since. The
// texts keep their number and order, so the remembered index still means the same choice; with
// nothing selected it is CB_ERR, and setting that clears the selection again.
void CGeneralSettingsForm::FillPathNamingList()
{
    const int nSelected = m_PathNaming.GetCurSel();
    const CString folder = ShortenMusicFolder(MusicFolder());
    m_PathNaming.ResetContent();
    for (UINT nText : kPathNamingTexts) {
        CString text = LoadModuleString(nText);
        // The folder is put in by plain replacement and not by formatting, so a percent sign in
        // its name stays as it is.
        text.Replace("%s", folder);
        m_PathNaming.AddString(text);
    }
    m_PathNaming.SetCurSel(nSelected);
}

void CGeneralSettingsForm::FillRipperPathNamingList()
{
    const int nSelected = m_RipperPathNaming.GetCurSel();
    m_RipperPathNaming.ResetContent();
    for (UINT nText : kRipperPathNamingTexts)
        m_RipperPathNaming.AddString(LoadModuleString(nText));
    m_RipperPathNaming.SetCurSel(nSelected);
}

// The lists are filled first because loading selects their entries by index. Clearing the modified
// mark comes last because loading sets it.
void CGeneralSettingsForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        FillPathNamingList();
        FillRipperPathNamingList();
        LoadSettings();
        SetModified(false);
    } else {
        // Leaving the page stores its changes without asking; only Undo, pressed before that,
        // drops them.
        SaveSettings();
    }
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Resetting to the defaults first keeps unsaved edits from surviving: with no stored bandwidth, an
// edited 2000 goes back to 1000, where Read alone would keep 2000. The page is left marked as
// modified, so both callers clear the mark afterwards.
void CGeneralSettingsForm::LoadSettings()
{
    OnLoadDefault();
    m_Settings.Read(*AfxGetApp());
    ShowSettings();
}

// Setting the edit texts sends EN_CHANGE, so OnBandwidthEdit and OnPregapEdit run during this
// call, write the shown numbers back into m_Settings and mark the page modified. Selecting list
// entries and checking boxes from code sends no such notice.
void CGeneralSettingsForm::ShowSettings()
{
    m_Bandwidth.SetCurSel(FindBandwidthChoice(m_Settings.nBandwidth));
    SetDlgItemInt(IDC_BANDWIDTH_KBIT, static_cast<UINT>(m_Settings.nBandwidth));
    SetDlgItemInt(IDC_PREGAP, static_cast<UINT>(m_Settings.nPregap));
    SetDlgItemText(IDC_MP3_CLIENT_NAME, m_Settings.strMp3ClientName);
    m_PathNaming.SetCurSel(m_Settings.nPathNaming);
    m_RipperPathNaming.SetCurSel(m_Settings.nRipperPathNaming);
    m_VideoCodec.SetCurSel(m_Settings.nVideoCodec);
    CheckDlgButton(IDC_BUP, static_cast<UINT>(m_Settings.bBup));
    CheckDlgButton(IDC_SKIP_ERROR_MESSAGES, static_cast<UINT>(m_Settings.bSkipErrorMessages));
    CheckDlgButton(IDC_HIDE_PREVIEW, static_cast<UINT>(m_Settings.bHidePreview));
    CheckDlgButton(IDC_STRETCH_BORDERS, static_cast<UINT>(m_Settings.bStretchBorders));
}

// Reads every control afresh, so it doesn't matter that OnChange leaves m_Settings untouched. The
// list indices are themselves the stored values, so the order of the text tables above must not
// change.
void CGeneralSettingsForm::TakeSettings()
{
    m_Settings.nPathNaming = m_PathNaming.GetCurSel();
    m_Settings.nRipperPathNaming = m_RipperPathNaming.GetCurSel();
    m_Settings.nVideoCodec = m_VideoCodec.GetCurSel();
    m_Settings.nBandwidth = std::atoi(DlgItemText(*this, IDC_BANDWIDTH_KBIT));
    m_Settings.nPregap = ClampPregap(DlgItemText(*this, IDC_PREGAP));
    m_Settings.strMp3ClientName = DlgItemText(*this, IDC_MP3_CLIENT_NAME);
    m_Settings.bBup = static_cast<int>(IsDlgButtonChecked(IDC_BUP));
    m_Settings.bSkipErrorMessages = static_cast<int>(IsDlgButtonChecked(IDC_SKIP_ERROR_MESSAGES));
    m_Settings.bHidePreview = static_cast<int>(IsDlgButtonChecked(IDC_HIDE_PREVIEW));
    m_Settings.bStretchBorders = static_cast<int>(IsDlgButtonChecked(IDC_STRETCH_BORDERS));
}

// The profile alone would not reach values already held in memory, so the application's members
// and the radio's limit are set here as well.
void CGeneralSettingsForm::SaveSettings()
{
    TakeSettings();
    CTonwharfApp* pApp = TonwharfGetApp();
    m_Settings.Write(*pApp);
    pApp->m_nBandwidth = m_Settings.nBandwidth;
    RadioBandwidth().SetLimit(m_Settings.nBandwidth);
    // Only a plain check mark, 1, counts as on; a button's third state is 2.
    pApp->m_bUseBUP = m_Settings.bBup == 1;
    pApp->m_nCDTrackPregap = m_Settings.nPregap;
    SetModified(false);
}

void CGeneralSettingsForm::SetModified(bool bModified)
{
    m_bModified = bModified;
    m_UndoButton.EnableWindow(bModified);
    m_ApplyButton.EnableWindow(bModified);
}

// Changes the page only: the stored settings stay as they are until Apply or until the page is
// left. LoadSettings also uses it as its first step.
void CGeneralSettingsForm::OnLoadDefault()
{
    m_Settings = GeneralSettings::Defaults(LoadModuleString(IDS_APP_TITLE));
    SetModified(true);
    ShowSettings();
}

// Goes back to what was last saved, which after Apply is the applied state.
void CGeneralSettingsForm::OnUndo()
{
    LoadSettings();
    SetModified(false);
}

void CGeneralSettingsForm::OnApply()
{
    SaveSettings();
}

void CGeneralSettingsForm::OnChange()
{
    SetModified(true);
}

// A listed speed is copied into the number field, whose change notice then runs OnBandwidthEdit
// and selects the same entry. "Custom" has 0 and leaves the number standing for the user to edit.
void CGeneralSettingsForm::OnBandwidthSelect()
{
    SetModified(true);
    const int nEntry = m_Bandwidth.GetCurSel();
    if (nEntry == CB_ERR)
        return;
    const int nKbps = static_cast<int>(m_Bandwidth.GetItemData(nEntry));
    if (nKbps != 0)
        SetDlgItemInt(IDC_BANDWIDTH_KBIT, static_cast<UINT>(nKbps));
}

// The list follows the typing: on the way to 1544, "15" shows "Custom" and the full number shows
// the T1 entry. Selecting from code sends no CBN_SELCHANGE, so this doesn't lead back into
// OnBandwidthSelect.
void CGeneralSettingsForm::OnBandwidthEdit()
{
    m_Settings.nBandwidth = std::atoi(DlgItemText(*this, IDC_BANDWIDTH_KBIT));
    m_Bandwidth.SetCurSel(FindBandwidthChoice(m_Settings.nBandwidth));
    SetModified(true);
}

void CGeneralSettingsForm::OnPregapEdit()
{
    SetModified(true);
    const CString text = DlgItemText(*this, IDC_PREGAP);
    m_Settings.nPregap = ClampPregap(text);
    // Rewrites the field only when the limit changed the number: "120" becomes 99, the handler
    // runs again for that text, finds 99 equal to 99 and stops. An empty field counts as 0 and is
    // left empty, so the user can clear it and type anew.
    if (std::atoi(text) != m_Settings.nPregap)
        SetDlgItemInt(IDC_PREGAP, static_cast<UINT>(m_Settings.nPregap));
}

void CGeneralSettingsForm::OnPreviousPage()
{
    const CTonwharfApp* pApp = TonwharfGetApp();
    // Without a main frame or its tasks pane there is nothing to switch, so the failure is traced
    // and the page stays.
    if (pApp->m_pMainFrame == nullptr || pApp->m_pMainFrame->m_pTasksPaneView == nullptr) {
        TraceHResult("Tonwharf", 795, E_FAIL);
        return;
    }
    pApp->m_pMainFrame->m_pTasksPaneView->SwitchToPreviousView();
}
