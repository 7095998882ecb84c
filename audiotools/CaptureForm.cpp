/*
 * Runs the capture page, where one recorder serves both the live preview and the recording to a
 * file. OnInitialUpdate creates the visualisation, the recorder and the file object in that order;
 * StartCapture then opens the device for either use, and StopCapture closes the file and goes back
 * to the preview. The recorder's events bring blocks for the file to OnEndArrayRecord and samples
 * for the picture to OnRecorderTimer. A window timer runs CheckSchedule, which starts and stops
 * recordings by the clock. m_bRecording decides whether blocks reach the file, and
 * m_nRecordingKind what has to be undone at the stop.
 */
#include "CaptureForm.h"

#include "AudioFormatLists.h"
#include "AudioToolsHost.h"
#include "AudioToolsProfileKeys.h"
#include "AudioToolsResource.h"
#include "CaptureFile.h"
#include "CaptureFormResource.h"
#include "CaptureFormatTable.h"
#include "NCTHelper.h"
#include "NctComError.h"

#include <KORFileTool.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorFileOrFolderRules.h>
#include <KorTrace.h>
#include <ScheduleDlg.h>

#include <commctrl.h>
#include <shlobj.h>

IMPLEMENT_DYNCREATE(CCaptureForm, CWharfFormView)

namespace {

constexpr UINT_PTR kScheduleTimer = 75;
constexpr UINT kScheduleTimerMs = 500;
// Posted by a failed write: the recording stops outside the recorder's event.
constexpr UINT WM_CAPTURE_WRITE_FAILED = WM_USER + 121;
// Holds from FillInputList until OnInitialUpdate sets the interval of the chosen visualisation.
constexpr LONG kPreviewTimerInterval = 50;
constexpr int kGridRange = 150;
constexpr int kSelectedBitrateRow = 3;

// A macro, so that __LINE__ is the line of the failure and not that of a helper.
#define CAPTURE_TRACE(hr) TraceHResult("CaptureForm", __LINE__, (hr))

CString MusicFolder()
{
    // Zeroed, so a lookup that writes nothing gives an empty folder, and JoinPath then returns the
    // bare file name.
    char path[MAX_PATH] = {};
    CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, path);
    return path;
}

CString JoinPath(const CString& folder, const CString& name)
{
    // "C:\Music" and "a.mp3" give "C:\Music\a.mp3"; "C:\" already ends in a backslash and gets no
    // second one.
    if (folder.IsEmpty() || folder.Right(1) == "\\")
        return folder + name;
    return folder + "\\" + name;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCaptureForm, CWharfFormView)
    ON_WM_TIMER()
    ON_CBN_SELCHANGE(IDC_CAPTURE_INPUT, &CCaptureForm::OnSelectInput)
    ON_CBN_SELCHANGE(IDC_CAPTURE_FORMAT, &CCaptureForm::OnSelectFormat)
    ON_CBN_SELCHANGE(IDC_CAPTURE_VISUALIZATION, &CCaptureForm::OnSelectVisualization)
    ON_BN_CLICKED(IDC_CAPTURE_START, &CCaptureForm::OnStart)
    ON_BN_CLICKED(IDC_CAPTURE_CHANGE_SCHEDULE, &CCaptureForm::OnChangeSchedule)
    ON_EN_CHANGE(IDC_CAPTURE_FILE, &CCaptureForm::OnOutputFileChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CAPTURE_GRID_MIN, &CCaptureForm::OnGridMinDelta)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CAPTURE_GRID_MAX, &CCaptureForm::OnGridMaxDelta)
    ON_MESSAGE(WM_CAPTURE_WRITE_FAILED, &CCaptureForm::OnWriteFailedMessage)
END_MESSAGE_MAP()

