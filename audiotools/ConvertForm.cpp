/*
 * Runs the conversion page: it keeps the source files in m_entries, shows them in the list and
 * hands them with the chosen settings to the run object. OnInitialUpdate builds the audio objects,
 * the format panel and then the run; until m_run exists, converting and the settings dialog do
 * nothing. The list is a plain picture of m_entries, so changes go to the entries first and
 * RefreshList rebuilds the rows. During a run the page shows its progress and refuses changes to
 * the entries.
 */
#include "ConvertForm.h"

#include "AudioConvertList.h"
#include "AudioConvertMediaInfo.h"
#include "AudioFormatLists.h"
#include "AudioToolsProfileKeys.h"
#include "AudioToolsResource.h"
#include "ConvertFormResource.h"
#include "DlgVurozA2ConvSettings.h"
#include "NCTHelper.h"

#include <KORFileTool.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorBrowseForFilesDlg.h>
#include <KorMessagePump.h>
#include <KorTrace.h>

#include <shlobj.h>
#include <shlwapi.h>

IMPLEMENT_DYNCREATE(CConvertForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CConvertForm, CWharfFormView)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_MP2, &CConvertForm::OnFormatMp2)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_MP3, &CConvertForm::OnFormatMp3)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_OGG, &CConvertForm::OnFormatOgg)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_WAV, &CConvertForm::OnFormatWav)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_WMA, &CConvertForm::OnFormatWma)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_AAC, &CConvertForm::OnFormatAac)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_START, &CConvertForm::OnConvert)
    ON_COMMAND(ID_CONVERT_AUDIO_ADD, &CConvertForm::OnAddFiles)
    ON_COMMAND(ID_CONVERT_AUDIO_ADD_2, &CConvertForm::OnAddFiles)
    ON_COMMAND(ID_CONVERT_AUDIO_DELETE, &CConvertForm::OnDeleteFiles)
    ON_COMMAND(ID_CONVERT_AUDIO_DELETE_2, &CConvertForm::OnDeleteFiles)
    ON_COMMAND(ID_CONVERT_AUDIO_MOVE_UP, &CConvertForm::OnMoveUp)
    ON_COMMAND(ID_CONVERT_AUDIO_MOVE_UP_2, &CConvertForm::OnMoveUp)
    ON_COMMAND(ID_CONVERT_AUDIO_MOVE_DOWN, &CConvertForm::OnMoveDown)
    ON_COMMAND(ID_CONVERT_AUDIO_MOVE_DOWN_2, &CConvertForm::OnMoveDown)
    ON_COMMAND(ID_CONVERT_AUDIO_SETTINGS, &CConvertForm::OnSettings)
    ON_BN_CLICKED(IDC_CONVERT_AUDIO_SAVE_TO_SOURCE, &CConvertForm::OnSaveToSourceDir)
    ON_EN_CHANGE(IDC_CONVERT_AUDIO_FOLDER, &CConvertForm::OnDestinationFolderChanged)
    ON_REGISTERED_MESSAGE(CKOREditFileOrFolder::s_uiRegMsgId_Clicked, &CConvertForm::OnFolderBrowsed)
    ON_EN_CHANGE(IDC_CONVERT_AUDIO_QUALITY, &CConvertForm::OnQualityChanged)
    ON_CBN_SELCHANGE(IDC_CONVERT_AUDIO_CHANNELS, &CConvertForm::OnChannelsChanged)
    ON_MESSAGE(WM_KOR_DROPFILES, &CConvertForm::OnDropFiles)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_CONVERT_AUDIO_LIST, &CConvertForm::OnBeginDrag)
    ON_NOTIFY(LVN_KEYDOWN, IDC_CONVERT_AUDIO_LIST, &CConvertForm::OnListKeyDown)
    ON_NOTIFY(NM_RCLICK, IDC_CONVERT_AUDIO_LIST, &CConvertForm::OnListRightClick)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CConvertForm::OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(59392, &CConvertForm::OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CONVERT_AUDIO_ADD, ID_CONVERT_AUDIO_MOVE_DOWN, &CConvertForm::OnUpdateListCommand)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kFolderBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
