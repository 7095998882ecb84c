// The DVD and audio-CD extraction page (view 12): a source (an audio CD, a
// DVD drive or a DVD-Video folder) scanned into a title grid, a preview of
// the selected title or chapter, a destination folder and "&Convert", which
// extracts the checked titles and chapters into MP3 files. The page's rules
// are plain (ExtractPageRules.h), so are the grid's and the run's classes.
#pragma once

#include <WharfFormView.h>
#include <KOREditFileOrFolder.h>
#include <KORLabel.h>
#include <KORSkinButton.h>
#include <KORSliderCtrl.h>
#include <KORTextProgressCtrl.h>
#include <KorBusyClaims.h>
#include <KorDeviceChangeObserver.h>

#include "ConvertDvdTitleGrid.h"
#include "ConvertInfoOld.h"
#include "DSGMediaPlayer.h"
#include "DvdAudioFormat.h"
#include "DvdExtractionRun.h"
#include "DvdExtractionView.h"
#include "ExtractPageRules.h"
#include "ExtractPageSettings.h"

#include <memory>
#include <optional>

// Posted by the extraction run's view to the page: wParam the run's event code.
#define WM_EXTRACT_RUN_EVENT (WM_USER + 111)

class CConvertDvdForm2 : public CWharfFormView, private IDvdExtractionView
{
    DECLARE_DYNCREATE(CConvertDvdForm2)
public:
    CConvertDvdForm2();
    ~CConvertDvdForm2() override;

    void OnInitialUpdate() override;
    // Settings read again, the preview shown or hidden, the format row laid out.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // The source is scanned and a failure shown (a drive arrival, or a typed
    // path committed).
    void OnSourceChanged();
    // A typed source path is scanned once committed: on Enter, when the focus
    // leaves the edit or after browsing; never per keystroke.
    void ScanTypedSource();
    // The destination is checked: an unwritable folder is refused and the
    // folder browser opened again.
    void OnDestinationChanged();
    // A raw device-change message; a disc arrival rescans unless a disc is burnt or erased.
    void OnDeviceChangeMessage(WPARAM wParam, LPARAM lParam);
    // "&Convert", or "&Stop" while a run is active.
    void Convert();
    // The player's callback: 0 for this page, E_UNEXPECTED for other user data.
    static int OnPlayerNotify(void* pUserData, const DSGPlayerNotification* pNotification);