CCaptureForm::CCaptureForm() : CWharfFormView(IDD_CAPTURE_FORM)
{
    CString folder = MusicFolder();
    if (CWinApp* app = AfxGetApp()) {
        // The stored folder counts only while it exists. Otherwise the music folder stands, and
        // the write below replaces the stale entry with it.
        const CString stored = app->GetProfileString(kKorSettingsSection, kCaptureDestinationKey, folder);
        if (KorIsExistingFolder(stored))
            folder = stored;
        app->WriteProfileString(kKorSettingsSection, kCaptureDestinationKey, folder);
    }
    m_strOutputFile = JoinPath(folder, LoadModuleString(IDS_CAPTURE_NEW_FILE));
}

CCaptureForm::~CCaptureForm()
{
    // The flag falls before the device stops, so a block that still arrives is not written, and
    // the file is closed only after its source has stopped.
    if (m_bRecording) {
        m_bRecording = false;
        m_nRecordingKind = kCaptureIdle;
        StopDevice();
        if (m_pFile)
            CloseCaptureFile(*m_pFile.Get());
    }
    m_pFile.Reset();
}

void CCaptureForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAPTURE_INPUT, m_inputList);
    DDX_Control(pDX, IDC_CAPTURE_VISUALIZATION, m_visualizationList);
    DDX_Control(pDX, IDC_CAPTURE_FORMAT, m_formatList);
    DDX_Control(pDX, IDC_CAPTURE_BITRATE, m_bitrateList);
    DDX_Control(pDX, IDC_CAPTURE_SOURCE_HEADER, m_sourceHeader);
    DDX_Control(pDX, IDC_CAPTURE_OUTPUT_HEADER, m_outputHeader);
    DDX_Control(pDX, IDC_CAPTURE_SCHEDULE, m_scheduleLabel);
    DDX_Control(pDX, IDC_CAPTURE_START, m_startButton);
    DDX_Control(pDX, IDC_CAPTURE_CHANGE_SCHEDULE, m_changeButton);
    DDX_KorEditFileOrFolder(pDX, IDC_CAPTURE_FILE, m_fileEdit, m_strOutputFile);
    // This runs in both directions, so each UpdateData call sets the enabled states again. Code
    // that wants the inputs disabled, as StartCapture does, has to do it after its last
    // UpdateData.
    for (UINT id : {IDC_CAPTURE_INPUT, IDC_CAPTURE_VISUALIZATION, IDC_CAPTURE_GRID_MIN, IDC_CAPTURE_GRID_MAX,
                    IDC_CAPTURE_FORMAT, IDC_CAPTURE_FILE, IDC_CAPTURE_ITUNES, IDC_CAPTURE_CHANGE_SCHEDULE}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(m_bDevicesExist);
    }
    // The scheduler keeps the Start button while it owns the device.
    const bool startable = m_bRecording || m_Schedule.m_nMode != CScheduleData::ModeScheduler;
    // While recording, the button is the Stop button and stays usable in scheduler mode too.
    if (CWnd* start = GetDlgItem(IDC_CAPTURE_START))
        start->EnableWindow(m_bDevicesExist && startable);
    for (UINT id : {IDC_CAPTURE_SCHEDULE_CAPTION, IDC_CAPTURE_SCHEDULE, IDC_CAPTURE_CHANGE_SCHEDULE}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->ShowWindow(SW_SHOW);
    }
}

