/*
 * Shows the form on which media sources are listed for conversion, beside a preview player and the
 * destination settings. The constructor chooses a destination folder and reads the stored settings
 * before there is a window; OnInitialUpdate then sets up the player, drop target, list, combos and
 * layout in a fixed order. User actions arrive through the message map, while the player reports
 * through a callback. The settings are read again when the view is activated, so a changed codec
 * reaches the screen size combo.
 */
#include "AudioVideoConvertForm.h"

#include "ConversionListResource.h"
#include "ConversionProfileKeys.h"
#include "ConversionResource.h"
#include "ConvertPageHost.h"
#include "EncoderProfileStore.h"

#include <BEBatchEncoder.h>
#include <PSRegisterBatchEncoderClasses.h>
#include <KORFileTool.h>
#include <KORVisualManager.h>
#include <KORWinAppBase.h>
#include <KorAppHelpers.h>
#include <WharfPageHost.h>

#include <shlobj.h>

// MFC creates the form through its runtime class, which needs the constructor without arguments.
// In the map below, the commands and the buttons for adding and deleting share their handlers, so
// a change to OnAddFiles or OnDelete affects both ways in.
IMPLEMENT_DYNCREATE(CAudioVideoConvertForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CAudioVideoConvertForm, CWharfFormView)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_CONVERT_LIST, &CAudioVideoConvertForm::OnListColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CONVERT_LIST, &CAudioVideoConvertForm::OnListItemChanged)
    ON_NOTIFY(LVN_KEYDOWN, IDC_CONVERT_LIST, &CAudioVideoConvertForm::OnListKeyDown)
    ON_NOTIFY(NM_CLICK, IDC_CONVERT_LIST, &CAudioVideoConvertForm::OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_CONVERT_LIST, &CAudioVideoConvertForm::OnListDoubleClick)
    ON_NOTIFY(NM_RCLICK, IDC_CONVERT_LIST, &CAudioVideoConvertForm::OnListRightClick)
    ON_COMMAND(ID_CONVERT_ADD_FILES, &CAudioVideoConvertForm::OnAddFiles)
    ON_BN_CLICKED(IDC_CONVERT_ADD, &CAudioVideoConvertForm::OnAddFiles)
    ON_COMMAND(ID_CONVERT_REMOVE, &CAudioVideoConvertForm::OnDelete)
    ON_BN_CLICKED(IDC_CONVERT_DELETE, &CAudioVideoConvertForm::OnDelete)
    ON_COMMAND(ID_CONVERT_PROPERTIES, &CAudioVideoConvertForm::OnProperties)
    ON_COMMAND(ID_CONVERT_PLAY, &CAudioVideoConvertForm::OnPlay)
    ON_COMMAND(ID_CONVERT_ADD_META, &CAudioVideoConvertForm::OnAddMetaInformation)
    ON_BN_CLICKED(IDC_CONVERT_DVD, &CAudioVideoConvertForm::OnChooseDvdFolder)
    ON_BN_CLICKED(IDC_CONVERT_START, &CAudioVideoConvertForm::OnStart)
    ON_CBN_CLOSEUP(IDC_CONVERT_FIT_TO, &CAudioVideoConvertForm::OnFitToCloseUp)
    ON_MESSAGE(WM_CONVERT_READ_DISC_FOLDER, &CAudioVideoConvertForm::OnReadDiscFolder)
    ON_MESSAGE(WM_KOR_DROPFILES, &CAudioVideoConvertForm::OnDropFiles)
    ON_MESSAGE(WM_CONVERT_PREVIEW_NOTIFY, &CAudioVideoConvertForm::OnPostedPreviewNotify)
    ON_REGISTERED_MESSAGE(WM_XLISTCTRL_COMBO_SELECTION, &CAudioVideoConvertForm::OnListComboSelection)
    ON_REGISTERED_MESSAGE(WM_XLISTCTRL_CHECKBOX_CLICKED, &CAudioVideoConvertForm::OnListCheckboxClicked)
END_MESSAGE_MAP()

