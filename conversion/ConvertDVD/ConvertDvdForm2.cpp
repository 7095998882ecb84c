/*
 * Sets up the extraction page and keeps it in step with the stored settings and the window's size.
 * The constructor reads the changeable settings and registers a device observer, which the
 * destructor takes away again. OnInitialUpdate fills the controls, builds the title grid and the
 * format list, and sets m_initialised, before which LayOutFormatRow does nothing. Each later
 * activation reads the settings anew, and activation and resizing both place the format row again.
 */
#include "ConvertDvdForm2.h"

#include "ExtractPageHost.h"
#include "DvdGridResource.h"
#include "ExtractPageResource.h"

#include <ConversionProfileKeys.h>
#include <KORVisualManager.h>
#include <KORWinAppBase.h>
#include <KorAppHelpers.h>
#include <WharfPageHost.h>

IMPLEMENT_DYNCREATE(CConvertDvdForm2, CWharfFormView)

BEGIN_MESSAGE_MAP(CConvertDvdForm2, CWharfFormView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_EXTRACT_FORMAT, &CConvertDvdForm2::OnFormatSelChange)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_EXTRACT_QUALITY, &CConvertDvdForm2::OnQualityReleased)
    ON_EN_CHANGE(IDC_EXTRACT_SOURCE, &CConvertDvdForm2::OnSourceEditChange)
    ON_EN_KILLFOCUS(IDC_EXTRACT_SOURCE, &CConvertDvdForm2::ScanTypedSource)
    ON_COMMAND(IDOK, &CConvertDvdForm2::OnEnter)
    ON_REGISTERED_MESSAGE(CKOREditFileOrFolder::s_uiRegMsgId_Clicked, &CConvertDvdForm2::OnBrowsed)
    ON_EN_CHANGE(IDC_EXTRACT_DESTINATION, &CConvertDvdForm2::OnDestinationEditChange)
    ON_EN_KILLFOCUS(IDC_EXTRACT_DESTINATION, &CConvertDvdForm2::CheckTypedDestination)
    ON_MESSAGE(WM_INITMENUPOPUP, &CConvertDvdForm2::OnInitMenuPopup)
    ON_MESSAGE(WM_DVDGRID_NOTIFY, &CConvertDvdForm2::OnGridNotify)
    ON_MESSAGE(WM_EXTRACT_RUN_EVENT, &CConvertDvdForm2::OnRunEvent)
    ON_BN_CLICKED(IDC_EXTRACT_CONVERT, &CConvertDvdForm2::Convert)
    ON_COMMAND(ID_DVDGRID_SELECT_ALL, &CConvertDvdForm2::OnSelectAll)
    ON_COMMAND(ID_DVDGRID_UNSELECT_ALL, &CConvertDvdForm2::OnUnselectAll)
    ON_UPDATE_COMMAND_UI(ID_DVDGRID_SELECT_ALL, &CConvertDvdForm2::OnUpdateSelectCommands)
    ON_UPDATE_COMMAND_UI(ID_DVDGRID_UNSELECT_ALL, &CConvertDvdForm2::OnUpdateSelectCommands)
END_MESSAGE_MAP()

namespace {

// BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON, and with BIF_EDITBOX.
const DWORD kSourceBrowseFlags = 0x241;
const DWORD kDestinationBrowseFlags = 0x51;

}  // namespace

// Null when there is no application object or it does not implement the interface, so callers have
// to check.
IExtractPageHost* ExtractGetPageHost()
{
    return dynamic_cast<IExtractPageHost*>(AfxGetApp());
}

// The run receives a reference to this view while the view is still under construction, so the
// run's constructor must not call back into it.
CConvertDvdForm2::CConvertDvdForm2()
    : CWharfFormView(IDD_CONVERT_DVD_FORM),
      m_run(std::make_unique<CDvdExtractionRun>(m_converter, static_cast<IDvdExtractionView&>(*this))),
      m_destinationEdit(TRUE, kDestinationBrowseFlags),
      m_sourceEdit(TRUE, kSourceBrowseFlags)
{
    // Read this early because the first data exchange puts m_settings.destination into its edit.
    ReadChangeableSettings();
    if (auto* app = dynamic_cast<CKORWinAppBase*>(AfxGetApp()))
        app->m_DeviceChangeHandler.AddObserver(&m_deviceObserver);
}