void CCaptureForm::OnInitialUpdate()
{
    // The extension matches the MP3 format that FillLists selects. It is set before the base class
    // call, whose data exchange binds the controls used below and fills the edit box.
    m_strOutputFile = ReplaceCaptureExtension(m_strOutputFile, ".mp3");
    CWharfFormView::OnInitialUpdate();

    HRESULT hr = NCTAudioVisu::Create(this);
    // A failure here or at the recorder ends the setup with m_bDevicesExist still false, so the
    // controls stay disabled and OnActivateView starts no device.
    if (FAILED(hr)) {
        CAPTURE_TRACE(hr);
        return;
    }
    hr = CreateNctRecorder(*this);
    if (FAILED(hr)) {
        CAPTURE_TRACE(hr);
        return;
    }
    FillInputList();
    hr = CreateNctAudioObject(m_pFile);
    if (FAILED(hr)) {
        CAPTURE_TRACE(hr);
        return;
    }
    FillLists();
    SetUpLooks();
    // Only the step of a click is used (see OnGridMinDelta), never the position, but a button at
    // the end of its range sends no further useful step. The minimum starts at 100, which leaves
    // 50 up and 250 down.
    for (UINT id : {IDC_CAPTURE_GRID_MIN, IDC_CAPTURE_GRID_MAX}) {
        GetDlgItem(static_cast<int>(id))->SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(-kGridRange), kGridRange);
        GetDlgItem(static_cast<int>(id))->SendMessage(UDM_SETPOS32, 0, id == IDC_CAPTURE_GRID_MIN ? 100 : 0);
    }
    BindLayout();
    try {
        CWinApp* app = AfxGetApp();
        SetVisualization(
            app != nullptr ? static_cast<int>(app->GetProfileInt(kKorSettingsSection, m_strSettingName, kDefaultPreset))
                           : kDefaultPreset);
        // Read after the preset is set, the same order as in OnSelectVisualization.
        NctCheck(m_pRecorder->put_TimerInterval(GetTimerInterval()), m_pRecorder.Get());
    } catch (const _com_error& error) {
        CAPTURE_TRACE(error.Error());
    }
    // Asks the visualisation which preset it shows instead of trusting the stored number, since
    // setting that one may have failed.
    m_visualizationList.SetCurSel(GetVisualization());
    SetTimer(kScheduleTimer, kScheduleTimerMs, nullptr);
    // The first exchange ran before the inputs were known and disabled the controls; this one
    // enables them if FillInputList found a device.
    UpdateData(FALSE);
    GetDlgItem(IDC_CAPTURE_ITUNES)->ShowWindow(SW_HIDE);
}

void CCaptureForm::FillInputList()
{
    m_inputList.ResetContent();
    CaptureInputList inputs;
    try {
        // An exception leaves the list empty, which the page then treats as having no device.
        inputs = ReadCaptureInputs(*m_pRecorder.Get());
    } catch (const _com_error& error) {
        CAPTURE_TRACE(error.Error());
    }
    // The item data goes to the row AddString returns, so text and value stay together wherever
    // the row lands.
    for (const CaptureInputRow& row : inputs.rows)
        m_inputList.SetItemData(m_inputList.AddString(row.strText), row.dwData);
    m_inputList.SetCurSel(inputs.rows.empty() ? -1 : inputs.nSelectedRow);
    // The enabled states, the preview and each start of the device depend on this flag.
    m_bDevicesExist = m_inputList.GetCount() > 0;
    try {
        NctCheck(m_pRecorder->put_TimerInterval(kPreviewTimerInterval), m_pRecorder.Get());
        NctCheck(m_pRecorder->put_TimerEnabled(VARIANT_TRUE), m_pRecorder.Get());
    } catch (const _com_error& error) {
        CAPTURE_TRACE(error.Error());
    }
}

void CCaptureForm::FillLists()
{
    m_formatList.ResetContent();
    // The format index travels in the item data, but the selection below uses it as a row number,
    // so the rows have to stay in table order.
    for (int index = 0; index < kCaptureFormatCount; ++index)
        m_formatList.SetItemData(m_formatList.AddString(LoadModuleString(GetCaptureFormat(index).nNameId)),
                                 static_cast<DWORD_PTR>(index));
    m_nFormat = kCaptureMp3;
    m_formatList.SetCurSel(kCaptureMp3);
    // StartCapture takes the bitrate from the item data of these rows, not from their text.
    FillBitrateCombo(m_bitrateList, false, 320);
    m_bitrateList.SetCurSel(kSelectedBitrateRow);
    m_visualizationList.ResetContent();
    // Added in preset order, because OnSelectVisualization passes the row number on as the preset.
    for (int preset = 0; preset < kPresetCount; ++preset)
        m_visualizationList.AddString(LoadModuleString(GetCaptureVisualizationNameId(preset)));
}

