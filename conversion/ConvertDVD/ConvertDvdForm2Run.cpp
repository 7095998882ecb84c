// "&Convert" and the run's view: the extraction run reaches the page's
// controls through these operations.
#include "ConvertDvdForm2.h"
#include "ConvertDvdForm2Timers.h"

#include "ExtractPageHost.h"
#include "ExtractPageResource.h"

#include <ConversionProfileKeys.h>

void CConvertDvdForm2::Convert()
{
    // Fetches the edits' text first, since the request copies m_settings.destination next.
    UpdateData(TRUE);
    DvdRunRequest request;
    request.destination = m_settings.destination;
    // Before the page is initialised the entry is null and the titles stay empty; the request
    // still goes to the run, which gets a click during a run the same way.
    request.entry = m_initialised ? m_titles.GetFirstEntry() : nullptr;
    request.readingPath = m_readingPath;
    if (request.entry != nullptr)
        request.titles = ReadTitleGrid();
    request.formatRow = SelectedFormatData();
    request.qualityLevel = m_qualitySlider.GetPos();
    m_run->SetSkipErrorMessages(m_settings.skipErrorMessages);
    m_run->Convert(request);
}

void CConvertDvdForm2::OnRunTimer(UINT_PTR nIDEvent)
{
    // OnTimer passes on what the preview and typing timers did not take; other ids are ignored.
    if (nIDEvent == kDvdStatisticsTimer)
        m_run->OnStatisticsTimer();
}

LRESULT CConvertDvdForm2::OnRunEvent(WPARAM wParam, LPARAM)
{
    m_run->OnRunEvent(wParam);
    return 0;
}

void CConvertDvdForm2::SetStatisticsText(UINT controlId, LPCSTR text)
{
    // The cast gives null for a missing control or one not attached to a CKORLabel, and the text
    // is then dropped.
    if (auto* label = dynamic_cast<CKORLabel*>(GetDlgItem(static_cast<int>(controlId))))
        label->SetText(text);
}

void CConvertDvdForm2::SetProgress(int percent)
{
    m_progress.SetPos(percent);
}

void CConvertDvdForm2::SetConvertText(LPCSTR text)
{
    m_convertButton.SetWindowText(text);
}

void CConvertDvdForm2::EnableInputs(bool enable)
{
    // The grid's list was created under its placeholder's id, so the lookup finds it. The convert
    // button is left out, so a run can still be stopped.
    for (UINT id :
         {IDC_EXTRACT_GRID, IDC_EXTRACT_FORMAT, IDC_EXTRACT_QUALITY, IDC_EXTRACT_DESTINATION, IDC_EXTRACT_SOURCE}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->EnableWindow(enable);
    }
}

void CConvertDvdForm2::ShowStatistics(bool show)
{
    for (UINT id : {IDC_EXTRACT_ELAPSED_CAPTION, IDC_EXTRACT_ELAPSED, IDC_EXTRACT_ESTIMATED_CAPTION,
                    IDC_EXTRACT_REMAINING, IDC_EXTRACT_TOTAL_SIZE_CAPTION, IDC_EXTRACT_TOTAL_SIZE,
                    IDC_EXTRACT_CURRENT_FILE_CAPTION, IDC_EXTRACT_CURRENT_FILE}) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

int CConvertDvdForm2::ShowMessage(LPCSTR text, UINT type)
{
    return AfxMessageBox(text, type);
}

void CConvertDvdForm2::SetBusy(bool busy)
{
    IExtractPageHost* host = ExtractGetPageHost();
    // A repeated call with true keeps the claim already held, so one reset always ends it. Without
    // a host no claim is kept.
    if (!busy || host == nullptr)
        m_busy.reset();
    else if (!m_busy)
        m_busy.emplace(&host->ConvertBusyClaims());
}

void CConvertDvdForm2::OpenLog(LPCSTR path)
{
    OpenDvdRunLog(path);
}

void CConvertDvdForm2::StartStatisticsTimer()
{
    // Starting again under the same id restarts this timer instead of adding a second one.
    SetTimer(kDvdStatisticsTimer, kDvdStatisticsPeriodMs, nullptr);
}

void CConvertDvdForm2::StopStatisticsTimer()
{
    KillTimer(kDvdStatisticsTimer);
}

void CConvertDvdForm2::StopPreview()
{
    m_player.Stop();
}

void CConvertDvdForm2::StoreDestination(LPCSTR path)
{
    m_settings.destination = path;
    WriteSetting(kExtractDestinationKey, path);
}

bool CConvertDvdForm2::PostRunEvent(WPARAM code)
{
    // The event is posted, not sent: the caller goes on at once and OnRunEvent gets the code later
    // from the message queue. False means that no window exists or the post failed, so no event
    // will follow.
    const HWND window = m_hWnd;
    return window != nullptr && ::PostMessageA(window, WM_EXTRACT_RUN_EVENT, code, 0) != FALSE;
}
