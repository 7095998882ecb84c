/*
 * Drives the radio page: commands, list keys, notifications and posted messages arrive through the
 * message map and end in calls on the station list, the stream driver and the page host. The
 * constructor loads settings, filter and stations before a window exists; OnInitialUpdate builds
 * the visible page and leaves the mixer and pictures to OnDeferredSetUp. The station list knows
 * which station is playing, while recordings, history and the scheduled station are plain pointers
 * held here. Code that removes a station therefore has to clear those pointers as well.
 */
#include "IRadioForm.h"

#include "RadioDialog.h"

#include "RadioPageHost.h"
#include "RadioPageText.h"
#include "RadioPageTimers.h"

#include "ScheduleDlg.h"

#include <BCGToolBar.h>
#include <DSLibHttpRadio2.h>
#include <GrabberEvent.h>
#include <KORFileTool.h>
#include <KORGetFilenameDlg.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorMessagePump.h>
#include <KorTrace.h>
#include <RadioProfileKeys.h>
#include <RadioResource.h>
#include <StationInfo.h>
#include <StationList.h>

#include <algorithm>

// Set as the constructor's last step and cleared as the destructor's first, so code that finds it
// non-null meets a page whose settings, filter and stations have been loaded.
CIRadioForm* g_pRadioForm = nullptr;

IMPLEMENT_DYNCREATE(CIRadioForm, CWharfFormView)

namespace {

const DWORD kRadioTrace = 32;
const int kViewGeneralSettings = 13;
const DWORD kBrowseFolderFlags = 0x51;

enum : UINT {
    IDC_START = 1018,
    IDC_MUTE = 1096,
    IDC_STATUS_HEADING = 1097,
    IDC_STATION_LIST = 1098,
    IDC_TOOLBAR = 1099,
    IDC_STATIONS_HEADING = 1100,
    IDC_SETTINGS_HEADING = 1101,
    IDC_FOLDER_CAPTION = 1102,
    IDC_MUSIC_FOLDER = 1103,
    IDC_SCHEDULER_CAPTION = 1153,
    IDC_SCHEDULER_LABEL = 1154,
    IDC_CHANGE_SCHEDULE = 1155,
    IDC_FILTER_CAPTION = 1156,
    IDC_FILTER_LABEL = 1157,
    IDC_CHANGE_FILTER = 1158,
    IDC_VOLUME = 1159,
    IDC_STATION_LABEL = 1161,
    IDC_TITLE_LABEL = 1163,
    IDC_MORE = 1165,
    IDC_RECORD_TITLE = 1212,
    IDC_INFO_LABEL = 1256,
};

CString MyMusicFolder()
{
    char path[MAX_PATH] = {};
    CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, path);
    return path;
}

CString PlaylistFilter()
{
    return LoadModuleString(IDS_RADIO_PLAYLIST_FILTER) + "||";
}

}  // namespace

