/*
 * Runs the recording page: it collects paths, weighs them against the disc and hands them to a
 * burn task shown in a modeless dialog. m_compilation holds the rows, and the list control is
 * rebuilt from it after changes. A start goes through OnStart, StartBurn, BuildFileTree and
 * RunBurnDialog; its end arrives in WindowProc as WM_KOR_TASKDLG_FINISHED. m_bBusy locks the page
 * during a run, the disc-busy flag lives in the page host when there is one, and m_bUpdating keeps
 * the mode and delete handlers from nesting.
 */
#include "CDBurnForm.h"

#include "BurnSize.h"
#include "BurnStartCheck.h"
#include "BurnWriterSpeeds.h"
#include "CDBurnFormResource.h"
#include "CutlaneTasks.h"
#include "DiscNameFilter.h"
#include "DiscPageHost.h"
#include "DlgVurozA2CDBurnSettings.h"
#include "KORTaskProgressDialog.h"
#include "TaskBurnCreatedTree.h"

#include <KORVisualManager.h>
#include <KORWinAppBase.h>
#include <KorAppHelpers.h>
#include <KorBrowseForFilesDlg.h>
#include <KorDriveList.h>
#include <KorTrace.h>

#include <shlwapi.h>

IMPLEMENT_DYNCREATE(CCDBurnForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CCDBurnForm, CWharfFormView)
    ON_COMMAND(ID_CD_BURN_ADD, &CCDBurnForm::OnAddFiles)
    ON_COMMAND(ID_CD_BURN_ADD_2, &CCDBurnForm::OnAddFiles)
    ON_COMMAND(ID_CD_BURN_DELETE, &CCDBurnForm::OnDeleteFiles)
    ON_COMMAND(ID_CD_BURN_DELETE_2, &CCDBurnForm::OnDeleteFiles)
    ON_COMMAND(ID_CD_BURN_MOVE_UP, &CCDBurnForm::OnMoveUp)
    ON_COMMAND(ID_CD_BURN_MOVE_UP_2, &CCDBurnForm::OnMoveUp)
    ON_COMMAND(ID_CD_BURN_MOVE_DOWN, &CCDBurnForm::OnMoveDown)
    ON_COMMAND(ID_CD_BURN_MOVE_DOWN_2, &CCDBurnForm::OnMoveDown)
    ON_COMMAND(ID_CD_BURN_SETTINGS, &CCDBurnForm::OnSettings)
    ON_BN_CLICKED(IDC_CD_BURN_START, &CCDBurnForm::OnStart)
    ON_BN_CLICKED(IDC_CD_BURN_MORE, &CCDBurnForm::OnMore)
    ON_BN_CLICKED(IDC_CD_BURN_AUDIO, &CCDBurnForm::OnAudioCD)
    ON_BN_CLICKED(IDC_CD_BURN_DATA, &CCDBurnForm::OnDataDisc)
    ON_CBN_SELCHANGE(IDC_CD_BURN_DRIVE, &CCDBurnForm::OnDriveChanged)
    ON_EN_CHANGE(IDC_CD_BURN_DISC_NAME, &CCDBurnForm::OnDiscNameChanged)
    ON_MESSAGE(WM_KOR_DROPFILES, &CCDBurnForm::OnDropFiles)
    ON_REGISTERED_MESSAGE(Cutlane::s_uiRegMsgStopWriting, &CCDBurnForm::OnStopWriting)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_CD_BURN_LIST, &CCDBurnForm::OnBeginDrag)
    ON_NOTIFY(LVN_KEYDOWN, IDC_CD_BURN_LIST, &CCDBurnForm::OnListKeyDown)
    ON_NOTIFY(NM_RCLICK, IDC_CD_BURN_LIST, &CCDBurnForm::OnListRightClick)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CCDBurnForm::OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CD_BURN_ADD, ID_CD_BURN_MOVE_DOWN, &CCDBurnForm::OnUpdateListCommand)
END_MESSAGE_MAP()