// The handler was given the address of a member, so it has to let go of it before the view's
// members are destroyed.
CConvertDvdForm2::~CConvertDvdForm2()
{
    if (auto* app = dynamic_cast<CKORWinAppBase*>(AfxGetApp()))
        app->m_DeviceChangeHandler.RemoveObserver(&m_deviceObserver);
}

void CConvertDvdForm2::ReadChangeableSettings()
{
    if (CWinApp* app = AfxGetApp())
        m_settings.ReadChangeable(*app);
}

// The type of the value picks the overload, and with it whether the entry is stored as text or as
// a number; a key should keep to one of them.
void CConvertDvdForm2::WriteSetting(LPCSTR key, LPCSTR value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kKorSettingsSection, key, value);
}

void CConvertDvdForm2::WriteSetting(LPCSTR key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kKorSettingsSection, key, value);
}

void CConvertDvdForm2::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXTRACT_CONVERT, m_convertButton);
    DDX_Control(pDX, IDC_EXTRACT_PLAYER, m_player);
    DDX_Control(pDX, IDC_EXTRACT_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_EXTRACT_DESTINATION_LABEL, m_destinationLabel);
    DDX_Control(pDX, IDC_EXTRACT_OUTPUT_LABEL, m_outputLabel);
    DDX_Control(pDX, IDC_EXTRACT_SOURCE_LABEL, m_sourceLabel);
    DDX_Control(pDX, IDC_EXTRACT_PREVIEW_LABEL, m_previewLabel);
    DDX_Control(pDX, IDC_EXTRACT_SELECTION_LABEL, m_selectionLabel);
    DDX_Control(pDX, IDC_EXTRACT_QUALITY_TEXT, m_qualityText);
    DDX_Control(pDX, IDC_EXTRACT_ELAPSED, m_elapsedLabel);
    DDX_Control(pDX, IDC_EXTRACT_REMAINING, m_remainingLabel);
    DDX_Control(pDX, IDC_EXTRACT_CURRENT_FILE, m_currentFileLabel);
    DDX_Control(pDX, IDC_EXTRACT_TOTAL_SIZE, m_totalSizeLabel);
    DDX_Control(pDX, IDC_EXTRACT_FORMAT, m_formatList);
    DDX_Control(pDX, IDC_EXTRACT_QUALITY, m_qualitySlider);
    // These two exchange text as well as the control: the destination goes to and from m_settings,
    // the source to and from m_sourcePath. The browse flags are the ones given in the constructor.
    DDX_KorEditFileOrFolder(pDX, IDC_EXTRACT_DESTINATION, m_destinationEdit, m_settings.destination,
                            kDestinationBrowseFlags);
    DDX_KorEditFileOrFolder(pDX, IDC_EXTRACT_SOURCE, m_sourceEdit, m_sourcePath, kSourceBrowseFlags);
}