constexpr UINT kAddFilesFolderNumber = 138;

// Title string and share of the extra width by column (the column is the key).
constexpr struct
{
    UINT title;
    // The shares add up to 1 (0.4 + 0.3 + 0.3); a column with 0 keeps its width when the page
    // grows.
    double share;
} kColumns[] = {
    {0, 0},
    {IDS_CONVERT_COLUMN_PATH, 0.4},
    {IDS_CONVERT_COLUMN_TYPE, 0},
    {IDS_CONVERT_COLUMN_AUTHOR, 0.3},
    {IDS_CONVERT_COLUMN_TITLE, 0.3},
    {IDS_CONVERT_COLUMN_LENGTH, 0},
    {IDS_CONVERT_COLUMN_CHANNELS, 0},
    {IDS_CONVERT_COLUMN_SAMPLE_RATE, 0},
    {IDS_CONVERT_COLUMN_BIT_RATE, 0},
};
// InitList, RefreshList and the text array in RefreshList depend on this count, so a new column
// needs a text there too.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// The controls that a run disables.
constexpr UINT kRunLockedControls[] = {
    IDC_CONVERT_AUDIO_MP2,           IDC_CONVERT_AUDIO_MP3,
    IDC_CONVERT_AUDIO_OGG,           IDC_CONVERT_AUDIO_WAV,
    IDC_CONVERT_AUDIO_WMA,           IDC_CONVERT_AUDIO_AAC,
    IDC_CONVERT_AUDIO_DELETE_SOURCE, IDC_CONVERT_AUDIO_SAVE_TO_SOURCE,
    IDC_CONVERT_AUDIO_LIST,          IDC_CONVERT_AUDIO_FOLDER,
    IDC_CONVERT_AUDIO_CHANNELS,      IDC_CONVERT_AUDIO_FREQUENCY,
    IDC_CONVERT_AUDIO_BITRATE,       IDC_CONVERT_AUDIO_MINIMUM,
    IDC_CONVERT_AUDIO_MAXIMUM,       IDC_CONVERT_AUDIO_QUALITY,
    IDC_CONVERT_AUDIO_QUALITY_SPIN,
};

// Gives an empty text when the system has no such folder to report.
CString MusicFolder()
{
    char folder[MAX_PATH] = {};
    return SUCCEEDED(CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, folder)) ? CString(folder) : CString();
}

}  // namespace

CConvertForm::CConvertForm()
    : CWharfFormView(IDD_CONVERT_FORM), m_panel({51, true}, 6, true), m_folderEdit(TRUE, kFolderBrowseFlags)
{
    // The music folder is the default, and stays so when nothing usable is stored.
    m_destinationFolder = MusicFolder();
    if (CWinApp* app = AfxGetApp()) {
        const CString stored = app->GetProfileString(kKorSettingsSection, kConvertDestinationFolderKey,
                                                     m_destinationFolder);
        // WriteDestinationFolder stores the text at every edit, so a half-typed path can be in the
        // profile; a folder may also have been removed since. Such a path is dropped here.
        if (PathIsDirectoryA(stored))
            m_destinationFolder = stored;
        m_bReverb = app->GetProfileInt(kKorSettingsSection, kConvertDoReverbKey, 0) != 0;
    }
}

CConvertForm::~CConvertForm()
{
    // The drop target was given the address of m_list, so it goes while the list still exists.
    m_dropTarget.reset();
}

void CConvertForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_LIST, m_list);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_SOURCE_LABEL, m_sourceLabel);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_DESTINATION_LABEL, m_destinationLabel);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_FORMAT_LABEL, m_formatLabel);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_EFFECTS_LABEL, m_effectsLabel);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_START, m_convertButton);
    m_panel.BindControls(pDX);
    DDX_Check(pDX, IDC_CONVERT_AUDIO_DELETE_SOURCE, m_bDeleteSource);
    DDX_Check(pDX, IDC_CONVERT_AUDIO_SAVE_TO_SOURCE, m_bSaveToSource);
    DDX_KorEditFileOrFolder(pDX, IDC_CONVERT_AUDIO_FOLDER, m_folderEdit, m_destinationFolder);
    DDX_Text(pDX, IDC_CONVERT_AUDIO_QUALITY, m_nQuality);
    // Before OnInitialUpdate has made the run, the panel's lists are not filled. Such an early
    // exchange binds the controls and moves the page's own fields, but leaves the panel's choice
    // alone.
    if (m_run == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        m_panel.Read(*this);
    else
        m_panel.Write(*this);
}

// Makes the transform, the destination file and the source file in turn and stops at the first
// failure. The result false makes OnInitialUpdate return early, which leaves m_run null.
bool CConvertForm::CreateObjects()
{
    HRESULT hr = CreateNctTransform(*this);
    if (FAILED(hr)) {
        TraceHResult(__FILE__, __LINE__, hr);
        return false;
    }
    StyleSectionCaption(m_sourceLabel, IDP_CONVERT_AUDIO_SOURCE);
    StyleSectionCaption(m_destinationLabel, IDP_CONVERT_AUDIO_DESTINATION);
    StyleSectionCaption(m_formatLabel, IDP_CONVERT_AUDIO_FORMAT);
    StyleSectionCaption(m_effectsLabel, IDP_AUDIO_HEADING_EDIT);
    hr = CreateNctAudioObject(m_pDestination);
    // The source is made only when the destination succeeded, so hr holds the first error and the
    // one check below covers both objects.
    if (SUCCEEDED(hr)) {
        m_pDestination->put_Mp3EncoderType(MP3ENCODER_LAME);
        hr = CreateNctAudioObject(m_pSource);
    }
    if (FAILED(hr)) {
        TraceHResult(__FILE__, __LINE__, hr);
        return false;
    }
    m_pDestination->put_WmaFormatEnabled(VARIANT_TRUE);
    m_pSource->put_WmaFormatEnabled(VARIANT_TRUE);
    m_pTransform->put_ArrayChannels(2);
    return true;
}

void CConvertForm::OnInitialUpdate()
{
    // The base class has to come first: its data exchange attaches the control members that the
    // code below uses.
    CWharfFormView::OnInitialUpdate();
    if (!CreateObjects())
        return;
    m_convertButton.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    CreateToolBarAtPlaceholder(&m_toolBar, this, IDC_CONVERT_AUDIO_TOOLBAR, IDR_CONVERT_LIST_TOOLBAR, 2, 2);
    InitList();
    RefreshList();

    GetDlgItemText(IDC_CONVERT_AUDIO_CHANNELS_LABEL, m_panel.channelsText);
    m_panel.profileText.LoadString(IDS_CONVERT_PROFILE);
    // A plain pointer: m_pDestination keeps the ownership, so the panel must not use it after the
    // page has released the object.
    m_panel.file = m_pDestination.Get();
    m_panel.FillLists();
    // From here on IsReady is true and DoDataExchange includes the panel, so this has to follow
    // FillLists.
    m_run = std::make_unique<CAudioConvertRun>(*this, m_pSource.Get(), m_pDestination.Get(), m_pTransform.Get());
    // Skips reading the controls, as the user has not set anything in them yet.
    SetFormat(AUDIO_CONVERT_MP3, true);

    SendDlgItemMessage(IDC_CONVERT_AUDIO_QUALITY_SPIN, UDM_SETRANGE32, 0, 1000);
    // Called directly to bring the folder field in line with the check box, without waiting for a
    // click.
    OnSaveToSourceDir();
    m_progress.SetShowText(TRUE);
    // SetProgress passes percentages, so the range is 0 to 100.
    m_progress.SetRange32(0, 100);
    m_progress.SetPos(0);

    m_dropTarget = std::make_unique<CKORFileDropTarget>(&m_list, this, WM_KOR_DROPFILES);
    // The filter is a static method because the drop target calls it through a plain function
    // pointer.
    m_dropTarget->m_pfnFilter = &CConvertForm::IsConvertibleAudioFile;
    m_rowDrag.SetOutsideCursor(AfxGetApp() != nullptr ? AfxGetApp()->LoadCursor(IDC_CONVERT_DRAG_OUT_CURSOR) : nullptr);
    BindLayout();
    // Hidden here rather than left out of the dialog: the effects label at least has to exist,
    // since DoDataExchange binds it.
    for (UINT id : {IDC_CONVERT_AUDIO_ITUNES, IDC_CONVERT_AUDIO_EQUALIZER_SETTINGS, IDC_CONVERT_AUDIO_USE_EQUALIZER,
                    IDC_CONVERT_AUDIO_NORMALIZE, IDC_CONVERT_AUDIO_EFFECTS_LABEL})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
}