namespace {

// The page the drop filter asks; one recording page per process.
CCDBurnForm* g_pBurnForm = nullptr;

constexpr UINT kChooserFolderNumber = 133;
constexpr SHCONTF kFoldersAndFiles = 0x60;
constexpr int kGeneralSettingsView = 13;

// The controls that a recording disables.
constexpr UINT kRunLockedControls[] = {IDC_CD_BURN_AUDIO, IDC_CD_BURN_DATA,  IDC_CD_BURN_EJECT,  IDC_CD_BURN_START,
                                       IDC_CD_BURN_DRIVE, IDC_CD_BURN_SPEED, IDC_CD_BURN_TOOLBAR};

// Strips the '&' that marks a mnemonic in captions, so the text can serve as a title or status. A
// doubled "&&" vanishes as well.
CString LoadWithoutAmpersand(UINT id)
{
    CString text = LoadModuleString(id);
    text.Remove('&');
    return text;
}

// Null when there is no application object or it is of another class; the page then goes without
// device notifications.
CKORDeviceChangeHandler* DeviceChangeHandler()
{
    auto* app = dynamic_cast<CKORWinAppBase*>(AfxGetApp());
    return app != nullptr ? &app->m_DeviceChangeHandler : nullptr;
}

bool HasEnded(int taskState)
{
    return taskState != KOR::TaskQueued && taskState != KOR::TaskRunning;
}

// The status line after a run, in the words that end the dialog's log:
// only a completed task completed the recording.
CString RunEndStatus(int taskState)
{
    if (taskState == KOR::TaskCompleted)
        return LoadModuleString(IDS_CD_BURN_COMPLETED);
    // The task name is formatted into the text. A state that is neither completed nor cancelled,
    // TaskQueued included, gives the failed wording.
    CString text;
    text.Format(
        LoadModuleString(taskState == KOR::TaskCancelled ? IDS_CD_BURN_TASK_CANCELLED : IDS_CD_BURN_TASK_FAILED),
        LoadWithoutAmpersand(IDS_CD_BURN_RECORD_DISC).GetString());
    return text;
}

}  // namespace

CCDBurnForm::CCDBurnForm() : CWharfFormView(IDD_CD_BURN_FORM), m_tree(nullptr, nullptr)
{
    g_pBurnForm = this;
    // The page is registered before its window exists, which is why OnDeviceChange checks for a
    // window handle first.
    if (CKORDeviceChangeHandler* handler = DeviceChangeHandler())
        handler->AddObserver(this);
}

CCDBurnForm::~CCDBurnForm()
{
    g_pBurnForm = nullptr;
    // Reset by hand because m_list is declared after m_dropTarget and would otherwise be destroyed
    // first, leaving the target with a pointer to a dead list. g_pBurnForm is already null here,
    // so the drop filter cannot reach a page that is being torn down.
    m_dropTarget.reset();
    if (CKORDeviceChangeHandler* handler = DeviceChangeHandler())
        handler->RemoveObserver(this);
    CloseProgressDialog();
}

void CCDBurnForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CD_BURN_LIST, m_list);
    DDX_Control(pDX, IDC_CD_BURN_FORMAT_LABEL, m_formatLabel);
    DDX_Control(pDX, IDC_CD_BURN_FILES_LABEL, m_filesLabel);
    DDX_Control(pDX, IDC_CD_BURN_SIZE_LABEL, m_sizeLabel);
    DDX_Control(pDX, IDC_CD_BURN_WRITER_LABEL, m_writerLabel);
    DDX_Control(pDX, IDC_CD_BURN_SIZE, m_sizeText);
    DDX_Control(pDX, IDC_CD_BURN_STATUS, m_statusText);
    DDX_Control(pDX, IDC_CD_BURN_AUDIO, m_audioButton);
    DDX_Control(pDX, IDC_CD_BURN_DATA, m_dataButton);
    DDX_Control(pDX, IDC_CD_BURN_EJECT, m_ejectButton);
    DDX_Control(pDX, IDC_CD_BURN_GAUGE, m_gauge);
    DDX_Control(pDX, IDC_CD_BURN_SPEED, m_speedCombo);
    DDX_Control(pDX, IDC_CD_BURN_MORE, m_moreButton);
    DDX_Control(pDX, IDC_CD_BURN_START, m_startButton);
    DDX_Control(pDX, IDC_CD_BURN_PROGRESS, m_progress);
    // UpdateData(TRUE) carries the chosen writer into m_driveDoc; code that reads m_nSource
    // depends on that having happened since the last change of the combo.
    DDX_KorPhyDriveCombo(pDX, m_driveDoc, m_driveCombo, IDC_CD_BURN_DRIVE);
}