// Removing from a favourite uses a range of one id because its handler takes the id as an
// argument, which ON_COMMAND would not pass. The first update range needs the radio commands to
// lie between play and online search; a command numbered outside it would not reach
// OnUpdateCommandUI.
BEGIN_MESSAGE_MAP(CIRadioForm, CWharfFormView)
    ON_COMMAND(ID_RADIO_PLAY, &CIRadioForm::OnPlay)
    ON_COMMAND(ID_RADIO_STOP_PLAYING, &CIRadioForm::OnStopPlaying)
    ON_COMMAND(ID_RADIO_RECORD, &CIRadioForm::OnRecord)
    ON_COMMAND(ID_RADIO_STOP_RECORDING, &CIRadioForm::OnStopRecording)
    ON_COMMAND(ID_RADIO_IMPORT, &CIRadioForm::OnImport)
    ON_COMMAND(ID_RADIO_ADD_URL, &CIRadioForm::OnAddStationByUrl)
    ON_COMMAND(ID_RADIO_DELETE, &CIRadioForm::OnDeleteStation)
    ON_COMMAND(ID_RADIO_PROPERTIES, &CIRadioForm::OnProperties)
    ON_COMMAND(ID_RADIO_UPDATE_LIST, &CIRadioForm::OnUpdateStationList)
    ON_COMMAND(ID_RADIO_SEARCH, &CIRadioForm::OnSearch)
    ON_COMMAND(ID_RADIO_ORGANIZE_FAVORITES, &CIRadioForm::OnOrganizeFavorites)
    ON_COMMAND(ID_RADIO_PREVIOUS, &CIRadioForm::OnPreviousStation)
    ON_COMMAND(ID_RADIO_NEXT, &CIRadioForm::OnNextStation)
    ON_COMMAND(ID_RADIO_FAVORITES_COMBO, &CIRadioForm::ApplyFavoriteFilter)
    ON_COMMAND(ID_RADIO_NEW_FAVORITE, &CIRadioForm::OnNewFavorite)
    ON_COMMAND_RANGE(ID_RADIO_REMOVE_FROM_FAVORITE, ID_RADIO_REMOVE_FROM_FAVORITE, &CIRadioForm::OnFavoriteCommand)
    ON_COMMAND(ID_RADIO_EXPORT, &CIRadioForm::OnExport)
    ON_COMMAND(ID_RADIO_EXPORT_SELECTION, &CIRadioForm::OnExportSelection)
    ON_COMMAND(ID_RADIO_ONLINE_SEARCH, &CIRadioForm::OnOnlineSearch)
    ON_COMMAND_RANGE(100, 299, &CIRadioForm::OnFavoriteCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RADIO_PLAY, ID_RADIO_ONLINE_SEARCH, &CIRadioForm::OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI_RANGE(100, 299, &CIRadioForm::OnUpdateFavoriteCommand)
    ON_BN_CLICKED(IDC_MUTE, &CIRadioForm::OnMute)
    ON_BN_CLICKED(IDC_RECORD_TITLE, &CIRadioForm::OnTitleRecordingButton)
    ON_BN_CLICKED(IDC_CHANGE_SCHEDULE, &CIRadioForm::OnChangeSchedule)
    ON_BN_CLICKED(IDC_CHANGE_FILTER, &CIRadioForm::OnChangeFilter)
    ON_BN_CLICKED(IDC_MORE, &CIRadioForm::OnMore)
    ON_STN_CLICKED(IDC_STATION_LABEL, &CIRadioForm::OnStationLabelClicked)
    ON_EN_CHANGE(IDC_MUSIC_FOLDER, &CIRadioForm::OnMusicFolderChange)
    ON_EN_KILLFOCUS(IDC_MUSIC_FOLDER, &CIRadioForm::OnMusicFolderKillFocus)
    ON_NOTIFY(NM_DBLCLK, IDC_STATION_LIST, &CIRadioForm::OnListDblClk)
    ON_NOTIFY(NM_RCLICK, IDC_STATION_LIST, &CIRadioForm::OnListRClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_STATION_LIST, &CIRadioForm::OnListKeyDown)
    ON_WM_TIMER()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIRadioForm::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_RADIO_STATION_INFO, &CIRadioForm::OnStationInfo)
    ON_MESSAGE(WM_RADIO_GRABBER_EVENT, &CIRadioForm::OnGrabberEvent)
    ON_MESSAGE(WM_RADIO_RECONNECT_PLAYING, &CIRadioForm::OnReconnectPlaying)
    ON_MESSAGE(WM_RADIO_RECONNECT_RECORDING, &CIRadioForm::OnReconnectRecording)
    ON_MESSAGE(WM_RADIO_SELECT_FAVORITE, &CIRadioForm::OnSelectFavorite)
    ON_MESSAGE(WM_RADIO_ONLINE_CHECK, &CIRadioForm::OnOnlineCheck)
    ON_REGISTERED_MESSAGE(BCGM_RESETTOOLBAR, &CIRadioForm::OnResetToolbar)
END_MESSAGE_MAP()

CIRadioForm::CIRadioForm()
    : CWharfFormView(IDD_RADIO_FORM),
      m_FolderEdit(TRUE, kBrowseFolderFlags),
      m_Schedule(CScheduleData::KindRadio),
      m_nNextReconnectTimer(kFirstReconnectTimer)
{
    CWinApp* app = AfxGetApp();
    const CString myMusic = MyMusicFolder();
    m_strMusicFolder = app ? app->GetProfileString(kKorSettingsSection, kRadioMusicFolderKey, myMusic) : myMusic;
    // A remembered folder that has since gone, for example with a removed drive, gives way to the
    // user's music folder.
    if (!FileExists(m_strMusicFolder))
        m_strMusicFolder = myMusic;
    m_Settings.Load();
    m_Filter.Load(CRadioTitleFilter::GetFilePath());
    m_ListCtrl.Load(CStationList::GetStationFilePath(), 0);
    g_pRadioForm = this;
}