void CCaptureForm::SetUpLooks()
{
    StyleSectionCaption(m_outputHeader, IDP_CAPTURE_OUTPUT_HEADER);
    StyleSectionCaption(m_sourceHeader, IDP_CAPTURE_SOURCE_HEADER);
    const UINT skin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    m_startButton.LoadSkin(0, skin, 7);
    m_changeButton.LoadSkin(0, skin, 7);
    m_changeButton.SetTextColors(0xFF000000, 0xFF1F4E8C, 0xFF000000);
    ShowScheduleDescription();
    m_startButton.EnableWindow(m_Schedule.m_nMode != CScheduleData::ModeScheduler);
}

void CCaptureForm::BindLayout()
{
    BindLayoutRules({
        {IDC_CAPTURE_SOURCE_HEADER, 0, 0, 1, 0},
        {IDC_CAPTURE_INPUT, 0, 0, 1, 0},
        {IDC_CAPTURE_VISUALIZATION, 0, 0, 1, 0},
        {kNctDisplayPlaceholder, 0, 0, 1, 1},
        {kNctVisualizationPlaceholder, 0, 0, 1, 1},
        {kNctVisualizationExPlaceholder, 0, 0, 1, 1},
        {IDC_CAPTURE_VISUALIZATION_STRIP, 1, 0, 0, 1},
        {IDC_CAPTURE_GRID_MAX, 1, 0, 0, 0},
        {IDC_CAPTURE_GRID_MIN, 1, 1, 0, 0},
        {IDC_CAPTURE_OUTPUT_HEADER, 0, 1, 1, 0},
        {IDC_CAPTURE_FORMAT_CAPTION, 0, 1, 0, 0},
        {IDC_CAPTURE_FORMAT, 0, 1, 0, 0},
        {IDC_CAPTURE_BITRATE_CAPTION, 0, 1, 0, 0},
        {IDC_CAPTURE_BITRATE, 0, 1, 0, 0},
        {IDC_CAPTURE_FILE_CAPTION, 0, 1, 0, 0},
        {IDC_CAPTURE_FILE, 0, 1, 1, 0},
        {IDC_CAPTURE_ITUNES, 0, 1, 0, 0},
        {IDC_CAPTURE_SCHEDULE_CAPTION, 0, 1, 0, 0},
        {IDC_CAPTURE_SCHEDULE, 0, 1, 1, 0},
        {IDC_CAPTURE_CHANGE_SCHEDULE, 1, 1, 0, 0},
        {IDC_CAPTURE_START, 1, 1, 0, 0},
    });
}

void CCaptureForm::ShowScheduleDescription()
{
    // The label has no window until the first data exchange has bound it.
    if (m_scheduleLabel.GetSafeHwnd() != nullptr)
        m_scheduleLabel.SetText(m_Schedule.GetDescription(m_Clock()), TRUE);
}

// The visualisation list and the grid buttons are left out, so the picture can still be changed
// during a recording. The Start button is left out as well, since it stops the recording.
void CCaptureForm::EnableInputs(bool bEnable)
{
    for (UINT id :
         {IDC_CAPTURE_FILE, IDC_CAPTURE_INPUT, IDC_CAPTURE_FORMAT, IDC_CAPTURE_BITRATE, IDC_CAPTURE_CHANGE_SCHEDULE}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(bEnable);
    }
}