namespace {

const DWORD kDestinationBrowseFlags = 81;
// Also fixes the size of the stored column widths: InitColumns ignores a stored block of another
// size, so a new count drops the widths saved before.
const int kColumnCount = 5;
// Screen sizes as (height << 16) | width.
const struct
{
    // The text and the packed size must agree: 0xF00140 has 0xF0 = 240 in the upper half and 0x140
    // = 320 in the lower.
    LPCSTR text;
    DWORD size;
} kScreenSizes[] = {{"320 x 240", 0xF00140}, {"480 x 360", 0x16801E0}, {"640 x 480", 0x1E00280}};
const struct
{
    // The quality value is not the position in the combo, as 1 is left out. Code that reads the
    // choice must use the item data and not the index.
    UINT text;
    DWORD quality;
} kQualities[] = {{IDS_CONVERT_BEST, 0}, {IDS_CONVERT_MEDIUM, 2}, {IDS_CONVERT_LOW, 3}};

}  // namespace

// Null when there is no application object or it does not implement the interface, so callers must
// test the result.
IConvertPageHost* ConvertGetPageHost()
{
    return dynamic_cast<IConvertPageHost*>(AfxGetApp());
}

CAudioVideoConvertForm::CAudioVideoConvertForm()
    : CWharfFormView(IDD_AUDIO_VIDEO_CONVERT_FORM),
      m_destinationEdit(TRUE, kDestinationBrowseFlags),
      m_encoder(std::make_unique<CDSLibBatchEncoder>()),
      m_profileStore(std::make_unique<EncoderProfileStore>())
{
    char folder[MAX_PATH] = {};
    // When the folder cannot be found, m_destinationFolder keeps its initial value. It is set this
    // early so that it is in place when the data exchange first hands it to the destination edit.
    if (SUCCEEDED(CKORFileTool::GetSpecialFolderPath(CSIDL_MYVIDEO, folder))) {
        m_destinationFolder = folder;
        CKORFileTool::CreateFolderPath(m_destinationFolder);
    }
    ReadSettings();
}

// Defined here and not in the header because the unique_ptr members need the complete encoder and
// profile store types to delete them.
CAudioVideoConvertForm::~CAudioVideoConvertForm() = default;

void CAudioVideoConvertForm::ReadSettings()
{
    CWinApp* app = AfxGetApp();
    // Without an application object the members keep the values they had.
    if (app == nullptr)
        return;
    m_stretchBorders = app->GetProfileInt(kKorSettingsSection, kConvertStretchBordersKey,
                                          kConvertStretchBordersDefault) != 0;
    m_videoCodec = static_cast<int>(
        app->GetProfileInt(kKorSettingsSection, kConvertVideoCodecKey, kConvertVideoCodecDefault));
}

void CAudioVideoConvertForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    // The controls get their windows in the first exchange. Before that the members exist without
    // a window, which OnActivateView has to allow for.
    DDX_Control(pDX, IDC_CONVERT_LIST, m_list);
    DDX_Control(pDX, IDC_CONVERT_DVD, m_dvdButton);
    DDX_Control(pDX, IDC_CONVERT_ADD, m_addButton);
    DDX_Control(pDX, IDC_CONVERT_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_CONVERT_START, m_startButton);
    DDX_Control(pDX, IDC_CONVERT_SOURCE_LABEL, m_sourceLabel);
    DDX_Control(pDX, IDC_CONVERT_DESTINATION_LABEL, m_destinationLabel);
    DDX_Control(pDX, IDC_CONVERT_INFO, m_infoLabel);
    DDX_Control(pDX, IDC_CONVERT_SPLIT_SIZE, m_splitSizeCombo);
    DDX_Control(pDX, IDC_CONVERT_FIT_TO, m_fitToCombo);
    DDX_Control(pDX, IDC_CONVERT_SCREEN_SIZE, m_screenSizeCombo);
    DDX_Control(pDX, IDC_CONVERT_QUALITY, m_qualityCombo);
    DDX_Control(pDX, IDC_CONVERT_RENAME, m_renameCheck);
    DDX_KorEditFileOrFolder(pDX, IDC_CONVERT_DESTINATION, m_destinationEdit, m_destinationFolder);
    // MFC expects a validation directly after the exchange of the same control, so nothing may
    // come between these two lines.
    DDV_KorEditFileOrFolder(pDX, m_destinationEdit);
}

CString CAudioVideoConvertForm::ThumbnailFolder() const
{
    // The product name is appended without a separator, so the temporary folder's path has to end
    // in a backslash. With another kind of application object the plain temporary folder is used.
    CString folder = CKORFileTool::GetTempFolder();
    if (auto* app = dynamic_cast<CKORWinAppBase*>(AfxGetApp()))
        folder += app->GetProductName() + "\\";
    return folder;
}