CIRadioForm::~CIRadioForm()
{
    g_pRadioForm = nullptr;
    m_Filter.Save(CRadioTitleFilter::GetFilePath());
    m_Settings.Save();
}

void CIRadioForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS_HEADING, m_StatusHeading);
    DDX_Control(pDX, IDC_STATION_LABEL, m_StationLabel);
    DDX_Control(pDX, IDC_TITLE_LABEL, m_TitleLabel);
    DDX_Control(pDX, IDC_INFO_LABEL, m_InfoLabel);
    DDX_Control(pDX, IDC_VOLUME, m_VolumeCtrl);
    DDX_Control(pDX, IDC_MUTE, m_MuteButton);
    DDX_Control(pDX, IDC_RECORD_TITLE, m_RecordTitleButton);
    DDX_Control(pDX, IDC_STATIONS_HEADING, m_StationsHeading);
    DDX_Control(pDX, IDC_SETTINGS_HEADING, m_SettingsHeading);
    DDX_Control(pDX, IDC_SCHEDULER_LABEL, m_SchedulerLabel);
    DDX_Control(pDX, IDC_CHANGE_SCHEDULE, m_ScheduleButton);
    DDX_Control(pDX, IDC_FILTER_LABEL, m_FilterLabel);
    DDX_Control(pDX, IDC_CHANGE_FILTER, m_FilterButton);
    DDX_Control(pDX, IDC_MORE, m_MoreButton);
    DDX_Control(pDX, IDC_START, m_StartButton);
    DDX_Control(pDX, IDC_STATION_LIST, m_ListCtrl);
    // Data exchange can run many times, but the wrapper attaches to the existing edit control
    // once.
    if (!m_FolderEdit.GetSafeHwnd())
        m_FolderEdit.AttachControl(::GetDlgItem(GetSafeHwnd(), IDC_MUSIC_FOLDER), false);
    DDX_Text(pDX, IDC_MUSIC_FOLDER, m_strMusicFolder);
}

void CIRadioForm::OnInitialUpdate()
{
    // The favourites combo takes the image of the organize command from here.
    CBCGToolBar::AddToolBarForImageCollection(IDC_TOOLBAR);
    // The base call runs the first data exchange, which binds the control members to their
    // windows. The code below that sets label texts, buttons and the list depends on it.
    CWharfFormView::OnInitialUpdate();
    m_HeaderLabel.SetText(LoadModuleString(IDS_RADIO_PAGE_TITLE));
    CreateToolBarAtPlaceholder(&m_ToolBar, this, IDC_TOOLBAR, IDC_TOOLBAR, 2, 1);

    for (CKORLabel* label : {&m_StationLabel, &m_TitleLabel, &m_InfoLabel}) {
        label->SetTransparent(TRUE);
        label->SetFontHeavy(TRUE);
    }
    m_SchedulerLabel.SetTransparent(TRUE);
    m_FilterLabel.SetTransparent(TRUE);
    m_RecordTitleButton.SetToolTipText(IDS_RADIO_RECORD_TITLE);
    m_RecordTitleButton.EnableWindow(FALSE);
    m_MoreButton.ShowWindow(SW_HIDE);

    CWinApp* app = AfxGetApp();
    const DWORD favorites = app ? app->GetProfileInt(kKorSettingsSection, kRadioFavoriteKey, 0) : 0;
    m_ListCtrl.Init("", favorites);
    // Choosing the remembered favourite fills the list; it is filled here only
    // when the favourites view did not (a long list is filled once). The
    // remembered station is selected after that.
    const unsigned fills = m_ListCtrl.GetFillCount();
    FillFavoritesCombo(favorites);
    if (m_ListCtrl.GetFillCount() == fills)
        m_ListCtrl.Fill(favorites);
    if (m_Settings.m_nStartWithLastSettings)
        m_ListCtrl.SelectUrl(m_Settings.m_strSelectedURL);

    // The schedule's station is looked up in the whole list: the favourites
    // view may hide it. A station no longer listed is no longer scheduled.
    m_pScheduledStation = GetStationList() ? GetStationList()->FindByUrl(m_Schedule.m_strURL) : nullptr;
    // The URL is emptied in memory only. UnscheduleStation also saves the schedule.
    if (!m_pScheduledStation)
        m_Schedule.m_strURL.Empty();
    ShowSchedule();
    m_FilterLabel.SetText(m_Filter.FilterDescription(), TRUE);
    SetPlayingStation(nullptr);
    BindLayout();

    SetTimer(kRecordingTimer, 1000, nullptr);
    SetTimer(kIdleTimer, 10000, nullptr);
    // The slow set-up is put off to the end so that the page can appear without waiting for it.
    ScheduleDeferredSetUp();
}