// Shares the list's width among the nine columns, with 20 pixels for the image column and the rest
// of the space for the last one. A client width of 900 gives 100 for a column; 720 are used before
// the last, which gets 180.
void CConvertForm::InitList()
{
    CRect client;
    m_list.GetClientRect(&client);
    const int width = client.Width() / kColumnCount;
    int used = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        CString title;
        if (kColumns[column].title != 0)
            title.LoadString(kColumns[column].title);
        int columnWidth = column == 0 ? 20 : width;
        // The maximum keeps the last column from shrinking below the others when little or no
        // space is left.
        if (column == kColumnCount - 1)
            columnWidth = std::max(width, static_cast<int>(client.Width()) - used);
        m_list.InsertColumn(column, title, LVCFMT_LEFT, columnWidth);
        used += columnWidth;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CClientDC screen(nullptr);
    // A null window gives the device context of the screen. NUMCOLORS is -1 for displays with more
    // than 8 bits per pixel, and only these get the 32-bit image list.
    const UINT depth = screen.GetDeviceCaps(NUMCOLORS) == -1 ? ILC_COLOR32 : ILC_COLOR4;
    CBitmap states;
    if (states.LoadBitmap(IDB_CONVERT_ROW_STATES) && m_rowImages.Create(16, 16, depth | ILC_MASK, 3, 1)) {
        // Pixels in the system's window colour become transparent. Without the bitmap or the image
        // list the rows are shown without state images.
        m_rowImages.Add(&states, GetSysColor(COLOR_WINDOW));
        m_list.SetImageList(&m_rowImages, LVSIL_SMALL);
    }
}