void CConvertDvdForm2::OnInitialUpdate()
{
    // The first exchange fills the edits: no change of the user's.
    m_settingText = true;
    CWharfFormView::OnInitialUpdate();
    m_settingText = false;
    // The output controls are only hidden: they stay bound, the format list is still filled, and
    // LayOutFormatRow still places them.
    for (UINT id : {IDC_EXTRACT_OUTPUT_LABEL, IDC_EXTRACT_FORMAT_CAPTION, IDC_EXTRACT_FORMAT,
                    IDC_EXTRACT_QUALITY_CAPTION, IDC_EXTRACT_QUALITY, IDC_EXTRACT_QUALITY_TEXT}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->ShowWindow(SW_HIDE);
    }
    // The statistics show only while a run is active.
    ShowStatistics(false);
    m_HeaderLabel.SetText(LoadModuleString(IDS_EXTRACT_HEADER));
    CopyEncoderFlags();
    SetUpLooks();

    m_player.notify = &CConvertDvdForm2::OnPlayerNotify;
    // Stored as a CObject*, and it must be read back as one: the view has more than one base
    // class, so reading the raw pointer as another type could give a wrong address.
    m_player.notifyData = static_cast<CObject*>(this);
    m_player.openOnPlay = true;
    m_player.opened = false;

    m_convertButton.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    // WM_SIZE can arrive before the controls are attached. Until this flag is set LayOutFormatRow
    // returns at once; from here on it may touch them.
    m_initialised = true;
    CreateTitleGrid();
    // The rules also name the grid, so the grid is created first.
    BindLayout();

    if (CWinApp* app = AfxGetApp())
        m_settings.ReadInitial(*app);
    FillFormatList();

    m_sourceEdit.m_strDefaultFolder = m_settings.sourceFolder;
    CRect formatRect;
    m_formatList.GetWindowRect(&formatRect);
    // Measured once and kept, since LayOutFormatRow resizes this same list: measuring it there
    // would feed each result into the next.
    m_formatListWidth = formatRect.Width();
}

// The ACM codec counts only when LAME is missing, so the two flags are never both set. Without a
// host both are false.
void CConvertDvdForm2::CopyEncoderFlags()
{
    const IExtractPageHost* host = ExtractGetPageHost();
    m_lame = host != nullptr && host->HasLameEncoder();
    m_acmMp3 = host != nullptr && host->HasAcmMp3Codec() && !m_lame;
}

void CConvertDvdForm2::SetUpLooks()
{
    StyleSectionCaption(m_destinationLabel, IDP_EXTRACT_DESTINATION_HEADING);
    StyleSectionCaption(m_outputLabel, IDP_EXTRACT_OUTPUT_HEADING);
    StyleSectionCaption(m_sourceLabel, IDP_EXTRACT_SOURCE_HEADING);
    StyleSectionCaption(m_previewLabel, IDP_EXTRACT_PREVIEW_HEADING);
    StyleSectionCaption(m_selectionLabel, IDP_EXTRACT_SELECTION_HEADING);
    for (CKORLabel* label :
         {&m_elapsedLabel, &m_remainingLabel, &m_totalSizeLabel, &m_currentFileLabel, &m_qualityText})
        label->SetTransparent(TRUE);
}

// The format list and the quality slider have no rule here. LayOutFormatRow places them beside
// their captions, which do have one.
void CConvertDvdForm2::BindLayout()
{
    BindLayoutRules({
        {IDC_EXTRACT_SOURCE_LABEL, 0, 0, 0, 0},
        {IDC_EXTRACT_SELECTION_LABEL, 0, 0, 0, 0},
        {IDC_EXTRACT_SOURCE_CAPTION, 0, 0, 0, 0},
        {IDC_EXTRACT_SOURCE, 0, 0, 1, 0},
        {IDC_EXTRACT_GRID, 0, 0, 1, 1},
        {IDC_EXTRACT_DESTINATION_LABEL, 0, 1, 1, 0},
        {IDC_EXTRACT_PROGRESS, 0, 1, 1, 0},
        {IDC_EXTRACT_CURRENT_FILE, 0, 1, 1, 0},
        {IDC_EXTRACT_QUALITY_TEXT, 0, 1, 1, 0},
        {IDC_EXTRACT_DESTINATION, 0, 1, 1, 0},
        {IDC_EXTRACT_OUTPUT_LABEL, 0, 1, 0, 0},
        {IDC_EXTRACT_ELAPSED, 0, 1, 0, 0},
        {IDC_EXTRACT_REMAINING, 0, 1, 0, 0},
        {IDC_EXTRACT_ESTIMATED_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_ELAPSED_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_TOTAL_SIZE_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_TOTAL_SIZE, 0, 1, 0, 0},
        {IDC_EXTRACT_CURRENT_FILE_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_FORMAT_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_QUALITY_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_TARGET_CAPTION, 0, 1, 0, 0},
        {IDC_EXTRACT_PREVIEW_LABEL, 1, 1, 0, 0},
        {IDC_EXTRACT_CONVERT, 1, 1, 0, 0},
        {IDC_EXTRACT_PLAYER, 1, 1, 0, 0},
    });
}