void CCDBurnForm::OnInitialUpdate()
{
    CWharfFormView::OnInitialUpdate();
    m_ejectButton.SetCheck(BST_CHECKED);
    // Data mode is the starting mode; it is set before the first refresh because the mode is read
    // from the buttons.
    m_dataButton.SetCheck(BST_CHECKED);
    m_startButton.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    for (UINT id : {IDC_CD_BURN_FILESYSTEM, IDC_CD_BURN_FILESYSTEM_LABEL})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    StyleSectionCaption(m_filesLabel, IDP_CD_BURN_DATA_FILES);
    StyleSectionCaption(m_sizeLabel, 0);
    StyleSectionCaption(m_writerLabel, IDP_CD_BURN_WRITER);
    StyleSectionCaption(m_formatLabel, IDP_CD_BURN_FORMAT);
    m_sizeText.SetTransparent(TRUE);
    m_statusText.SetTransparent(TRUE);
    // Without the toolbar the list columns, speed box, progress range and drop target are not set
    // up; the layout and the disc name below follow in either case.
    if (CreateToolBarAtPlaceholder(&m_toolBar, this, IDC_CD_BURN_TOOLBAR, IDR_CD_BURN_TOOLBAR, 2, 2)) {
        InitList();
        RefreshList();
        OnWriterChanged(false);
        m_progress.SetShowText(TRUE);
        m_progress.SetRange32(0, 100);
        m_progress.SetPos(0);
        SetDlgItemText(IDC_CD_BURN_STATUS, "");
        m_dropTarget = std::make_unique<CKORFileDropTarget>(&m_list, this, WM_KOR_DROPFILES);
        // The filter is a static function, so it finds the page's mode through g_pBurnForm.
        m_dropTarget->m_pfnFilter = &CCDBurnForm::FilterDroppedFile;
        m_rowDrag.SetOutsideCursor(AfxGetApp() != nullptr ? AfxGetApp()->LoadCursor(IDC_CD_BURN_DRAG_OUT_CURSOR)
                                                          : nullptr);
        GetDlgItem(IDC_CD_BURN_STATUS)->ShowWindow(SW_HIDE);
        m_progress.ShowWindow(SW_HIDE);
    }
    BindLayout();
    const CString title = LoadModuleString(IDS_CD_BURN_APP_TITLE);
    // A title beyond the permitted length leaves the name empty instead of cut short.
    SetDlgItemText(IDC_CD_BURN_DISC_NAME, title.GetLength() <= kDiscNameLength ? title : CString());
    OnDataDisc();
}

void CCDBurnForm::InitList()
{
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 20);
    // The path column takes what the 20-pixel icon column leaves: a client width of 300 gives 280,
    // while a width of 30 gives the floor of 20.
    m_list.InsertColumn(1, LoadModuleString(IDS_CD_BURN_PATH), LVCFMT_LEFT, std::max(20, client.Width() - 20));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CClientDC screen(nullptr);
    // NUMCOLORS is -1 on displays with more than 8 bits per pixel; those get 32-bit images, the
    // others 16 colours.
    const UINT depth = screen.GetDeviceCaps(NUMCOLORS) == -1 ? ILC_COLOR32 : ILC_COLOR4;
    if (m_rowImages.Create(16, 16, depth | ILC_MASK, 2, 1))
        m_list.SetImageList(&m_rowImages, LVSIL_SMALL);
}

void CCDBurnForm::BindLayout()
{
    BindLayoutRules({
        {IDC_CD_BURN_FORMAT_LABEL, 0, 0, 1, 0},
        {IDC_CD_BURN_FILES_LABEL, 0, 0, 1, 0},
        {IDC_CD_BURN_TOOLBAR, 1, 0, 0, 0},
        {IDC_CD_BURN_SIZE_LABEL, 0, 1, 0, 0},
        {IDC_CD_BURN_DISC_NAME_LABEL, 0, 1, 0, 0},
        {IDC_CD_BURN_DISC_NAME, 0, 1, 0, 0},
        {IDC_CD_BURN_SIZE, 1, 1, 0, 0},
        {IDC_CD_BURN_SPEED, 1, 1, 0, 0},
        {IDC_CD_BURN_START, 1, 1, 0, 0},
        {IDC_CD_BURN_EJECT, 1, 1, 0, 0},
        {IDC_CD_BURN_MORE, 1, 1, 0, 0},
        {IDC_CD_BURN_GAUGE, 0, 1, 1, 0},
        {IDC_CD_BURN_WRITER_LABEL, 0, 1, 1, 0},
        {IDC_CD_BURN_DRIVE, 0, 1, 1, 0},
        {IDC_CD_BURN_STATUS, 0, 1, 1, 0},
        {IDC_CD_BURN_PROGRESS, 0, 1, 1, 0},
    });
    BindControlFactors(IDC_CD_BURN_LIST, {0, 1}, 0, 0, 1, 1);
}

void CCDBurnForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    KorTrace(2, "CCDBurnForm::OnActivateView(%s,Activate(%p)=%s, Deactivate(%p)=%s)\n",
             bActivate ? "Activate" : "Deactivate", static_cast<void*>(pActivateView),
             pActivateView != nullptr ? pActivateView->GetRuntimeClass()->m_lpszClassName : "NONE",
             static_cast<void*>(pDeactiveView),
             pDeactiveView != nullptr ? pDeactiveView->GetRuntimeClass()->m_lpszClassName : "NONE");
    // Selects the first row when the page takes over from another view. If the page itself was the
    // view before, as when its frame is reactivated, the user's selection stays. The handle check
    // covers an activation before the list has been attached.
    if (bActivate && pDeactiveView != this && !m_compilation.IsEmpty() && m_list.GetSafeHwnd() != nullptr)
        m_list.SetCurSel(0);
}

// Before the button is attached to its control the page counts as being in data mode.
bool CCDBurnForm::IsAudioMode() const
{
    return m_audioButton.GetSafeHwnd() != nullptr && m_audioButton.GetCheck() == BST_CHECKED;
}

BOOL CCDBurnForm::FilterDroppedFile(LPVOID, LPCSTR lpszPath)
{
    const bool audio = g_pBurnForm != nullptr && g_pBurnForm->IsAudioMode();
    return AcceptsDroppedBurnFile(lpszPath, audio) ? TRUE : FALSE;
}

// Rebuilds the control so that row n shows entry n of the compilation; SelectedRows and
// MoveSelected hand list rows straight to the compilation and rely on this. The selection is lost,
// so callers that need one set it again.
void CCDBurnForm::RefreshList()
{
    m_list.DeleteAllItems();
    for (int row = 0; row < m_compilation.Count(); ++row) {
        const CString& path = m_compilation.PathAt(row);
        m_list.InsertItem(row, "");
        m_list.SetItemImage(row, 0, IsFolderPath(path) ? 1 : 0);
        m_list.SetItemText(row, 1, path);
        m_list.SetCompactPath(row, 1);
    }
}

void CCDBurnForm::AddPaths(const CStringArray& paths)
{
    const bool audio = IsAudioMode();
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        if (!audio || !IsFolderPath(paths[i]))
            m_compilation.Append(paths[i]);
    // Whether an audio file is usable shows up in UpdateTotalSize, which takes out files without a
    // size, so the list is filled before the sizes are asked for.
    RefreshList();
    UpdateTotalSize();
}

// Sums the compilation and passes the result to the gauge and the size text. In audio mode a file
// of size 0 counts as unsupported: it is reported and removed, and the whole sum starts again, so
// two such files bring two messages.
void CCDBurnForm::UpdateTotalSize()
{
    CWaitCursor wait;
    uint64_t total = 0;
    if (IsAudioMode()) {
        for (int row = 0; row < m_compilation.Count(); ++row) {
            // A copy, so that the path stays valid once RemovePath has dropped its row.
            const CString path = m_compilation.PathAt(row);
            const uint64_t size = m_audioSizes.SizeOf(path);
            if (size == 0) {
                AfxMessageBox(LoadModuleString(IDS_CD_BURN_UNSUPPORTED) + " (" + path + ")");
                m_compilation.RemovePath(path);
                RefreshList();
                UpdateTotalSize();
                // The nested call has already published the total; going on would overwrite it
                // with a partial sum and use row numbers that have shifted.
                return;
            }
            total += size;
        }
        // Puts decoded audio on the scale of data sectors, so both modes compare with a capacity
        // counted in 2048-byte blocks: 176,400 bytes are 75 audio sectors and count as 153,600.
        total = AudioBytesAsDataBytes(total);
    } else {
        for (const BurnListEntry& entry : m_compilation.Entries())
            total += DataSizeOfPath(entry.path);
    }
    // The exact byte count is kept for the capacity test in OnStart, since the gauge and the text
    // get megabytes rounded down.
    m_nTotalSize = total;
    const int megabytes = BytesToWholeMB(total);
    m_gauge.m_nUsedSize = megabytes;
    m_gauge.Redraw();
    CString text;
    text.Format(LoadModuleString(IDS_CD_BURN_SIZE_MB), megabytes);
    SetDlgItemText(IDC_CD_BURN_SIZE, text);
}