// The mixer and the pictures: the slowest part of the page's set-up.
void CIRadioForm::OnDeferredSetUp()
{
    const UINT buttonSkin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    m_StartButton.LoadSkin(0, buttonSkin, 7);
    // If the volume control cannot start, it is hidden instead of showing a slider that moves
    // nothing.
    if (m_VolumeCtrl.Init() != 0)
        m_VolumeCtrl.ShowWindow(SW_HIDE);
    m_VolumeCtrl.SetThumbColors(0x13B8FD, 0x00A9F0);
    const struct
    {
        CKORLabel* label;
        UINT image;
    } headings[] = {{&m_StatusHeading, 213}, {&m_StationsHeading, 212}, {&m_SettingsHeading, 211}};
    for (const auto& heading : headings)
        RadioSetUpHeading(*heading.label, heading.image);
    m_MuteButton.LoadSkin(165, buttonSkin, 7);
    m_RecordTitleButton.LoadSkin(1213, buttonSkin, 7);
    for (CKORSkinButton* button : {&m_ScheduleButton, &m_FilterButton, &m_MoreButton})
        button->LoadSkin(0, buttonSkin, 7);
    m_FolderEdit.LoadButtonSkin();
}

void CIRadioForm::BindLayout()
{
    BindLayoutRules({
        {IDC_STATUS_HEADING, 0, 0, 1, 0},
        {IDC_STATION_LABEL, 0, 0, 1, 0},
        {IDC_TITLE_LABEL, 0, 0, 1, 0},
        {IDC_INFO_LABEL, 0, 0, 1, 0},
        {IDC_STATIONS_HEADING, 0, 0, 1, 0},
        {IDC_MUTE, 1, 0, 0, 0},
        {IDC_VOLUME, 1, 0, 0, 0},
        {IDC_RECORD_TITLE, 1, 0, 0, 0},
        {IDC_TOOLBAR, 1, 0, 0, 0},
        {IDC_FOLDER_CAPTION, 0, 1, 0, 0},
        {IDC_SCHEDULER_CAPTION, 0, 1, 0, 0},
        {IDC_FILTER_CAPTION, 0, 1, 0, 0},
        {IDC_SETTINGS_HEADING, 0, 1, 1, 0},
        {IDC_MUSIC_FOLDER, 0, 1, 1, 0},
        {IDC_SCHEDULER_LABEL, 0, 1, 1, 0},
        {IDC_FILTER_LABEL, 0, 1, 1, 0},
        {IDC_CHANGE_SCHEDULE, 1, 1, 0, 0},
        {IDC_CHANGE_FILTER, 1, 1, 0, 0},
        {IDC_MORE, 1, 1, 0, 0},
    });
    // The list is bound apart from the table because it also passes growth shares for its columns.
    BindControlFactors(
        IDC_STATION_LIST,
        std::vector<double>(std::begin(CStationListCtrl::s_ColumnGrowth), std::end(CStationListCtrl::s_ColumnGrowth)),
        0, 0, 1, 1);
}

HRESULT CIRadioForm::OpenStationFile(CString strPath)
{
    if (FAILED(m_ListCtrl.ImportFile(strPath)))
        return E_FAIL;
    // OnPlay works on the selection, so this relies on the import leaving a station selected. With
    // none selected nothing plays, and the result is still S_OK.
    OnPlay();
    return S_OK;
}

void CIRadioForm::ApplyTitleFilter(CDSLibHttpRadio2& driver)
{
    m_Filter.ApplyFilterToDriver(&driver);
}

StationInfo* CIRadioForm::GetPlayingStation()
{
    return GetStationList() ? GetStationList()->GetPlayingStation() : nullptr;
}