void CConvertForm::BindLayout()
{
    BindLayoutRules({
        {IDC_CONVERT_AUDIO_SOURCE_LABEL, 0, 0, 1, 0},  {IDC_CONVERT_AUDIO_TOOLBAR, 1, 0, 0, 0},
        {IDC_CONVERT_AUDIO_DELETE_SOURCE, 0, 1, 0, 0}, {IDC_CONVERT_AUDIO_DESTINATION_LABEL, 0, 1, 1, 0},
        {IDC_CONVERT_AUDIO_FOLDER, 0, 1, 1, 0},        {IDC_CONVERT_AUDIO_SAVE_TO_SOURCE, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_FORMAT_LABEL, 0, 1, 1, 0},  {IDC_CONVERT_AUDIO_MP2, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_MP3, 0, 1, 0, 0},           {IDC_CONVERT_AUDIO_OGG, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_WAV, 0, 1, 0, 0},           {IDC_CONVERT_AUDIO_WMA, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_AAC, 0, 1, 0, 0},           {IDC_CONVERT_AUDIO_CHANNELS_LABEL, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_CHANNELS, 0, 1, 1, 0},      {IDC_CONVERT_AUDIO_FREQUENCY_LABEL, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_FREQUENCY, 0, 1, 1, 0},     {IDC_CONVERT_AUDIO_BITRATE_LABEL, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_BITRATE, 0, 1, 1, 0},       {IDC_CONVERT_AUDIO_MINIMUM_LABEL, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_MINIMUM, 0, 1, 1, 0},       {IDC_CONVERT_AUDIO_MAXIMUM_LABEL, 0, 1, 0, 0},
        {IDC_CONVERT_AUDIO_MAXIMUM, 0, 1, 1, 0},       {IDC_CONVERT_AUDIO_PROGRESS, 0, 1, 1, 0},
        {IDC_CONVERT_AUDIO_START, 1, 1, 0, 0},
    });
    std::vector<double> shares;
    // The shares are passed in column order, so their position in the vector is the column they
    // apply to.
    for (const auto& column : kColumns)
        shares.push_back(column.share);
    BindControlFactors(IDC_CONVERT_AUDIO_LIST, shares, 0, 0, 1, 1);
}

// Unless told to skip, it first reads the controls, so that what the user has set reaches the
// panel before the panel changes over to the new format.
void CConvertForm::SetFormat(int nFormat, bool bSkipReading)
{
    if (!bSkipReading)
        UpdateData(TRUE);
    m_panel.SetFormat(*this, nFormat, true);
}

void CConvertForm::OnChannelsChanged()
{
    m_panel.OnChannelsChanged(*this);
}

BOOL CConvertForm::IsConvertibleAudioFile(LPVOID, LPCSTR lpszPath)
{
    // The accepted extensions come from the same string resource as the filter of the add dialog,
    // so dropping and browsing take the same types.
    return IsConvertibleAudioPath(lpszPath, LoadModuleString(IDS_CONVERT_AUDIO_EXTENSIONS)) ? TRUE : FALSE;
}

// Callers add a whole batch and then call RefreshList once. The two encode records are members
// passed to every read, so they don't keep a result for each file.
void CConvertForm::AddFile(const CString& path)
{
    m_entries.push_back(ReadAudioConvertEntry(path, &m_encodeStatus, &m_encodeResult));
}

// Rebuilds all rows so that row n shows m_entries[n]; the other methods rely on this when they use
// row numbers as indices. Selection and state images are lost: each row is back to waiting, and
// callers select again where they need it.
void CConvertForm::RefreshList()
{
    m_list.DeleteAllItems();
    for (int row = 0; row < static_cast<int>(m_entries.size()); ++row) {
        const AudioConvertEntry& entry = m_entries[row];
        m_list.InsertItem(row, "");
        m_list.SetItemImage(row, 0, AUDIO_CONVERT_ROW_WAITING);
        // Same order as kColumns from column 1 on: column 1 shows texts[0], the path, and column 8
        // shows texts[7], the bit rate.
        const CString* texts[] = {&entry.path,   &entry.type,     &entry.author,     &entry.title,
                                  &entry.length, &entry.channels, &entry.sampleRate, &entry.bitRate};
        for (int key = 1; key < kColumnCount; ++key)
            m_list.SetItemText(row, key, *texts[key - 1]);
        // Needs the row's text to be set already, so it comes after the loop.
        m_list.SetCompactPath(row, 1);
    }
}

// The rows come in ascending order, as the list control walks its selection from the top.
std::vector<int> CConvertForm::SelectedRows() const
{
    std::vector<int> rows;
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != nullptr;)
        rows.push_back(m_list.GetNextSelectedItem(pos));
    return rows;
}

