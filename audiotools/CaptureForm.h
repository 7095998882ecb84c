// The audio capture page (view 1): records the sound card's input into a
// WAV, MP3, Ogg Vorbis or WMA file through the NCT recorder and file
// objects, shows the live signal in the visualisation panel while the page
// is visible, and records for a fixed time from now (quick record) or in a
// scheduled window. Its rules are plain: CaptureFormatTable.h,
// CaptureInputs.h, CaptureSchedule.h and CaptureFile.h.
#pragma once

#include "CaptureInputs.h"
#include "CaptureSchedule.h"
#include "NCTAudioVisu.h"
#include "NCTSinkRecords.h"

#include <KOREditFileOrFolder.h>
#include <KORLabel.h>
#include <KORSkinButton.h>
#include <ScheduleData.h>
#include <WharfFormView.h>

#include <functional>

class CCaptureForm : public CWharfFormView, public NCTAudioRecord2Impl, public NCTAudioVisu
{
    DECLARE_DYNCREATE(CCaptureForm)
public:
    CCaptureForm();
    ~CCaptureForm() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Selects the input of an input list value: the device's other sources off, this one on.
    void SelectInput(DWORD dwValue);
    // Opens the file and starts the device for a recording, or only the device
    // for the preview; nothing while the page has no window.
    void StartCapture(bool bPreviewOnly);
    void StopCapture();
    void CheckSchedule();

    afx_msg void OnSelectInput();
    afx_msg void OnSelectFormat();
    afx_msg void OnSelectVisualization();
    afx_msg void OnStart();
    afx_msg void OnChangeSchedule();
    afx_msg void OnOutputFileChanged();

    // What tests read and set.
    bool IsRecording() const { return m_bRecording; }
    int GetRecordingKind() const { return m_nRecordingKind; }
    bool DevicesExist() const { return m_bDevicesExist; }
    const CString& GetOutputFile() const { return m_strOutputFile; }
    CScheduleData& GetSchedule() { return m_Schedule; }
    IAudioFile2* GetFileObject() const { return m_pFile.Get(); }
    // The page's "now"; tests put their own clock in place.
    std::function<COleDateTime()> m_Clock = [] { return COleDateTime::GetCurrentTime(); };

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnGridMinDelta(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridMaxDelta(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnWriteFailedMessage(WPARAM wParam, LPARAM lParam);

    void OnEndArrayRecord() override;
    void OnRecorderTimer(LONG currentSamples, LONG leftLevel, LONG rightLevel) override;

    DECLARE_MESSAGE_MAP()

private:
    void FillInputList();
    void FillLists();
    void SetUpLooks();
    void BindLayout();
    void EnableInputs(bool bEnable);
    void ShowScheduleDescription();
    // Asks 2275 about an existing output file; any answer but Yes opens the browse dialog. False then.
    bool ConfirmOverwrite();
    void ShowBitrate(bool bShow);
    void ShowBottomPicture(UINT nBitmapId);
    void StopDevice();

    Microsoft::WRL::ComPtr<IAudioFile2> m_pFile;
    CScheduleData m_Schedule{CScheduleData::KindCapture};

    CComboBox m_inputList;
    CComboBox m_visualizationList;
    CComboBox m_formatList;
    CComboBox m_bitrateList;
    CKORLabel m_sourceHeader;
    CKORLabel m_outputHeader;
    CKORLabel m_scheduleLabel;
    CKOREditFileOrFolder m_fileEdit{FALSE};
    CKORSkinButton m_startButton;
    CKORSkinButton m_changeButton;

    CString m_strOutputFile;
    bool m_bRecording = false;
    bool m_bPreviewOnly = false;
    bool m_bPageActive = false;
    bool m_bDevicesExist = false;
    bool m_bStartingBySchedule = false;
    bool m_bScheduledStartDone = false;
    bool m_bBlink = false;
    bool m_bWriteFailed = false;
    bool m_bDeviceRunning = false;
    int m_nRecordingKind = kCaptureIdle;
    int m_nFormat = 1;
};