std::vector<int> CCDBurnForm::SelectedRows() const
{
    std::vector<int> rows;
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != nullptr;)
        rows.push_back(m_list.GetNextSelectedItem(pos));
    return rows;
}

void CCDBurnForm::DeleteSelected()
{
    if (m_bUpdating)
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // Held until the size is done: UpdateTotalSize can show a message box, which dispatches
    // messages and could let another delete or mode change in halfway.
    m_bUpdating = true;
    m_compilation.RemoveRows(rows);
    RefreshList();
    if (!m_compilation.IsEmpty())
        m_list.SetCurSel(0);
    UpdateTotalSize();
    m_bUpdating = false;
}

// Moves the row at the list's selection mark, which is -1 when there is none. A negative result
// means nothing moved; otherwise it is the new row, selected again because RefreshList clears the
// selection.
void CCDBurnForm::MoveSelected(int nStep)
{
    const int row = m_compilation.Move(static_cast<int>(m_list.SendMessage(LVM_GETSELECTIONMARK)), nStep);
    if (row < 0)
        return;
    RefreshList();
    m_list.SetCurSel(row, TRUE);
}

void CCDBurnForm::OnAddFiles()
{
    const bool audio = IsAudioMode();
    CKorBrowseForFilesDlg dialog(this, audio ? kBurnAudioExtensions : "", kChooserFolderNumber);
    // Audio mode keeps the plain file chooser with its extension filter; a data disc takes folders
    // too, so the chooser is switched to show and return both.
    if (!audio) {
        dialog.m_nItemTypes = kFoldersAndFiles;
        dialog.m_bFoldersMode = TRUE;
    }
    if (dialog.DoModal() == IDOK)
        AddPaths(dialog.m_arrResult);
}

LRESULT CCDBurnForm::OnDropFiles(WPARAM wParam, LPARAM)
{
    // The message carries the drop target itself, whose m_files holds the dropped paths.
    const auto* target = reinterpret_cast<const CKORFileDropTarget*>(wParam);
    if (target != nullptr)
        AddPaths(target->m_files);
    return 0;
}

void CCDBurnForm::SetGaugeKind(int nKind)
{
    m_gauge.m_nDiscKind = nKind;
    m_gauge.Redraw();
}

// Switches the page's controls and rows to audio. The audio button must be checked beforehand,
// because UpdateTotalSize reads the mode from it.
void CCDBurnForm::OnAudioCD()
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    m_filesLabel.SetImage(IDP_CD_BURN_AUDIO_FILES);
    CBitmap images;
    if (m_rowImages.GetSafeHandle() != nullptr && images.LoadBitmap(IDB_CD_BURN_AUDIO_IMAGES))
        m_rowImages.Add(&images, GetSysColor(COLOR_WINDOW));
    if (m_rowImages.GetSafeHandle() != nullptr) {
        m_rowImages.SetBkColor(GetSysColor(COLOR_WINDOW));
        m_list.SetImageList(&m_rowImages, LVSIL_SMALL);
    }
    GetDlgItem(IDC_CD_BURN_DISC_NAME_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CD_BURN_DISC_NAME)->ShowWindow(SW_HIDE);
    // Audio is measured on the gauge's kind 0, whatever disc is in the writer.
    SetGaugeKind(0);
    // Folders have no place among audio tracks, so they go before the sizes are summed, or each
    // would be reported as unsupported.
    m_compilation.RemoveFolders();
    RefreshList();
    UpdateTotalSize();
    m_bUpdating = false;
}

void CCDBurnForm::OnDataDisc()
{
    // With no writer listed this returns before the size is updated; OnWriterChanged makes up for
    // that.
    if (m_bUpdating || m_driveCombo.GetSafeHwnd() == nullptr || m_driveCombo.GetCount() == 0)
        return;
    m_bUpdating = true;
    m_filesLabel.SetImage(IDP_CD_BURN_DATA_FILES);
    if (m_rowImages.GetSafeHandle() != nullptr) {
        m_rowImages.SetBkColor(GetSysColor(COLOR_WINDOW));
        m_list.SetImageList(&m_rowImages, LVSIL_SMALL);
    }
    GetDlgItem(IDC_CD_BURN_DISC_NAME_LABEL)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_CD_BURN_DISC_NAME)->ShowWindow(SW_SHOW);
    const int selection = m_driveCombo.GetCurSel();
    // No selection becomes KOR_NO_DEVICE, for which the media type is 0 and so the gauge kind is 0
    // too.
    const DWORD address = selection >= 0 ? static_cast<DWORD>(m_driveCombo.GetItemData(selection)) : KOR_NO_DEVICE;
    SetGaugeKind(BurnGaugeKind(BurnMediaTypeOfWriter(address)));
    UpdateTotalSize();
    m_bUpdating = false;
}