// Without a station list this does nothing, and GetPlayingStation returns null.
void CIRadioForm::SetPlayingStation(StationInfo* station)
{
    if (GetStationList())
        GetStationList()->SetPlayingStation(station);
}

// A station is entered once, however often it is added. The list holds a bare pointer, so the
// station must be taken out before it is destroyed.
void CIRadioForm::AddRecordingStation(StationInfo& station)
{
    if (std::find(m_RecordingList.begin(), m_RecordingList.end(), &station) == m_RecordingList.end())
        m_RecordingList.push_back(&station);
}

void CIRadioForm::ShowError(UINT messageId)
{
    AfxMessageBox(LoadModuleString(messageId), MB_ICONERROR, messageId);
}

// An empty station name leaves the station label alone, so a title change can be reported by
// itself. An empty title does have an effect: it clears the title label and puts the plain
// application title back into the tray tip and the main window. With a title, the main window
// reads like "App - Song".
void CIRadioForm::SetNowPlaying(LPCSTR station, LPCSTR title)
{
    if (station && *station)
        m_StationLabel.SetText(station, TRUE);
    const CString titleText = title ? title : "";
    m_TitleLabel.SetText(RadioShownTitle(titleText), TRUE);
    // The labels work without a host; the tray tip and window title need it for the application's
    // name.
    IRadioPageHost* host = RadioGetPageHost();
    if (!host)
        return;
    const CString appTitle = host->GetAppTitle();
    CWnd* main = AfxGetMainWnd();
    if (titleText.IsEmpty()) {
        host->SetTrayTip(appTitle);
        if (main)
            main->SetWindowText(appTitle);
        return;
    }
    host->SetTrayTip(RadioTrayTip(host->GetRadioState(), titleText));
    if (main)
        main->SetWindowText(appTitle + " - " + titleText);
}

void CIRadioForm::SetInfoText(LPCSTR text)
{
    m_InfoLabel.SetText(text, TRUE);
}

void CIRadioForm::ShowStationNotAvailable()
{
    SetInfoText(LoadModuleString(IDS_RADIO_NOT_AVAILABLE));
}

// FALSE reports the host as playing, not as stopped. A caller that ends playback too has to set
// that state through SetHostRadioState.
void CIRadioForm::SetRecordingState(BOOL on)
{
    ShowTitleRecording(on != FALSE);
    SetHostRadioState(on ? RADIO_RECORDING : RADIO_PLAYING);
}

void CIRadioForm::ShowTitleRecording(bool on)
{
    // The blinking skin must not be replaced by the set-up's own later.
    CompleteDeferredSetUp();
    m_bTitleRecording = on ? 1 : 0;
    if (on)
        m_RecordTitleButton.StartBlinking();
    else
        m_RecordTitleButton.StopBlinking();
    m_RecordTitleButton.SetToolTipText(on ? IDS_RADIO_STOP_RECORDING : IDS_RADIO_RECORD_TITLE);
    // Switching off leaves the button enabled, so that it can be pressed again for the next title.
    // Its first, disabled state comes from OnInitialUpdate.
    if (on)
        m_RecordTitleButton.EnableWindow(TRUE);
    if (IRadioPageHost* host = RadioGetPageHost())
        host->SetTrayRecordingIcon(on);
}

void CIRadioForm::SetHostRadioState(RadioState state)
{
    if (IRadioPageHost* host = RadioGetPageHost())
        host->SetRadioState(state);
}

void CIRadioForm::OnPlay()
{
    if (m_ListCtrl.GetSelectedCount() > 0)
        PlaySelectedStation();
}

void CIRadioForm::OnStopPlaying()
{
    StopPlayback();
}

void CIRadioForm::OnStopRecording()
{
    // GetKeyState is negative while the key is down. Shift turns the command from the selected
    // station to the manual recordings.
    if (GetKeyState(VK_SHIFT) < 0)
        StopManualRecordings();
    else
        StopRecordingSelected();
}

void CIRadioForm::OnImport()
{
    CKORGetFilenameDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, PlaylistFilter(), this);
    if (dialog.DoModal() == IDOK)
        m_ListCtrl.ImportFile(dialog.GetPathName());
}