void CCaptureForm::ShowBitrate(bool bShow)
{
    for (UINT id : {IDC_CAPTURE_BITRATE, IDC_CAPTURE_BITRATE_CAPTION}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void CCaptureForm::ShowBottomPicture(UINT nBitmapId)
{
    if (IAudioToolsHost* host = AudioToolsGetHost())
        host->ShowTaskPaneBottomPicture(nBitmapId);
}

void CCaptureForm::StopDevice()
{
    // Cleared whatever the call returns; SelectInput reads it to learn whether a preview must be
    // resumed.
    m_bDeviceRunning = false;
    if (m_pRecorder)
        m_pRecorder->StopDevice();
}

void CCaptureForm::SelectInput(DWORD dwValue)
{
    if (!m_pRecorder)
        return;
    // Only a preview is interrupted for the change; a running recording keeps its device.
    const bool preview = m_bDeviceRunning && !m_bRecording;
    if (preview)
        StopDevice();
    try {
        IAudioRecord2* recorder = m_pRecorder.Get();
        NctCheck(recorder->put_devInput(CaptureInputDevice(dwValue)), recorder);
        // The number is used as the highest index, so the loop includes it: 2 clears the sources
        // 0, 1 and 2, and -1 clears none.
        LONG highestSource = -1;
        NctCheck(recorder->get_srcInputCount(&highestSource), recorder);
        for (LONG source = 0; source <= highestSource; ++source) {
            // put_srcInput names the source that the following put_srcSelect acts on, so the two
            // calls must stay in this order.
            NctCheck(recorder->put_srcInput(source), recorder);
            NctCheck(recorder->put_srcSelect(VARIANT_FALSE), recorder);
        }
        NctCheck(recorder->put_srcInput(CaptureInputSource(dwValue)), recorder);
        NctCheck(recorder->put_srcSelect(VARIANT_TRUE), recorder);
    } catch (const _com_error&) {
        // The input stays as it was.
    }
    // Reached after a failed change too, because the catch above swallows the error, so the
    // preview goes on.
    if (preview && m_bDevicesExist)
        m_bDeviceRunning = SUCCEEDED(m_pRecorder->StartDevice());
}

void CCaptureForm::OnSelectInput()
{
    const int row = m_inputList.GetCurSel();
    if (row >= 0)
        SelectInput(static_cast<DWORD>(m_inputList.GetItemData(row)));
}

void CCaptureForm::OnSelectFormat()
{
    if (m_nFormat == kCaptureWma)
        ShowBitrate(true);
    const int row = m_formatList.GetCurSel();
    if (row < 0)
        return;
    // A name the user typed is kept.
    UpdateData(TRUE);
    const int format = static_cast<int>(m_formatList.GetItemData(row));
    // WAV is the one format here without a bitrate.
    ShowBitrate(format != kCaptureWav);
    m_nFormat = format;
    m_strOutputFile = ReplaceCaptureExtension(m_strOutputFile, GetCaptureFormat(format).lpszExtension);
    UpdateData(FALSE);
}

void CCaptureForm::OnSelectVisualization()
{
    const int preset = m_visualizationList.GetCurSel();
    if (preset < -1)
        return;
    try {
        SetVisualization(preset);
        if (m_pRecorder)
            NctCheck(m_pRecorder->put_TimerInterval(GetTimerInterval()), m_pRecorder.Get());
    } catch (const _com_error& error) {
        CAPTURE_TRACE(error.Error());
    }
}

bool CCaptureForm::ConfirmOverwrite()
{
    // A close that the question's or the browser's message loop dispatches
    // would destroy the page under them.
    IAudioToolsHost* host = AudioToolsGetHost();
    // Held until the function returns, so it covers both the question and the browse dialog.
    const CKorBusyClaim busy(host != nullptr ? &host->ConvertBusyClaims() : nullptr);
    if (AfxMessageBox(IDS_CAPTURE_OVERWRITE, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return true;
    // The page may have been closed while the question was open.
    if (::IsWindow(m_fileEdit.GetSafeHwnd()))
        m_fileEdit.OnBrowse();
    // False even if the user has just picked another name: StartCapture gives up, and the user
    // presses Start again.
    return false;
}

// Both uses end in the same device start; a recording first creates its file, because the file
// decides the array layout the recorder must deliver. Nothing is returned: m_bRecording becomes
// true only when every step has succeeded, and OnStart and CheckSchedule test it afterwards.
void CCaptureForm::StartCapture(bool bPreviewOnly)
{
    // Its controls are read and shown: nothing starts without the page's window.
    if (m_bRecording || !m_pRecorder || !::IsWindow(GetSafeHwnd()))
        return;
    // Fetches the name as typed, since m_strOutputFile may be older than the edit box.
    UpdateData(TRUE);
    m_bPreviewOnly = bPreviewOnly;
    // The preview's layout; a recording replaces it with that of its file.
    LONG frequency = 44100;
    LONG channels = 2;
    const int bitrateRow = m_bitrateList.GetCurSel();
    const LONG bitrate = bitrateRow >= 0 ? static_cast<LONG>(m_bitrateList.GetItemData(bitrateRow)) : 0;
    if (!bPreviewOnly) {
        StopDevice();
        try {
            ShowSamples(nullptr);
        } catch (const _com_error&) {
        }
        const int formatRow = m_formatList.GetCurSel();
        if (formatRow >= 0)
            m_nFormat = static_cast<int>(m_formatList.GetItemData(formatRow));
        // Done before the test for an existing file, so that the test sees the name that will
        // really be written.
        m_strOutputFile = ReplaceCaptureExtension(m_strOutputFile, GetCaptureFormat(m_nFormat).lpszExtension);
        if (KorIsExistingFile(m_strOutputFile)) {
            // The schedule never overwrites a file: it records beside it.
            if (m_bStartingBySchedule)
                CKORFileTool::MakeUniqueFileName(m_strOutputFile, FALSE);
            else if (!ConfirmOverwrite())
                return;
        }
        m_fileEdit.SetWindowText(m_strOutputFile);
        if (!m_pFile)
            return;
        CaptureFileRequest request;
        request.strPath = m_strOutputFile;
        request.nFormat = m_nFormat;
        request.nBitrate = bitrate;
        // GetKeyState returns a negative value while the key is down, so holding Shift at the
        // start of a WAV recording asks for the format menu.
        request.bChooseWavFormat = m_nFormat == kCaptureWav && GetKeyState(VK_SHIFT) < 0;
        const CaptureFileResult file = CreateCaptureFile(*m_pFile.Get(), request);
        if (!file.bCreated) {
            if (file.nMessageId != 0)
                AfxMessageBox(file.nMessageId, MB_OK | MB_ICONERROR);
            return;
        }
        channels = file.nChannels;
        frequency = file.nFrequency;
    }
    // Set before the device starts, so that its blocks fit the layout the file takes.
    m_pRecorder->SetFormatArray(frequency, channels);
    if (m_bDevicesExist) {
        StopDevice();
        m_bDeviceRunning = SUCCEEDED(m_pRecorder->StartDevice());
    }
    LONG error = 0;
    // Catches a start that failed without ending the page's work. In a recording the file is
    // already open and has to be closed again; m_pFile is not null there, as the block above
    // returns without it.
    m_pRecorder->get_LastErrorNum(&error);
    if (error != 0) {
        if (!bPreviewOnly)
            CloseCaptureFile(*m_pFile.Get());
        return;
    }
    // The picture is secondary: if it refuses the format, the recording still goes on.
    try {
        SetFormat(static_cast<int>(channels), static_cast<int>(frequency));
    } catch (const _com_error& comError) {
        CAPTURE_TRACE(comError.Error());
    }
    if (bPreviewOnly)
        return;
    // Set last, because OnEndArrayRecord writes as soon as it is true; blocks that arrive earlier
    // are dropped.
    m_bRecording = true;
    m_bWriteFailed = false;
    // In scheduler mode the button was disabled; it now has to work as the Stop button.
    m_startButton.EnableWindow(TRUE);
    m_startButton.SetWindowText(LoadModuleString(IDS_CAPTURE_STOP));
    EnableInputs(false);
}

void CCaptureForm::OnEndArrayRecord()
{
    VARIANT samples;
    VariantInit(&samples);
    // ReceiveArray stands before the recording tests, so the block is fetched in the preview too
    // and simply not written.
    if (m_pRecorder && SUCCEEDED(m_pRecorder->ReceiveArray(&samples)) && m_bRecording && m_pFile && !m_bWriteFailed) {
        if (!WriteCaptureBlock(*m_pFile.Get(), &samples)) {
            // Set before posting, so further blocks are neither written nor reported and one
            // failure leads to one message.
            m_bWriteFailed = true;
            PostMessage(WM_CAPTURE_WRITE_FAILED);
        }
    }
    // Frees the received array on every path, written or not.
    VariantClear(&samples);
}

LRESULT CCaptureForm::OnWriteFailedMessage(WPARAM, LPARAM)
{
    // The recording may have ended between the post and its arrival.
    if (!m_bRecording)
        return 0;
    // Copied first: StopCapture ends by starting the preview, which reads the edit box into
    // m_strOutputFile again.
    const CString file = m_strOutputFile;
    StopCapture();
    AfxMessageBox(LoadModuleString(IDS_AUDIO_FILE_NOT_ACCESSIBLE) + "\n" + file, MB_OK | MB_ICONERROR);
    return 0;
}

void CCaptureForm::OnRecorderTimer(LONG, LONG, LONG)
{
    if (m_bRecording) {
        // m_bBlink starts false, so the first tick shows the recording picture, the second the
        // plain one, and so on.
        ShowBottomPicture(m_bBlink ? IDB_CAPTURE_BOTTOM : IDB_CAPTURE_BOTTOM_RECORDING);
        m_bBlink = !m_bBlink;
    }
    if (!m_pRecorder)
        return;
    // The preview runs with the two channels that StartCapture gives it; a recording asks the
    // file.
    LONG channels = 2;
    if (!m_bPreviewOnly && m_pFile)
        m_pFile->get_ArrayChannels(&channels);
    VARIANT samples;
    VariantInit(&samples);
    try {
        // The count covers all channels together: 1000 samples per update in stereo ask for 2000
        // values.
        const LONG count = GetSamplesPerUpdate() * channels;
        NctCheck(m_pRecorder->GetCurrentArray(count, &samples), m_pRecorder.Get());
        // A hidden page still fetches its samples but draws nothing.
        if (m_bPageActive)
            ShowSamples(&samples);
    } catch (const _com_error&) {
        // The picture misses one update.
    }
    VariantClear(&samples);
}

void CCaptureForm::OnStart()
{
    if (m_bRecording) {
        StopCapture();
        return;
    }
    const LONG mode = m_Schedule.m_nMode;
    if (mode == CScheduleData::ModeQuickRecord) {
        // The start time is set before StartCapture, so the description counts from the click; the
        // flag is taken back below if nothing records.
        m_Schedule.m_QuickRecordStart = m_Clock();
        m_Schedule.m_bQuickRecordRunning = TRUE;
        ShowScheduleDescription();
    }
    StartCapture(false);
    // StartCapture reports no result; the flag is the only sign that it succeeded.
    if (!m_bRecording) {
        // Nothing records: no count-down either.
        m_Schedule.m_bQuickRecordRunning = FALSE;
        ShowScheduleDescription();
        return;
    }
    // The kind is set only after a successful start. StopCapture uses it to choose what to undo,
    // and CheckSchedule passes it on to the schedule's decision.
    if (mode == CScheduleData::ModeOff)
        m_nRecordingKind = kCaptureByHand;
    else if (mode == CScheduleData::ModeQuickRecord)
        m_nRecordingKind = kCaptureQuick;
}

void CCaptureForm::StopCapture()
{
    if (!m_bRecording)
        return;
    // Cleared first: blocks that arrive during the stop are no longer written, and StartCapture at
    // the end refuses to run while it is true.
    m_bRecording = false;
    ShowBottomPicture(IDB_CAPTURE_BOTTOM);
    m_bBlink = false;
    if (m_nRecordingKind == kCaptureQuick) {
        m_Schedule.m_bQuickRecordRunning = FALSE;
    } else if (m_nRecordingKind == kCaptureScheduled) {
        // The scheduled start selected the schedule's own device; this returns to the input chosen
        // in the list.
        OnSelectInput();
        m_startButton.EnableWindow(FALSE);
    }
    // Reset only after the branches above have read it.
    m_nRecordingKind = kCaptureIdle;
    m_startButton.SetWindowText(LoadModuleString(IDS_CAPTURE_START));
    EnableInputs(true);
    ShowScheduleDescription();
    // The device stops before the file closes, so no block can follow into a closed file.
    StopDevice();
    if (m_pFile)
        CloseCaptureFile(*m_pFile.Get());
    try {
        ShowSamples(nullptr);
    } catch (const _com_error&) {
    }
    // Back to the preview, which also sets the recorder to the preview's layout again.
    StartCapture(true);
}

void CCaptureForm::CheckSchedule()
{
    // The decision itself is made in DecideCaptureSchedule from this copy of the flags; the page
    // only carries out the step it returns.
    CaptureScheduleState state;
    state.bRecording = m_bRecording;
    state.nKind = m_nRecordingKind;
    state.bScheduledStartDone = m_bScheduledStartDone;
    state.bStartingBySchedule = m_bStartingBySchedule;
    // Taken once, so the decision and the label use the same moment.
    const COleDateTime now = m_Clock();
    switch (DecideCaptureSchedule(state, m_Schedule, now)) {
    case CaptureScheduleStep::Stop:
        StopCapture();
        break;
    case CaptureScheduleStep::RefreshLabel:
        m_scheduleLabel.SetText(m_Schedule.GetDescription(now), TRUE);
        break;
    case CaptureScheduleStep::StartScheduled:
        // Makes StartCapture choose a free file name instead of asking. It is also part of the
        // state above, so a timer tick handled during the start can see that one is under way.
        m_bStartingBySchedule = true;
        SelectInput(static_cast<DWORD>(m_Schedule.m_nDevice));
        StartCapture(false);
        m_bStartingBySchedule = false;
        // A start that failed leaves m_bScheduledStartDone false, so the next check does not take
        // it for done.
        if (m_bRecording) {
            m_nRecordingKind = kCaptureScheduled;
            m_bScheduledStartDone = true;
        }
        break;
    case CaptureScheduleStep::None:
        break;
    }
}

void CCaptureForm::OnChangeSchedule()
{
    CScheduleDlg dialog(this, m_Schedule, &m_inputList);
    if (dialog.DoModal() == IDOK) {
        ShowScheduleDescription();
        if (m_Schedule.m_nMode == CScheduleData::ModeScheduler) {
            UpdateData(TRUE);
            if (KorIsExistingFile(m_strOutputFile))
                ConfirmOverwrite();
            m_startButton.EnableWindow(FALSE);
        } else {
            m_startButton.EnableWindow(TRUE);
        }
        // A confirmed schedule counts as new and may start a recording again; Cancel keeps the
        // mark.
        m_bScheduledStartDone = false;
    }
    // Acts at once instead of waiting up to 500 ms for the next tick.
    CheckSchedule();
}

void CCaptureForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // MFC passes the same view twice when only the frame window gains or loses activation. The
    // page has not changed then, and the device is left alone.
    if (pActivateView != pDeactiveView) {
        m_bPageActive = bActivate != FALSE;
        // A recording goes on while another page is shown; only the preview follows the page's
        // visibility.
        if (m_bDevicesExist && !m_bRecording) {
            if (bActivate)
                StartCapture(true);
            else
                StopDevice();
        }
    }
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CCaptureForm::OnOutputFileChanged()
{
    CString text;
    m_fileEdit.GetWindowText(text);
    // "C:\Music\a.mp3" stores "C:\Music"; a text without a backslash stores an empty folder. This
    // runs on each change, so half-typed folders are stored too, which is why the constructor
    // checks that the folder exists.
    const int separator = text.ReverseFind('\\');
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kKorSettingsSection, kCaptureDestinationKey,
                                separator >= 0 ? text.Left(separator) : CString());
}

// iDelta is the step the button is about to take; the result 0 lets its position move as well.
void CCaptureForm::OnGridMinDelta(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    try {
        ShiftGridYMin(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    } catch (const _com_error&) {
    }
}

void CCaptureForm::OnGridMaxDelta(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    try {
        ShiftGridYMax(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    } catch (const _com_error&) {
    }
}

void CCaptureForm::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScheduleTimer)
        CheckSchedule();
    CWharfFormView::OnTimer(nIDEvent);
}