void CCDBurnForm::OnDriveChanged()
{
    // Brings m_nSource up to date with the combo before the speeds are looked up. If the writer is
    // not found, the speeds and the gauge stay as they were.
    UpdateData(TRUE);
    if (!FillBurnSpeedCombo(m_speedCombo, static_cast<DWORD>(m_driveDoc.m_nSource), BurnSpeedRule::Page, "CDBurnForm",
                            __LINE__)
             .found)
        return;
    if (IsAudioMode())
        SetGaugeKind(0);
    else
        OnDataDisc();
}

void CCDBurnForm::OnWriterChanged(bool)
{
    // During a run the writer, its speeds and the gauge stay as they were at the start.
    if (m_bBusy)
        return;
    if (IsAudioMode())
        SetGaugeKind(0);
    else
        OnDataDisc();
    OnDriveChanged();
    const bool writers = m_driveCombo.GetSafeHwnd() != nullptr && m_driveCombo.GetCount() > 0;
    m_startButton.EnableWindow(writers);
    // OnDataDisc has returned early without a writer, so the size is refreshed here.
    if (!writers)
        UpdateTotalSize();
}

// Reacts to three WM_DEVICECHANGE events: changed device nodes (7), arrival (0x8000) and completed
// removal (0x8004).
void CCDBurnForm::OnDeviceChange(WPARAM wParam, LPARAM)
{
    // Only while the page is the one shown.
    if ((wParam == 7 || wParam == 0x8000 || wParam == 0x8004) && GetSafeHwnd() != nullptr && IsWindowVisible())
        OnWriterChanged(false);
}

void CCDBurnForm::OnDiscNameChanged()
{
    CEdit* edit = static_cast<CEdit*>(GetDlgItem(IDC_CD_BURN_DISC_NAME));
    CString text;
    edit->GetWindowText(text);
    const CString cleaned = CleanDiscName(text);
    if (cleaned == text)
        return;
    // The selection is read before SetWindowText resets it, then limited to the new length: a
    // caret at 5 in a text cleaned to 4 characters lands at 4. SetWindowText also raises EN_CHANGE
    // again; that nested call ends at the comparison above once the name needs no more cleaning.
    int start = 0, end = 0;
    edit->GetSel(start, end);
    edit->SetWindowText(cleaned);
    edit->SetSel(std::min(start, cleaned.GetLength()), std::min(end, cleaned.GetLength()));
    edit->SendMessage(EM_SCROLLCARET);
}

void CCDBurnForm::OnMore()
{
    if (IDiscPageHost* host = DiscGetPageHost())
        host->SwitchToView(kGeneralSettingsView);
}

// Uses the same source as SetDiscBusy: the host's flag, shared with whoever else asks the host, or
// the page's own when there is no host.
bool CCDBurnForm::IsDiscBusy() const
{
    const IDiscPageHost* host = DiscGetPageHost();
    return host != nullptr ? host->IsDiscBusy() : m_bOwnDiscBusy;
}

void CCDBurnForm::SetDiscBusy(bool bBusy)
{
    if (IDiscPageHost* host = DiscGetPageHost())
        host->SetDiscBusy(bBusy);
    else
        m_bOwnDiscBusy = bBusy;
}

void CCDBurnForm::OnStart()
{
    // Beyond the gauge's scale, or beyond the disc that lies in the writer.
    const uint64_t capacity = BurnDiscCapacityOfWriter(static_cast<DWORD>(m_driveDoc.m_nSource));
    BurnStartState state;
    // A capacity of 0 means unknown and leaves the decision to the gauge. Otherwise bytes are
    // compared: 4,800,000,000 are refused on a disc of 4,707,319,808.
    state.overCapacity = m_gauge.m_bOverCapacity || (capacity != 0 && m_nTotalSize > capacity);
    state.rows = m_compilation.Count();
    state.anyFileExists = m_compilation.AnyExists();
    state.audioMode = IsAudioMode();
    state.discBusy = IsDiscBusy();
    if (const UINT refusal = BurnStartRefusal(state)) {
        AfxMessageBox(refusal);
        return;
    }
    // Taken before the run begins. AbandonStart gives it back if the start fails, WindowProc when
    // the dialog reports its end.
    SetDiscBusy(true);
    StartBurn();
}