// The settings may have been changed elsewhere while the page was inactive, so the destination and
// the preview's visibility are brought up to date. Activation can also come before the edit has a
// window, hence the handle check.
void CConvertDvdForm2::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        ReadChangeableSettings();
        if (m_destinationEdit.GetSafeHwnd() != nullptr)
            SetEditText(m_destinationEdit, m_settings.destination);
        LayOutFormatRow();
    }
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CConvertDvdForm2::OnSize(UINT nType, int cx, int cy)
{
    CWharfFormView::OnSize(nType, cx, cy);
    // Comes after the base class has handled the new size, because the row is placed by where its
    // captions are then.
    LayOutFormatRow();
}

void CConvertDvdForm2::LayOutFormatRow()
{
    if (!m_initialised)
        return;
    const int show = m_settings.hidePreview ? SW_HIDE : SW_SHOW;
    m_previewLabel.ShowWindow(show);
    m_player.ShowWindow(show);

    CRect previewLabel;
    m_previewLabel.GetWindowRect(&previewLabel);
    CRect mainWindow;
    if (CWnd* main = AfxGetMainWnd())
        main->GetWindowRect(&mainWindow);
    // The preview takes part in the width, so its visibility and label have to be settled first.
    const int width = ExtractFormatRowWidth(m_formatListWidth, mainWindow.Width(), m_settings.hidePreview,
                                            previewLabel.Width());
    // The quality caption appears twice because the slider and its text are both placed by it.
    const struct
    {
        UINT caption;
        CWnd* control;
    } row[] = {{IDC_EXTRACT_FORMAT_CAPTION, &m_formatList},
               {IDC_EXTRACT_QUALITY_CAPTION, &m_qualitySlider},
               {IDC_EXTRACT_QUALITY_CAPTION, &m_qualityText}};
    for (const auto& entry : row) {
        CWnd* caption = GetDlgItem(static_cast<int>(entry.caption));
        // A control without a window, or one whose caption is missing, is passed over; the rest of
        // the row is still placed.
        if (caption == nullptr || entry.control->GetSafeHwnd() == nullptr)
            continue;
        CRect captionRect;
        caption->GetWindowRect(&captionRect);
        // GetWindowRect gives screen coordinates, while SetWindowPos expects a child's position in
        // the client area of its parent.
        ScreenToClient(&captionRect);
        CRect rect;
        entry.control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The text goes under its caption, the others keep their own top. A caption with its right
        // edge at 120 and its bottom at 300 puts the text at 124, 302.
        const int top = entry.control == &m_qualityText ? captionRect.bottom + 2 : rect.top;
        // Only position and width change. The flags keep the window order as it is and stop a
        // resize from activating a control.
        entry.control->SetWindowPos(nullptr, captionRect.right + 4, top, width, rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// MFC runs the update handlers for menus that a frame window owns, not for a popup owned by a
// view, so the state is set by hand here.
LRESULT CConvertDvdForm2::OnInitMenuPopup(WPARAM wParam, LPARAM)
{
    // Asked once, so both commands get the same state. EnableMenuItem changes nothing in a menu
    // that lacks them.
    const UINT state = MF_BYCOMMAND | (CanChangeSelection() ? MF_ENABLED : MF_GRAYED);
    auto menu = reinterpret_cast<HMENU>(wParam);
    EnableMenuItem(menu, ID_DVDGRID_SELECT_ALL, state);
    EnableMenuItem(menu, ID_DVDGRID_UNSELECT_ALL, state);
    return 0;
}