void CAudioVideoConvertForm::OnInitialUpdate()
{
    // In MFC the base call runs the first data exchange, which binds the controls. The steps below
    // use those controls and so must come after it.
    CWharfFormView::OnInitialUpdate();
    CString thumbnails = ThumbnailFolder();
    CKORFileTool::CreateFolderPath(thumbnails);

    m_destinationEdit.SetBrowseFlags(kDestinationBrowseFlags);
    PSRegisterBatchEncoderClasses();
    m_profileStore->Load();
    SetUpLooks();

    // The player is not part of DoDataExchange, so it is attached here, before its appearance is
    // set.
    m_player.SubclassDlgItem(IDC_CONVERT_PLAYER, this);
    m_playerAppearance.showFrameStep = true;
    m_playerAppearance.markerMode = true;
    m_player.SetAppearance(m_playerAppearance);
    m_player.notify = &CAudioVideoConvertForm::OnPreviewNotify;
    // The form is passed on as a CObject pointer, so the callback must first take it back as that
    // type and then cast it to the form.
    m_player.notifyData = static_cast<CObject*>(this);
    m_player.openOnPlay = true;
    m_player.opened = false;

    // Dropped files come back to this form as the message that the map routes to OnDropFiles. The
    // filter is a plain function and gets the form through its context pointer.
    m_dropTarget = std::make_unique<CKORFileDropTarget>(&m_list, this, WM_KOR_DROPFILES);
    m_dropTarget->m_pfnFilter = &CAudioVideoConvertForm::IsSupportedMediaFile;
    m_dropTarget->m_pFilterContext = this;
    InitColumns();
    m_list.EnableToolTips(TRUE);
    // The bitmap is cut into images 16 pixels wide, and its magenta pixels are the transparent
    // ones.
    m_images.Create(IDB_CONVERT_LIST_IMAGES, 16, 0, RGB(255, 0, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);

    // The rows come after the columns and the image list they are shown with.
    FillList();
    FillCombos();
    BindLayout();
}

void CAudioVideoConvertForm::SetUpLooks()
{
    // One row per button keeps control, skin and tip together; a new skinned button needs only
    // another row.
    const struct
    {
        CKORSkinButton* button;
        UINT skin;
        UINT tip;
    } buttons[] = {{&m_dvdButton, IDP_CONVERT_DVD_SKIN, IDS_CONVERT_DVD_TIP},
                   {&m_addButton, IDP_CONVERT_ADD_SKIN, IDS_CONVERT_ADD_TIP},
                   {&m_deleteButton, IDP_CONVERT_DELETE_SKIN, IDS_CONVERT_DELETE_TIP}};
    for (const auto& entry : buttons) {
        entry.button->LoadSkin(0, entry.skin, 0);
        entry.button->SetToolTipText(entry.tip);
    }
    StyleSectionCaption(m_sourceLabel, IDP_CONVERT_SOURCE_HEADING);
    StyleSectionCaption(m_destinationLabel, IDP_CONVERT_DESTINATION_HEADING);
    m_infoLabel.SetTransparent(TRUE);
    m_startButton.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
}

void CAudioVideoConvertForm::FillCombos()
{
    m_screenSizeCombo.ResetContent();
    // The packed size travels as item data, so the choice can be read without parsing the text.
    // AddString returns the index at which the text landed, which keeps text and data together
    // even in a sorted combo.
    for (const auto& size : kScreenSizes)
        m_screenSizeCombo.SetItemData(m_screenSizeCombo.AddString(size.text), size.size);
    m_screenSizeCombo.SetCurSel(0);
    m_qualityCombo.ResetContent();
    for (const auto& quality : kQualities)
        m_qualityCombo.SetItemData(m_qualityCombo.AddString(LoadModuleString(quality.text)), quality.quality);
    m_qualityCombo.SetCurSel(1);
}

// Works out the widths in three steps: each column is measured by its texts, the name column then
// takes up spare room or the others give some up, and finally widths stored earlier replace the
// result.
void CAudioVideoConvertForm::InitColumns()
{
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const UINT headers[kColumnCount] = {IDS_CONVERT_CONVERT_COLUMN, IDS_CONVERT_NAME_COLUMN, IDS_CONVERT_PLAYBACK_TIME,
                                        IDS_CONVERT_LANGUAGE, IDS_CONVERT_SUBTITLE};
    const int margin = 16;
    CClientDC dc(&m_list);
    // A fresh device context has the system font, so the list's own font must be selected for the
    // measurements to fit. The old font goes back in before the context is released.
    CFont* oldFont = dc.SelectObject(m_list.GetFont());
    const auto textWidth = [&dc, margin](const CString& text) {
        return static_cast<int>(dc.GetTextExtent(text).cx) + margin;
    };
    int widths[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i)
        widths[i] = textWidth(LoadModuleString(headers[i]));
    CString playlist;
    // A three-digit number stands in for the longest playlist name to be expected.
    playlist.Format(LoadModuleString(IDS_CONVERT_PLAYLIST_N), 100);
    for (const CString& text :
         {playlist, LoadModuleString(IDS_CONVERT_PROGRAM), LoadModuleString(IDS_CONVERT_PLAYLIST)})
        widths[1] = std::max(widths[1], textWidth(text));
    widths[4] = std::max(widths[4], textWidth(LoadModuleString(IDS_CONVERT_NO_SUBTITLE)));
    dc.SelectObject(oldFont);

    CRect client;
    m_list.GetClientRect(&client);
    // What is left for the name column once the other four columns and a vertical scroll bar have
    // their room. With a client width of 600, a scroll bar of 17 and columns of 60, 90, 80 and
    // 100, it is 249.
    const int rest = client.Width() - GetSystemMetrics(SM_CXVSCROLL) - widths[0] - widths[2] - widths[3] - widths[4] -
                     4;
    if (rest > widths[1]) {
        widths[1] = rest;
    } else if (rest < 0) {
        // The shortage is divided among the four other columns and rounded up, so that it is fully
        // covered: 10 missing pixels take 3 from each. No column goes below the margin, and the
        // name column keeps its measured width.
        const int share = (-rest + 3) / 4;
        for (int i : {0, 2, 3, 4})
            widths[i] = std::max(margin, widths[i] - share);
    }
    if (CWinApp* app = AfxGetApp()) {
        LPBYTE stored = nullptr;
        UINT size = 0;
        // A block of another size comes from a different set of columns and would put wrong widths
        // into the array.
        if (app->GetProfileBinary(kKorSettingsSection, kConvertSourceListKey, &stored, &size) && size == sizeof(widths))
            memcpy(widths, stored, sizeof(widths));
        // GetProfileBinary allocates the buffer and leaves it to the caller, even when the size
        // does not fit. If nothing was stored the pointer is still null, which delete[] accepts.
        delete[] stored;
    }
    for (int i = 0; i < kColumnCount; ++i)
        m_list.InsertColumn(i, LoadModuleString(headers[i]), i == 2 ? LVCFMT_CENTER : LVCFMT_LEFT, widths[i]);
}

void CAudioVideoConvertForm::BindLayout()
{
    BindLayoutRules({
        {IDC_CONVERT_PLAYER, 1, 0, 0, 0},
        {IDC_CONVERT_INFO, 1, 0, 0, 1},
        {IDC_CONVERT_DESTINATION_LABEL, 0, 1, 1, 0},
        {IDC_CONVERT_TARGET_CAPTION, 0, 1, 0, 0},
        {IDC_CONVERT_SCREEN_SIZE_CAPTION, 0, 1, 0, 0},
        {IDC_CONVERT_QUALITY_CAPTION, 0, 1, 0, 0},
        {IDC_CONVERT_SCREEN_SIZE, 0, 1, 1, 0},
        {IDC_CONVERT_QUALITY, 0, 1, 1, 0},
        {IDC_CONVERT_DESTINATION, 0, 1, 1, 0},
        {IDC_CONVERT_START, 1, 1, 0, 0},
        {IDC_CONVERT_SOURCE_LABEL, 0, 0, 1, 0},
    });
    // Extra width: 60 % to the name, 20 % each to the language and the subtitle.
    BindControlFactors(IDC_CONVERT_LIST, {0, 0.6, 0, 0.2, 0.2}, 0, 0, 1, 1);
}

void CAudioVideoConvertForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        ReadSettings();
        // The view can be activated before the first data exchange has given the combo a window.
        if (m_screenSizeCombo.GetSafeHwnd() != nullptr) {
            // With codec 1 the first entry is the only choice, so it is selected and the combo
            // locked. Another codec unlocks the combo again but leaves that entry selected.
            if (m_videoCodec == 1)
                m_screenSizeCombo.SetCurSel(0);
            m_screenSizeCombo.EnableWindow(m_videoCodec != 1);
        }
    }
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CAudioVideoConvertForm::EnableFitTo()
{
    // Zero or one checked item leaves the combo usable and two or more disable it, so this has to
    // run again after the checks in the list change.
    m_fitToCombo.EnableWindow(m_list.CountCheckedItems(0) < 2);
}