void CIRadioForm::OnDeleteStation()
{
    CWaitCursor wait;
    const int selected = m_ListCtrl.GetSelectedCount();
    int row = m_ListCtrl.GetNextItem(-1, LVNI_SELECTED);
    // The count is taken before anything is deleted and bounds the walk, so the loop makes at most
    // one step for each row that was selected at the start.
    for (int step = 0; step < selected && row >= 0; ++step) {
        StationEntry* entry = m_ListCtrl.GetEntry(row);
        StationInfo* info = entry ? entry->GetInfo() : nullptr;
        // The list refuses the playing station's row: the walk ends there.
        if (info && info == GetPlayingStation())
            return;
        // A station without a driver is idle, so its info is destroyed first and no longer stands
        // in the way of deleting the row. One that still has a driver is in use: its row stays and
        // the walk goes on to the next.
        if (info && !info->GetDriver()) {
            DestroyStation(info);
            info = nullptr;
        }
        bool deleted = false;
        if (info) {
            KorTrace(kRadioTrace, " Station('%s') couldn't deleted because it has references to other objects!\n",
                     (LPCSTR)entry->m_strTitle);
        } else {
            if (m_ListCtrl.DeleteRow(row) != S_OK)
                return;
            // The row is gone by now, so the entry is compared as a pointer and not read. History
            // and schedule would otherwise go on pointing to it.
            m_History.erase(std::remove(m_History.begin(), m_History.end(), entry), m_History.end());
            if (m_pScheduledStation == entry)
                UnscheduleStation();
            deleted = true;
        }
        // The search starts after the row it is given. After a deletion the following row has
        // moved up into this number, so the search starts one earlier: deleting row 4 passes 3 and
        // looks at row 4 again, and deleting row 0 passes -1, the start of the list. A row that
        // was kept is passed over.
        row = m_ListCtrl.GetNextItem(deleted ? row - 1 : row, LVNI_SELECTED);
    }
}

void CIRadioForm::OnProperties()
{
    m_ListCtrl.EditProperties(m_ListCtrl.GetNextItem(-1, LVNI_SELECTED));
}

void CIRadioForm::OnSearch()
{
    m_ListCtrl.OpenSearchDialog();
}

