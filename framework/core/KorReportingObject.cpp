/*
 * Collects time-stamped report lines and passes them, with progress and step events, to the object
 * itself and to its observers. Each report is kept in the list of every object it reaches, while
 * progress and steps are only passed on. The mutex guards the observer and report lists but is not
 * held during the On... calls, which work from a copy of the observer list. SaveReportLog writes
 * the kept entries to a text file, asking for a path when it gets none.
 */
#include "KorReportingObject.h"

#include "KorCurrentDialogScope.h"
#include "KorAppHelpers.h"
#include "KorTimeText.h"

#include <algorithm>
#include <commdlg.h>
#include <optional>
#include <stdio.h>

namespace KOR {

// The handlers from here on do nothing by default, so a derived class overrides just the events it
// cares about.
void ReportingObject::OnReport(const ReportEntry&)
{
}

void ReportingObject::OnProgress(double, double)
{
}

void ReportingObject::OnStepStarted(int)
{
}

void ReportingObject::OnStepEnded()
{
}

void ReportingObject::OnCompleted()
{
}

void ReportingObject::OnCancelled(int)
{
}

void ReportingObject::OnFailed(int, int)
{
}

// A second registration is refused, since it would deliver each event twice. Only the pointer is
// kept, so the observer must stay alive while events can reach it.
HRESULT ReportingObject::AddObserver(ReportingObject* pObserver)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end())
        return E_INVALIDARG;
    m_observers.push_back(pObserver);
    return S_OK;
}

// The copy lets handlers call back into this object: std::mutex is not recursive, and a call made
// under the lock would deadlock.
std::vector<ReportingObject*> ReportingObject::Observers() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_observers;
}

void ReportingObject::KeepEntry(const ReportEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_reports.push_back(entry);
}

std::vector<ReportEntry> ReportingObject::GetReports() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reports;
}

// The time is taken once, so all lists hold the same entry. It is kept before OnReport runs, so a
// handler that calls GetReports already finds it. Observers of an observer are not told.
void ReportingObject::AddReport(LPCSTR text, int kind)
{
    ReportEntry entry = {kind, {}, CString(text)};
    GetSystemTimeAsFileTime(&entry.time);
    KeepEntry(entry);
    OnReport(entry);
    for (ReportingObject* pObserver : Observers()) {
        pObserver->KeepEntry(entry);
        pObserver->OnReport(entry);
    }
}

void ReportingObject::AddReportFromResource(UINT nID, int kind)
{
    AddReport(LoadModuleString(nID), kind);
}

void ReportingObject::BroadcastProgress(double current, double second)
{
    OnProgress(current, second);
    for (ReportingObject* pObserver : Observers())
        pObserver->OnProgress(current, second);
}

void ReportingObject::BroadcastStepStarted(int value)
{
    OnStepStarted(value);
    for (ReportingObject* pObserver : Observers())
        pObserver->OnStepStarted(value);
}

void ReportingObject::BroadcastStepEnded()
{
    OnStepEnded();
    for (ReportingObject* pObserver : Observers())
        pObserver->OnStepEnded();
}

namespace {

// While the save dialog is open it is the application's current dialog, so
// that restoring the main window restores it too: its window is known once
// it is made, and named by the scope that the dialog's data carries.
UINT_PTR CALLBACK SaveDialogHook(HWND hDlg, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        auto* current = reinterpret_cast<std::optional<CKorCurrentDialogScope>*>(ofn->lCustData);
        // An Explorer-style hook receives a child dialog; the save dialog itself is its parent.
        current->emplace(CWnd::FromHandle(::GetParent(hDlg)));
    }
    return 0;
}

// Asks for a log file; empty when the user cancels.
CString AskForLogPath()
{
    CString filter = LoadModuleString(30332);
    // The dialog expects null-separated pairs with an empty string at the end: "Log|*.log||"
    // becomes two strings followed by two nulls.
    filter.Replace('|', '\0');
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    CWnd* pMainWnd = AfxGetMainWnd();
    ofn.hwndOwner = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = "log";
    ofn.Flags = OFN_READONLY | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER |
                OFN_ENABLEHOOK;
    ofn.lpfnHook = SaveDialogHook;
    // Empty until the hook fills it, and destroyed on return, so the scope ends once the dialog
    // has closed.
    std::optional<CKorCurrentDialogScope> current;
    ofn.lCustData = reinterpret_cast<LPARAM>(&current);
    const BOOL chosen = GetSaveFileNameA(&ofn);
    return chosen ? CString(path) : CString();
}

}  // namespace

void ReportingObject::SaveReportLog(LPCSTR path)
{
    CString file(path != nullptr ? path : "");
    if (file.IsEmpty()) {
        file = AskForLogPath();
        if (file.IsEmpty())
            return;
    }
    file = file.Left(MAX_PATH - 1);
    // An existing file is replaced, and text mode writes each line end as CR LF.
    FILE* out = fopen(file, "wt");
    if (out == nullptr)
        return;
    // The loop runs over a copy, so other threads can add reports while the file is written.
    for (const ReportEntry& entry : GetReports()) {
        char when[KOR_FILETIME_TEXT_SIZE];
        // The cast comes before the shift, which would otherwise lose the high half: high 1 and
        // low 5 give 4294967301.
        LONGLONG time = static_cast<LONGLONG>(entry.time.dwHighDateTime) << 32 | entry.time.dwLowDateTime;
        KorFormatFileTime(when, time,
                          KOR_TIMETEXT_DATE | KOR_TIMETEXT_FULL_YEAR | KOR_TIMETEXT_TIME | KOR_TIMETEXT_SECONDS);
        fprintf(out, "%s %s\n", when, static_cast<LPCSTR>(entry.text));
    }
    fclose(out);
}

}  // namespace KOR