// Controls that do not exist, such as a toolbar that could not be created, are skipped. The list
// commands are governed by m_bBusy in OnUpdateListCommand.
void CCDBurnForm::EnableRunControls(bool bEnable)
{
    for (UINT id : kRunLockedControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(bEnable);
}

void CCDBurnForm::StartBurn()
{
    m_bBusy = true;
    SetDlgItemText(IDC_CD_BURN_STATUS, LoadModuleString(IDS_CD_BURN_STARTING));
    GetDlgItem(IDC_CD_BURN_STATUS)->ShowWindow(SW_SHOW);
    m_progress.SetPos(0);
    m_progress.SetWindowText("0 %");
    EnableRunControls(false);
    // The dialog is tried only once the tree stands; a failure of either step ends in
    // AbandonStart.
    if (!BuildFileTree() || !RunBurnDialog())
        AbandonStart();
}

bool CCDBurnForm::BuildFileTree()
{
    if (!m_tree.Create())
        return false;
    // Each entry is named by the last part of its path, so "C:\Data\Photos" goes in as "Photos".
    for (const BurnListEntry& entry : m_compilation.Entries())
        m_tree.AddItem(entry.path, PathFindFileNameA(entry.path), nullptr);
    return true;
}

bool CCDBurnForm::RunBurnDialog()
{
    CloseProgressDialog();
    auto dialog = std::make_unique<CKORTaskProgressDialog>(this);
    dialog->m_bHideCurrentTask = true;
    dialog->m_bNoHeader = true;
    const IDiscPageHost* host = DiscGetPageHost();
    if (host != nullptr)
        dialog->m_crChartGrid = host->GetChartGridColour();

    auto task = std::make_unique<TaskBurnCreatedTree>();
    GetDlgItemText(IDC_CD_BURN_DISC_NAME, task->m_sVolumeLabel);
    task->m_Tree.TakeOver(m_tree);
    task->m_nDeviceAddress = static_cast<uint32_t>(m_driveDoc.m_nSource);
    // Without a host the defaults are BUP on and, for audio below, a pregap of 2.
    task->m_bUseBUP = host == nullptr || host->GetUseBUP();
    task->m_bEject = m_ejectButton.GetCheck() == BST_CHECKED;
    const int speed = m_speedCombo.GetCurSel();
    // With no speed selected the task gets 0.
    task->m_nWriteSpeed = speed >= 0 ? static_cast<uint32_t>(m_speedCombo.GetItemData(speed)) : 0;
    const bool audio = IsAudioMode();
    if (audio) {
        task->m_bAudioCD = true;
        task->m_nTrackCount = m_compilation.Count();
        task->m_nPregap = host != nullptr ? host->GetCDTrackPregap() : 2;
    }
    const CString description = LoadWithoutAmpersand(audio ? IDS_CD_BURN_AUDIO_DESCRIPTION
                                                           : IDS_CD_BURN_DATA_DESCRIPTION);
    const CString name = LoadWithoutAmpersand(IDS_CD_BURN_RECORD_DISC);
    dialog->SetTitle(description);
    // The plain pointer outlives the release below and lets the page ask for the task's state.
    // Until AddTask succeeds the unique_ptr still owns the task and deletes it on failure; after
    // that, keeping it would delete the task twice.
    TaskBurnCreatedTree* pTask = task.get();
    if (FAILED(dialog->AddTask(pTask, 100, name, description)))
        return false;
    task.release();  // the dialog's task manager deletes it
    dialog->m_bModal = false;
    // The members are filled after this succeeds, so a failed Create destroys the local dialog and
    // leaves no m_pTask pointing into it.
    if (!dialog->Create(IDD_KOR_TASK_PROGRESS, this))
        return false;
    dialog->ShowWindow(SW_SHOW);
    m_currentDialog.emplace(dialog.get());
    m_pDialog = std::move(dialog);
    m_pTask = pTask;
    return true;
}

void CCDBurnForm::AbandonStart()
{
    m_tree.Close();
    m_bBusy = false;
    SetDiscBusy(false);
    SetDlgItemText(IDC_CD_BURN_STATUS, "");
    EnableRunControls(true);
    // Comes last because the box waits for the user; by then the flags and controls are already
    // restored.
    AfxMessageBox(IDS_CD_BURN_NOT_STARTED);
}

// Leaves the disc-busy flag alone, since OnStopWriting can get here while the progress dialog is
// still open; WindowProc clears it after closing the dialog.
void CCDBurnForm::StopBurn(const CString& status)
{
    SetDlgItemText(IDC_CD_BURN_STATUS, status);
    m_bBusy = false;
    EnableRunControls(true);
}

CString CCDBurnForm::RunEndStatusNow() const
{
    // A task that never ran has failed.
    return RunEndStatus(m_pTask != nullptr ? m_pTask->GetState() : KOR::TaskQueued);
}

void CCDBurnForm::CloseProgressDialog()
{
    if (m_pDialog && m_pDialog->GetSafeHwnd() != nullptr)
        m_pDialog->DestroyWindow();
    // The scope holds a pointer to the dialog, so it ends before the dialog is deleted. m_pTask is
    // cleared because its owner goes with the dialog.
    m_currentDialog.reset();
    m_pDialog.reset();
    m_pTask = nullptr;
}

LRESULT CCDBurnForm::OnStopWriting(WPARAM, LPARAM)
{
    // A recording that still runs is not over because the message says so.
    if (m_pTask != nullptr && HasEnded(m_pTask->GetState()))
        StopBurn(RunEndStatusNow());
    return 0;
}

LRESULT CCDBurnForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KOR_TASKDLG_FINISHED) {
        // The outcome is read before the dialog takes the task with it.
        const CString status = RunEndStatusNow();
        CloseProgressDialog();
        StopBurn(status);
        // The disc is given free last, when the dialog and its task are gone.
        SetDiscBusy(false);
        return 1;
    }
    return CWharfFormView::WindowProc(message, wParam, lParam);
}