    // What tests and the run read of the page.
    CConvertInfoListOld& GetTitles() { return m_titles; }
    CDSGMediaPlayer& GetPlayer() { return m_player; }
    ConvertDvdTitleGrid& GetGrid() { return m_grid; }
    CComboBox& GetFormatList() { return m_formatList; }
    CKORLabel& GetQualityText() { return m_qualityText; }
    CKORSliderCtrl& GetQualitySlider() { return m_qualitySlider; }
    const CString& GetDiscName() const { return m_discName; }
    bool IsRunning() const { return m_run->IsRunning(); }
    // The select and unselect commands are offered while no run is active.
    bool CanChangeSelection() const { return !IsRunning(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnFormatSelChange();
    afx_msg void OnQualityReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSourceEditChange();
    afx_msg void OnEnter();
    afx_msg LRESULT OnBrowsed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestinationEditChange();
    afx_msg LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunEvent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelectAll();
    afx_msg void OnUnselectAll();
    afx_msg void OnUpdateSelectCommands(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    class DeviceObserver : public DeviceChangeObserver
    {
    public:
        explicit DeviceObserver(CConvertDvdForm2& page) : m_page(page) {}
        void OnDeviceChange(WPARAM wParam, LPARAM lParam) override { m_page.OnDeviceChangeMessage(wParam, lParam); }

    private:
        CConvertDvdForm2& m_page;
    };

    // The run's view.
    void SetStatisticsText(UINT controlId, LPCSTR text) override;
    void SetProgress(int percent) override;
    void SetConvertText(LPCSTR text) override;
    void EnableInputs(bool enable) override;
    void ShowStatistics(bool show) override;
    int ShowMessage(LPCSTR text, UINT type) override;
    void SetBusy(bool busy) override;
    void OpenLog(LPCSTR path) override;
    void StartStatisticsTimer() override;
    void StopStatisticsTimer() override;
    void StopPreview() override;
    void StoreDestination(LPCSTR path) override;
    bool PostRunEvent(WPARAM code) override;

    void CreateTitleGrid();
    // Builds the grid from the first entry; an empty list empties it.
    void RefreshTitleGrid();
    void ClearTitleGrid();
    std::vector<DvdGridTitle> ReadTitleGrid() const;
    // Timer 42 opens the choice after a short delay.
    void SchedulePreview(int title, int chapter, int streamId);
    void OpenPreview();
    void OnRunTimer(UINT_PTR nIDEvent);
    // True when the scan gave a disc; a silent scan shows no failure.
    bool ScanSource(CConvertInfoListOld::Messages messages);
    // A pause in the typing scans a path that exists, silently.
    void ScanPausedSource();
    // A typed destination is checked once committed, never per keystroke.
    void CheckTypedDestination();
    // The typing pause's timer: true when it was that one.
    bool OnSourceTimer(UINT_PTR nIDEvent);
    // Sets an edit's text without taking it as the user's change.
    void SetEditText(CEdit& edit, const CString& text);
    void SetUpLooks();
    void BindLayout();
    void CopyEncoderFlags();
    void ReadChangeableSettings();
    void WriteSetting(LPCSTR key, LPCSTR value);
    void WriteSetting(LPCSTR key, int value);
    // Shows or hides the preview by the setting and places the format row.
    void LayOutFormatRow();
    void FillFormatList();
    int SelectedFormatData() const;
    // The output format of the format list's row and the slider's level.
    DvdAudioFormat ComputeAudioFormat() const;
    void StoreQuality(int level);
    void UpdateQualityText();
    // The page paints over its children: they are drawn again on top, the preview's picture too.
    void RepaintWithChildren();
    void ChooseFiles();

    ExtractPageSettings m_settings;
    ExtractSystemDrives m_systemDrives;
    DeviceObserver m_deviceObserver{*this};
    CConvertInfoListOld m_titles{1};
    ConvertDvdTitleGrid m_grid{this};
    CDSLibDvdAudioEncoder m_converter;
    // Declared after the converter: it ends a run before the converter goes.
    std::unique_ptr<CDvdExtractionRun> m_run;
    // The page's claim on the application while its run goes or its run's box shows.
    std::optional<CKorBusyClaim> m_busy;

    CKORSkinButton m_convertButton;
    CDSGMediaPlayer m_player;
    CKORTextProgressCtrl m_progress;
    CKORLabel m_destinationLabel;
    CKORLabel m_outputLabel;
    CKORLabel m_sourceLabel;
    CKORLabel m_previewLabel;
    CKORLabel m_selectionLabel;
    CKORLabel m_qualityText;
    CKORLabel m_elapsedLabel;
    CKORLabel m_remainingLabel;
    CKORLabel m_currentFileLabel;
    CKORLabel m_totalSizeLabel;
    CComboBox m_formatList;
    CKORSliderCtrl m_qualitySlider;
    CKOREditFileOrFolder m_destinationEdit;
    CKOREditFileOrFolder m_sourceEdit;

    CString m_sourcePath;
    CString m_readingPath;
    CString m_discName;
    bool m_acmMp3 = false;
    bool m_lame = false;
    bool m_initialised = false;
    bool m_settingText = false;
    // The source edit holds a typed path not scanned yet.
    bool m_sourceTyped = false;
    // The destination edit holds a typed path not checked yet.
    bool m_destinationTyped = false;
    int m_formatListWidth = 0;
    // The preview's selection and the title handed to the player (-1: none).
    int m_previewTitle = -1;
    int m_previewChapter = -1;
    int m_previewStream = 0;
    int m_playerTitle = -1;
};