void CConvertForm::RemoveSelected()
{
    if (IsListLocked())
        return;
    // The selection is read before RefreshList, which deletes the rows and their selection with
    // them.
    RemoveAudioConvertRows(m_entries, SelectedRows());
    RefreshList();
    // Gives the user a selected row again; an empty list has no row 0 to select.
    if (!m_entries.empty())
        m_list.SetCurSel(0);
}

void CConvertForm::MoveSelected(int nStep)
{
    if (IsListLocked())
        return;
    // Moves the row with the selection mark, which is a single row even when several are selected,
    // or -1 when there is none. A negative result means that nothing has moved, and the list stays
    // as it is.
    const int row = MoveAudioConvertEntry(m_entries, static_cast<int>(m_list.SendMessage(LVM_GETSELECTIONMARK)), nStep);
    if (row < 0)
        return;
    RefreshList();
    // The row returned is the entry's new place, so the selection follows it and repeated moves
    // carry on with the same entry.
    m_list.SetCurSel(row, TRUE);
}

void CConvertForm::OnAddFiles()
{
    if (IsListLocked())
        return;
    CKorBrowseForFilesDlg dialog(this, LoadModuleString(IDS_CONVERT_AUDIO_EXTENSIONS), kAddFilesFolderNumber);
    if (dialog.DoModal() != IDOK)
        return;
    for (INT_PTR i = 0; i < dialog.m_arrResult.GetSize(); ++i)
        AddFile(dialog.m_arrResult[i]);
    RefreshList();
}

// The message carries the drop target, whose m_files holds the dropped paths. Drops are ignored
// during a run, because the run is working through the same entries.
LRESULT CConvertForm::OnDropFiles(WPARAM wParam, LPARAM)
{
    const auto* target = reinterpret_cast<const CKORFileDropTarget*>(wParam);
    if (target == nullptr || IsListLocked())
        return 0;
    CWaitCursor wait;
    for (INT_PTR i = 0; i < target->m_files.GetSize(); ++i)
        AddFile(target->m_files[i]);
    RefreshList();
    return 0;
}

// One button starts and stops: the first click collects the settings and starts the run, and a
// click while it is running cancels it.
void CConvertForm::OnConvert()
{
    if (m_run == nullptr)
        return;
    // The button can still be clicked at this point because kRunLockedControls leaves it out.
    if (m_run->IsRunning()) {
        m_run->Cancel();
        return;
    }
    // Brings the check boxes, the folder and the panel's choice up to date before they are copied
    // into the request.
    UpdateData(TRUE);
    m_list.SetFocus();
    AudioConvertRequest request;
    const AudioFormatChoice& choice = m_panel.choice;
    request.format = choice.format;
    // Turns the row into a channel count: row 0 gives 1 and row 1 gives 2, while no selection (-1)
    // gives 0.
    request.channels = m_panel.FirstList().GetCurSel() + 1;
    request.frequency = GetSelectedFrequency(m_panel.FrequencyList());
    request.bitrate = choice.bitrate;
    request.minimumBitrate = choice.minimumBitrate;
    request.maximumBitrate = choice.maximumBitrate;
    request.wmaProfile = choice.wmaProfile;
    request.deleteSource = m_bDeleteSource != FALSE;
    request.saveToSource = m_bSaveToSource != FALSE;
    request.destinationFolder = m_destinationFolder;
    // Read from the profile once, in the constructor; no control of the page is bound to it.
    request.reverb = m_bReverb;
    m_run->OnConvert(request, m_entries);
}

// Reads the controls first, so that the dialog opens with what the page shows now. The dialog
// works on its own copy of the choice, which is why Cancel needs no undoing.
void CConvertForm::PrepareSettings(CDlgVurozA2ConvSettings& dialog)
{
    UpdateData(TRUE);
    dialog.SetFile(m_pDestination.Get());
    dialog.Panel().channelsText = m_panel.channelsText;
    dialog.Panel().profileText = m_panel.profileText;
    dialog.Panel().choice = m_panel.choice;
}