void CCDBurnForm::PrepareSettings(CDlgVurozA2CDBurnSettings& dialog)
{
    // The dialog gets the page's own gauge, not a copy, so the page has to outlive it.
    dialog.m_pMediaLevel = &m_gauge;
    dialog.m_nDriveIndex = m_driveCombo.GetCurSel();
    dialog.m_nSpeedIndex = m_speedCombo.GetCurSel();
    dialog.m_nAudioCheck = m_audioButton.GetCheck();
    dialog.m_nDataCheck = m_dataButton.GetCheck();
    dialog.m_nEjectCheck = m_ejectButton.GetCheck();
    GetDlgItemText(IDC_CD_BURN_DISC_NAME, dialog.m_sDiscName);
}

void CCDBurnForm::ApplySettings(INT_PTR result, CDlgVurozA2CDBurnSettings& dialog)
{
    if (result != IDOK)
        return;
    // SetCurSel and SetCheck send no notifications, so the handlers for the writer and the mode
    // are called by hand here and below.
    m_driveCombo.SetCurSel(dialog.m_nDriveIndex);
    UpdateData(TRUE);
    OnDriveChanged();
    m_speedCombo.SetCurSel(dialog.m_nSpeedIndex);
    SetDlgItemText(IDC_CD_BURN_DISC_NAME, dialog.m_sDiscName);
    OnDiscNameChanged();
    m_ejectButton.SetCheck(dialog.m_nEjectCheck);
    m_audioButton.SetCheck(dialog.m_nAudioCheck);
    if (dialog.m_nAudioCheck == BST_CHECKED)
        OnAudioCD();
    m_dataButton.SetCheck(dialog.m_nDataCheck);
    // The audio button has been set by now, so with it unchecked OnDriveChanged goes on to
    // OnDataDisc.
    if (dialog.m_nDataCheck == BST_CHECKED)
        OnDriveChanged();
    UpdateTotalSize();
}

void CCDBurnForm::OnSettings()
{
    // Settings taken over during a run would change the controls and the compilation under it.
    if (m_bBusy)
        return;
    CDlgVurozA2CDBurnSettings dialog;
    PrepareSettings(dialog);
    ApplySettings(dialog.DoModal(), dialog);
}

LRESULT CCDBurnForm::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The toolbar sits on the page and not in the frame, so the page passes the idle update on;
    // this is what greys the list commands while m_bBusy is set.
    if (m_toolBar.GetSafeHwnd() != nullptr)
        m_toolBar.OnUpdateCmdUI(this, FALSE);
    return 0;
}