// The favourite chosen in the combo is offered as the file name; item 0, which shows all stations,
// offers none. Cancelling returns an empty string, which both export commands take as nothing to
// do.
CString CIRadioForm::ChooseExportPath()
{
    CString name;
    if (CComboBox* combo = GetFavoritesCombo()) {
        const int current = combo->GetCurSel();
        if (current > 0)
            combo->GetLBText(current, name);
    }
    CKORGetFilenameDlg dialog(FALSE, "pls", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, PlaylistFilter(), this);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

void CIRadioForm::OnExport()
{
    const CString path = ChooseExportPath();
    if (!path.IsEmpty())
        m_ListCtrl.ExportAll(path);
}

void CIRadioForm::OnExportSelection()
{
    const CString path = ChooseExportPath();
    if (!path.IsEmpty())
        m_ListCtrl.ExportSelection(path);
}

void CIRadioForm::OnUpdateCommandUI(CCmdUI* pCmdUI)
{
    // Updates can arrive before the list has a window; nothing counts as selected then.
    const int selected = m_ListCtrl.GetSafeHwnd() ? m_ListCtrl.GetSelectedCount() : 0;
    StationInfo* playing = GetPlayingStation();
    StationEntry* playingEntry = playing ? &playing->GetEntry() : nullptr;
    const bool history = m_History.size() > 1;
    switch (pCmdUI->m_nID) {
    case ID_RADIO_PLAY:
    case ID_RADIO_RECORD:
    case ID_RADIO_PROPERTIES:
        pCmdUI->Enable(selected == 1);
        break;
    case ID_RADIO_DELETE:
    case ID_RADIO_NEW_FAVORITE:
    case ID_RADIO_REMOVE_FROM_FAVORITE:
    case ID_RADIO_EXPORT_SELECTION:
        pCmdUI->Enable(selected > 0);
        break;
    case ID_RADIO_UPDATE_LIST:
    case ID_RADIO_ONLINE_SEARCH:
        pCmdUI->Enable(TRUE);
        break;
    case ID_RADIO_STOP_PLAYING:
        pCmdUI->Enable(playing != nullptr);
        break;
    case ID_RADIO_STOP_RECORDING:
        pCmdUI->Enable(!m_RecordingList.empty());
        break;
    case ID_RADIO_PREVIOUS:
        // With nothing playing the entry is null and differs from the front, so going back stays
        // possible. Going forward also asks for a playing station. With a history of A, B, C and C
        // playing, previous is enabled and next is not.
        pCmdUI->Enable(history && m_History.front() != playingEntry);
        break;
    case ID_RADIO_NEXT:
        pCmdUI->Enable(history && playing && m_History.back() != playingEntry);
        break;
    default:
        // An id in the range without a case is passed on, so that it is not taken as handled here.
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
}

void CIRadioForm::OnMute()
{
    StationInfo* playing = GetPlayingStation();
    CDSLibHttpRadio2* driver = playing ? playing->GetDriver() : nullptr;
    // The driver's own state decides the direction, so no copy is kept that could disagree with
    // it. Without a connected stream both sound and picture stay as they are.
    DSLibHttpRadioStatus status = {};
    if (!driver || FAILED(driver->GetStatus(&status)) || !status.Connected)
        return;
    const bool mute = status.Muted == 0;
    m_MuteButton.LoadSkin(mute ? 166 : 165, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    driver->SetMute(mute ? CDSLibHttpRadio2::kMuted : CDSLibHttpRadio2::kNotMuted);
}

void CIRadioForm::OnTitleRecordingButton()
{
    ToggleTitleRecording();
}

void CIRadioForm::OnChangeSchedule()
{
    CScheduleDlg dialog(this, m_Schedule, GetStationList());
    if (dialog.DoModal() == IDOK) {
        ShowSchedule();
        // The station the dialog chose is taken, not kept: the schedule outlives the entries.
        m_pScheduledStation = m_Schedule.m_pStation;
        m_Schedule.m_pStation = nullptr;
        m_StoppedScheduleStart = COleDateTime();
    }
    // The check runs however the dialog was closed; after OK it already sees the new schedule and
    // station.
    CheckSchedule();
}

// Only the URL is emptied, the rest of the schedule stays. Saving at once keeps the next start
// from looking for the removed station.
void CIRadioForm::UnscheduleStation()
{
    m_pScheduledStation = nullptr;
    m_Schedule.m_strURL.Empty();
    m_Schedule.Save();
    ShowSchedule();
}

void CIRadioForm::OnMore()
{
    if (IRadioPageHost* host = RadioGetPageHost())
        host->SwitchToView(kViewGeneralSettings);
}

void CIRadioForm::OnStationLabelClicked()
{
    CWaitCursor wait;
    StationInfo* playing = GetPlayingStation();
    if (!playing)
        return;
    // The current favourites view may hide the playing station. The list is then filled with all
    // stations, mask 0, and the selection is tried again.
    if (FAILED(m_ListCtrl.SelectInfo(playing))) {
        m_ListCtrl.Fill(0);
        m_ListCtrl.SelectInfo(playing);
    }
}

void CIRadioForm::OnMusicFolderChange()
{
    // A change notice can come before the wrapper is attached, when there is no text to read
    // through it. After that the text is stored as it is typed, even half finished; a folder that
    // does not exist is replaced when the next page is constructed.
    if (!m_FolderEdit.GetSafeHwnd())
        return;
    CString folder;
    m_FolderEdit.GetWindowText(folder);
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kKorSettingsSection, kRadioMusicFolderKey, folder);
}

void CIRadioForm::OnMusicFolderKillFocus()
{
    CString folder;
    m_FolderEdit.GetWindowText(folder);
    // The text is tidied only when the field loses the focus, so typing is not disturbed. A blank
    // field becomes the music folder. Setting the text raises another change notice, through which
    // OnMusicFolderChange stores the final value.
    folder.Trim(" ");
    if (folder.IsEmpty())
        folder = MyMusicFolder();
    m_strMusicFolder = folder;
    m_FolderEdit.SetWindowText(folder);
}

void CIRadioForm::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    StationInfo* playing = GetPlayingStation();
    StationInfo* selected = m_ListCtrl.GetInfo(-1, FALSE);
    // Another station is stopped before the new one starts. A double click on the station already
    // playing goes straight to OnPlay.
    if (playing && selected != playing)
        StopPlayback();
    OnPlay();
}

void CIRadioForm::OnListRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The URL is saved with the settings and can be selected again at the next start, if the user
    // starts with the last settings.
    if (StationEntry* entry = m_ListCtrl.GetEntry(-1))
        m_Settings.m_strSelectedURL = entry->m_strFile;
}