void CConvertForm::ApplySettings(INT_PTR result, CDlgVurozA2ConvSettings& dialog)
{
    if (result != IDOK)
        return;
    m_panel.choice = dialog.Panel().choice;
    // Goes straight to the panel. The page's own SetFormat with reading would first take the old
    // values from the controls and write them over the choice just accepted.
    m_panel.SetFormat(*this, m_panel.choice.format, true);
}

void CConvertForm::OnSettings()
{
    if (m_run == nullptr || m_run->IsRunning())
        return;
    CDlgVurozA2ConvSettings dialog(this);
    PrepareSettings(dialog);
    ApplySettings(dialog.DoModal(), dialog);
}

// The folder field is usable only while files don't go to their source folders. The read must come
// first, since m_bSaveToSource still has the state from before the click.
void CConvertForm::OnSaveToSourceDir()
{
    UpdateData(TRUE);
    m_folderEdit.EnableWindow(m_bSaveToSource == FALSE);
}

// Shared by typing and browsing. It reads all the controls to get the folder, and stores the text
// without checking it; the constructor checks it at the next start.
void CConvertForm::WriteDestinationFolder()
{
    UpdateData(TRUE);
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kKorSettingsSection, kConvertDestinationFolderKey, m_destinationFolder);
}

void CConvertForm::OnDestinationFolderChanged()
{
    WriteDestinationFolder();
}

LRESULT CConvertForm::OnFolderBrowsed(WPARAM, LPARAM)
{
    WriteDestinationFolder();
    return 0;
}

// Keeps the number within 0 to 350: 400 becomes 350 and -5 becomes 0. An empty field reads as 0
// and is left empty, as 0 is within the range.
void CConvertForm::OnQualityChanged()
{
    const int quality = static_cast<int>(GetDlgItemInt(IDC_CONVERT_AUDIO_QUALITY, nullptr, TRUE));
    const int bounded = std::min(350, std::max(0, quality));
    // Setting the text sends the change message again. The second pass finds the value within the
    // range and stops there, so the test also ends the repetition.
    if (bounded != quality)
        SetDlgItemInt(IDC_CONVERT_AUDIO_QUALITY, static_cast<UINT>(bounded), TRUE);
}

void CConvertForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // The view can be activated before its controls are attached, so the list's window is tested
    // before it is used.
    if (bActivate && !m_entries.empty() && m_list.GetSafeHwnd() != nullptr)
        m_list.SetCurSel(0);
}

LRESULT CConvertForm::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The toolbar sits inside the page, so the page passes the idle updates on to it. FALSE leaves
    // buttons without an update handler as they are instead of greying them.
    if (m_toolBar.GetSafeHwnd() != nullptr)
        m_toolBar.OnUpdateCmdUI(this, FALSE);
    return 0;
}

void CConvertForm::SetRowImage(int nRow, int nImage)
{
    m_list.SetItemImage(nRow, 0, nImage);
}

void CConvertForm::ShowCurrentRow(int nRow)
{
    m_list.SetCurSel(nRow, TRUE);
}

void CConvertForm::SetProgress(int nPercent, const CString& text)
{
    m_progress.SetWindowText(text);
    m_progress.SetPos(nPercent);
}

void CConvertForm::SetRunning(bool bRunning)
{
    CString text;
    // The caption shows what the next click in OnConvert will do.
    text.LoadString(bRunning ? IDS_CONVERT_STOP : IDS_CONVERT_START);
    m_convertButton.SetWindowText(text);
    for (UINT id : kRunLockedControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(!bRunning);
}

int CConvertForm::ShowMessage(UINT nStringId, UINT nType)
{
    return AfxMessageBox(nStringId, nType);
}

// Messages handled here can call the page's handlers while a run is under way, which is why those
// that change the entries test IsListLocked first.
void CConvertForm::PumpMessages()
{
    KorPumpMessages(nullptr, 0);
}
