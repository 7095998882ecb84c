// The internet radio page (view 0): the station list with its toolbar and
// commands, the now-playing lines, the volume, the music folder, the
// schedule and the title filter. Every station that plays or records posts
// its stream events to this window. One page per process.
//
// The page's work is split over files by subject: IRadioForm.cpp (set-up,
// commands, keys), IRadioFormPlay.cpp (playing, recording, timers,
// reconnects), IRadioFormEvents.cpp (stream events: the page applies what
// RadioEventModel decides), IRadioFormFavorites.cpp (favourites),
// IRadioFormFilter.cpp (the title filter dialog), IRadioFormOnline.cpp (add
// station, playlist update, online search, online check).
#pragma once

#include "ScheduleData.h"
#include "StationListCtrl.h"
#include "VolumeCtrl.h"

#include <KOREditFileOrFolder.h>
#include <KORLabel.h>
#include <KORSkinButton.h>
#include <RadioEventModel.h>
#include <RadioSettings.h>
#include <StationPage.h>
#include <TitleFilter.h>
#include <WharfFormView.h>

#include <afxmt.h>

#include <functional>
#include <vector>

class CComboBox;
class StationEntry;
class StationInfo;
struct ContentInfo;

#define WM_RADIO_RECONNECT_PLAYING (WM_USER + 9)
#define WM_RADIO_RECONNECT_RECORDING (WM_USER + 10)
// wParam = the favourites view mask.
#define WM_RADIO_SELECT_FAVORITE (WM_USER + 11)
#define WM_RADIO_ONLINE_CHECK (WM_USER + 12)

class CIRadioForm : public CWharfFormView, public StationPage
{
    DECLARE_DYNCREATE(CIRadioForm)
public:
    using CSettings = CIRadioFormSettings;

    // Sets g_pRadioForm, reads the music folder, the settings and the filter.
    CIRadioForm();
    // Clears g_pRadioForm, saves the filter and the settings.
    ~CIRadioForm() override;

    void OnInitialUpdate() override;

    // Services for the shell.
    // Imports the stations of a playlist file or address and plays the first
    // new one; S_OK when a station was added or found, else E_FAIL.
    HRESULT OpenStationFile(CString strPath);
    // Stops listening (a station that records goes on recording), the scan
    // and the online check.
    void StopPlayback();
    // Starts or stops recording the playing title.
    void ToggleTitleRecording();
    CStationList* GetStationList() const { return m_ListCtrl.GetStationList(); }

    // StationPage
    HWND GetEventWindow() override { return GetSafeHwnd(); }
    CString GetMusicFolder() override { return m_strMusicFolder; }
    CString GetPathPattern() override { return m_Settings.GetPathPattern(); }
    void ApplyTitleFilter(CDSLibHttpRadio2& driver) override;
    StationInfo* GetPlayingStation() override;
    void SetPlayingStation(StationInfo* station) override;
    void AddRecordingStation(StationInfo& station) override;
    void ShowError(UINT messageId) override;

    // Playing and recording (IRadioFormPlay.cpp).
    void PlaySelectedStation();
    void RecordSelectedStation();
    void StopRecordingSelected();
    void StopManualRecordings();
    void CheckSchedule();
    void ScanNext();
    void CleanupStationMessages(StationInfo* station);

    // Display helpers.
    void SetNowPlaying(LPCSTR station, LPCSTR title);
    void SetInfoText(LPCSTR text);
    void ShowStationNotAvailable();
    void SetRecordingState(BOOL on);

    // Favourites (IRadioFormFavorites.cpp).
    CComboBox* GetFavoritesCombo();
    void FillFavoritesCombo(DWORD select);

    // The online station check (IRadioFormOnline.cpp); nothing unless the
    // online-check flag is set.
    void OnlineStationCheck();
    // The online check's switch and its answers to the played station's
    // events (IRadioFormOnline.cpp): StartOnlineCheck (Ctrl+Shift+F12 on the
    // station list) sets the flag and asks for the first step; StopPlayback
    // ends the check. The stream-event handler calls OnlineCheckConnected
    // on a connect (1228) and OnlineCheckStopped on a stop (1230) of a
    // station that played. Each does nothing while the check is off.
    void StartOnlineCheck();
    void OnlineCheckConnected(StationInfo* station);
    void OnlineCheckStopped(StationInfo* station);

    CStationListCtrl m_ListCtrl;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDeferredSetUp() override;