void CIRadioForm::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    // The notification carries just the virtual key, so the modifiers are read from the keyboard
    // state, where a negative value means held down.
    RunListKey(static_cast<int>(ClassifyRadioListKey(key->wVKey, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
                                                     GetKeyState(VK_SHIFT) < 0)));
}

void CIRadioForm::RunListKey(int action)
{
    // Delete and select-all depend on this, so that these keys cannot act on stations while
    // another control has the focus. The other actions run regardless.
    const bool listFocused = ::GetFocus() == m_ListCtrl.GetSafeHwnd();
    switch (static_cast<RadioListKey>(action)) {
    case RadioListKey::Properties:
        OnProperties();
        break;
    case RadioListKey::SaveList: {
        CWaitCursor wait;
        if (GetStationList())
            GetStationList()->Save();
        break;
    }
    case RadioListKey::Delete:
        if (listFocused)
            OnDeleteStation();
        break;
    case RadioListKey::Search:
        m_ListCtrl.OpenSearchDialog();
        break;
    case RadioListKey::FindNext:
        m_ListCtrl.FindNextInSearchDialog();
        break;
    case RadioListKey::ToggleScan:
        // Switching off also resets the tick count, so the next scan starts afresh. Switching on
        // plays the selected station at once instead of waiting for the first tick, which by
        // default comes after 10000 ms.
        if (m_bScan) {
            KillTimer(kScanTimer);
            m_bScan = 0;
            m_nScanTicks = 0;
        } else {
            m_bScan = 1;
            CWinApp* app = AfxGetApp();
            SetTimer(kScanTimer, app ? app->GetProfileInt(kKorSettingsSection, kRadioScanIntervalKey, 10000) : 10000,
                     nullptr);
            OnPlay();
        }
        break;
    case RadioListKey::SelectAll:
        // Index -1 applies the state to all rows in one call.
        if (listFocused)
            m_ListCtrl.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        break;
    case RadioListKey::Record:
        OnRecord();
        break;
    case RadioListKey::Previous:
        OnPreviousStation();
        break;
    case RadioListKey::Next:
        OnNextStation();
        break;
    case RadioListKey::Mute:
        OnMute();
        break;
    case RadioListKey::Play:
        OnPlay();
        break;
    case RadioListKey::StopAll:
        StopPlayback();
        StopManualRecordings();
        break;
    case RadioListKey::Stop:
        StopPlayback();
        break;
    case RadioListKey::OnlineCheck:
        StartOnlineCheck();
        break;
    case RadioListKey::PlayBelow:
    case RadioListKey::PlayAbove: {
        const int row = m_ListCtrl.GetNextItem(-1, LVNI_SELECTED);
        // From row 5 the target is 6 or 4. At either end of the list the selection stays put, and
        // OnPlay below gets the same station again.
        const int target = static_cast<RadioListKey>(action) == RadioListKey::PlayBelow ? row + 1 : row - 1;
        if (row >= 0 && target >= 0 && target < m_ListCtrl.GetItemCount())
            m_ListCtrl.SelectEntry(m_ListCtrl.GetEntry(target));
        // Pending messages are handled first, so the new selection can be drawn. OnPlay then takes
        // whatever is selected once this returns.
        KorPumpMessages(nullptr, 300);
        OnPlay();
        break;
    }
    case RadioListKey::Favorites:
        OnOrganizeFavorites();
        break;
    case RadioListKey::OnlineSearch:
        OnOnlineSearch();
        break;
    case RadioListKey::None:
        break;
    }
}

LRESULT CIRadioForm::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The page's own buttons take their state from the update handlers.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = static_cast<UINT>(child->GetDlgCtrlID());
        state.m_pOther = child;
        // Other children, such as labels and the list, have ids outside the commands' range and
        // are left alone. The bounds match the update range in the message map.
        if (state.m_nID >= ID_RADIO_PLAY && state.m_nID <= ID_RADIO_ONLINE_SEARCH)
            state.DoUpdate(this, FALSE);
    }
    // FALSE leaves a toolbar button without a handler as it is instead of disabling it.
    if (m_ToolBar.GetSafeHwnd())
        m_ToolBar.OnUpdateCmdUI(this, FALSE);
    return 0;
}