    // Commands (IRadioForm.cpp).
    afx_msg void OnPlay();
    afx_msg void OnStopPlaying();
    afx_msg void OnRecord();
    afx_msg void OnStopRecording();
    afx_msg void OnImport();
    afx_msg void OnDeleteStation();
    afx_msg void OnProperties();
    afx_msg void OnSearch();
    afx_msg void OnPreviousStation();
    afx_msg void OnNextStation();
    afx_msg void OnExport();
    afx_msg void OnExportSelection();
    afx_msg void OnUpdateCommandUI(CCmdUI* pCmdUI);
    afx_msg void OnMute();
    afx_msg void OnTitleRecordingButton();
    afx_msg void OnChangeSchedule();
    afx_msg void OnMore();
    afx_msg void OnStationLabelClicked();
    afx_msg void OnMusicFolderChange();
    afx_msg void OnMusicFolderKillFocus();
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListRClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    // Stream events and reconnects (IRadioFormPlay.cpp).
    afx_msg LRESULT OnStationInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGrabberEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReconnectPlaying(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReconnectRecording(WPARAM wParam, LPARAM lParam);
    // IRadioFormEvents.cpp.
    void OnHttpRadioEvent(const ContentInfo& record, StationInfo* station);

    // Favourites (IRadioFormFavorites.cpp).
    afx_msg LRESULT OnResetToolbar(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectFavorite(WPARAM wParam, LPARAM lParam);
    afx_msg void ApplyFavoriteFilter();
    afx_msg void OnFavoriteCommand(UINT nID);
    afx_msg void OnUpdateFavoriteCommand(CCmdUI* pCmdUI);
    afx_msg void OnOrganizeFavorites();
    afx_msg void OnNewFavorite();

    // The title filter (IRadioFormFilter.cpp).
    afx_msg void OnChangeFilter();

    // Stations from the network (IRadioFormOnline.cpp).
    afx_msg void OnAddStationByUrl();
    afx_msg void OnUpdateStationList();
    afx_msg void OnOnlineSearch();
    afx_msg LRESULT OnOnlineCheck(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

public:
    CSettings m_Settings;
    CCriticalSection m_csPage;
    CKORLabel m_StatusHeading;
    CKORLabel m_StationLabel;
    CKORLabel m_TitleLabel;
    CKORLabel m_InfoLabel;
    CVolumeCtrl m_VolumeCtrl;
    CKORSkinButton m_MuteButton;
    CKORSkinButton m_RecordTitleButton;
    CKORLabel m_StationsHeading;
    CBCGToolBar m_ToolBar;
    CKORLabel m_SettingsHeading;
    CKOREditFileOrFolder m_FolderEdit;
    CKORLabel m_SchedulerLabel;
    CKORSkinButton m_ScheduleButton;
    CKORLabel m_FilterLabel;
    CKORSkinButton m_FilterButton;
    CKORSkinButton m_MoreButton;
    CKORSkinButton m_StartButton;

    CScheduleData m_Schedule;
    // The time the schedule is checked against; tests set their own.
    std::function<COleDateTime()> m_ScheduleClock = [] { return COleDateTime::GetCurrentTime(); };
    // The station the schedule records (not owned).
    StationEntry* m_pScheduledStation = nullptr;
    // Not owned: every station that records; the stations played, oldest first.
    std::vector<StationInfo*> m_RecordingList;
    std::vector<StationEntry*> m_History;
    CRadioTitleFilter m_Filter;

    LONG m_bScan = 0;
    LONG m_bOnlineCheck = 0;
    LONG m_nScanTicks = 0;
    LONG m_bTitleRecording = 0;
    LONG m_bTitleRecordingAvailable = 0;

    CString m_strMusicFolder;

    // The wait before a dropped station connects again (a timer per station).
    UINT m_nReconnectDelayMs = 5000;
    // The title and the stream information of the playing station.
    CString m_strCurrentTitle;
    CString m_strStreamInfo;

private:
    // A reconnect that waits for its timer.
    struct PendingReconnect
    {
        UINT_PTR timer;
        StationInfo* station;
        bool playing;
    };

    // The scan timer: saves now and then, then the next row.
    void OnScanTick();
    // The recording timer: ends timed recordings, then the schedule.
    void OnRecordingTick();
    // The schedule's description on the page, a running quick recording's
    // remaining time counted from the schedule's clock.
    void ShowSchedule();
    // Ends a running quick recording's count-down once it is over.
    void UpdateQuickRecordCountdown();
    // The scheduled station was deleted: the schedule keeps no station (and
    // records nothing) until the user chooses one.
    void UnscheduleStation();
    void StartReconnectTimer(StationInfo* station, bool playing);
    void OnReconnectTimer(UINT_PTR nIDEvent);
    // The reconnect messages of a dropped station (lParam = the station).
    void PostReconnects(StationInfo& station);
    // A dropped station's driver goes, and with it the events it queued.
    void ReleaseDroppedDriver(StationInfo& station);
    void RemoveFromRecordingList(StationInfo* station);
    // Takes the station's queued messages from WM_RADIO_STATION_INFO up to
    // lastMessage out of the queue and frees their records.
    void RemoveStationMessages(StationInfo& station, UINT lastMessage);
    void SetTitleRecordingAvailable(bool available);
    // The main window's question before it closes; empty asks nothing.
    void SetQuitQuestion(bool recording);
    // The host's radio state, set from here only.
    void SetHostRadioState(RadioState state);
    // The title recording button's blinking and the tray's recording icon.
    void ShowTitleRecording(bool on);
    // What the page knows of the station for the event's rules.
    RadioStationState StateOf(const ContentInfo& record, StationInfo& station);
    // Does what follows the event, in the outcome's order.
    void ApplyEventOutcome(const RadioEventOutcome& outcome, const ContentInfo& record, StationInfo& station);
    // The connect record's state, name and details into the station and its entry.
    void TakeConnect(const ContentInfo& record, StationInfo& station);
    // The stream details of a connect or meta event into the station and its entry.
    void TakeStreamDetails(const ContentInfo& record, StationInfo& station);
    // The current title is one the stream named.
    bool IsCurrentTitleKnown() const;
    void DestroyStation(StationInfo* station);
    // The history's entry step places from the playing station's, or null.
    StationEntry* HistoryNeighbour(int step);
    CString ChooseExportPath();
    // The controls follow the page's size.
    void BindLayout();
    void RunListKey(int action);

    std::vector<PendingReconnect> m_Reconnects;
    UINT_PTR m_nNextReconnectTimer;
    // The schedule's start that the user stopped; that slot does not start again.
    COleDateTime m_StoppedScheduleStart;
};

// The radio page while it exists.
extern CIRadioForm* g_pRadioForm;
