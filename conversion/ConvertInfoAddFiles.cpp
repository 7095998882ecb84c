/*
 * Analyses a list of media files and appends an entry for each one recognised as media. One
 * detector serves the whole run: it is asked to analyse a path, and the entry is then built from
 * what it holds about that file. Two scope objects carry the surroundings, one for the disabled
 * main window and COM, the other for the progress window. Their destructors do the closing work,
 * so the order of the locals in AddFiles matters.
 */
#include "ConvertInfo.h"

#include <afxwin.h>

#include <DSLibGraphHelpers.h>
#include <DSLibPlayerMediaDetector.h>
#include <DShowComPtr.h>
#include <KorAnalysingFiles.h>
#include <KorMessagePump.h>
#include <KorProgramIcons.h>
#include <KorTrace.h>

#include <memory>

namespace {

const char kSource[] = "ConvertInfoList";

// The main window stays disabled and COM initialised while files are analysed.
class AnalysisScope
{
public:
    AnalysisScope() : m_mainWnd(AfxGetMainWnd()), m_com(CoInitialize(nullptr))
    {
        if (m_mainWnd != nullptr)
            m_mainWnd->EnableWindow(FALSE);
    }
    ~AnalysisScope()
    {
        // Only a successful CoInitialize may be balanced; S_FALSE, for a thread that was already
        // initialised, is a success too.
        if (SUCCEEDED(m_com))
            CoUninitialize();
        if (m_mainWnd != nullptr)
            m_mainWnd->EnableWindow(TRUE);
    }
    AnalysisScope(const AnalysisScope&) = delete;
    AnalysisScope& operator=(const AnalysisScope&) = delete;

    CWnd* MainWnd() const { return m_mainWnd; }

private:
    CWnd* m_mainWnd;
    HRESULT m_com;
};

// Shows the progress until the end, then stays with its problem list until the user closes it.
class AnalysisProgress
{
public:
    AnalysisProgress(CWnd* owner, int total)
    {
        m_dialog.m_pOwner = owner;
        m_dialog.m_nTotal = total;
    }
    ~AnalysisProgress()
    {
        // When Finish returns false, messages are pumped here until the window is closed or gone,
        // so this destructor can block for as long as the user leaves it open.
        if (!m_dialog.Finish()) {
            while (!m_dialog.m_bClosed && m_dialog.GetSafeHwnd() != nullptr) {
                if (KorPumpMessages(nullptr, static_cast<DWORD>(-1))) {
                    // The program is closing: the message goes back for the main loop.
                    PostQuitMessage(0);
                    break;
                }
                // Pumping may just have closed the window. Waiting without this second test could
                // then block until some unrelated message arrives.
                if (!m_dialog.m_bClosed)
                    WaitMessage();
            }
        }
        if (m_dialog.GetSafeHwnd() != nullptr)
            m_dialog.DestroyWindow();
    }
    AnalysisProgress(const AnalysisProgress&) = delete;
    AnalysisProgress& operator=(const AnalysisProgress&) = delete;

    bool Stopped() const { return m_dialog.m_bClosed; }
    void Show(LPCSTR path)
    {
        m_dialog.StepFile(path);
        if (m_dialog.GetSafeHwnd() != nullptr) {
            m_dialog.SetIcon(CKorProgramIcons::GetFileIcon(false), TRUE);
            m_dialog.SetIcon(CKorProgramIcons::GetFileIcon(true), FALSE);
        }
    }
    void AddProblem(LPCSTR path)
    {
        // Without a window there is no list control to insert into, so the path is dropped.
        if (m_dialog.GetSafeHwnd() == nullptr)
            return;
        m_dialog.m_ProblemList.InsertItem(m_dialog.m_ProblemList.GetItemCount(), path);
        m_dialog.m_bProblems = true;
    }

private:
    CKorAnalysingFiles m_dialog;
};

// One title over the whole file, with its first video and sound stream.
std::unique_ptr<CConvertInfo> FileEntry(LPCSTR path, REFGUID kind, IDSLibSourceMediaInfo& info)
{
    auto entry = std::make_unique<CConvertInfo>(path, ConvertKindFile);
    ConvertTitle title;
    DSLibAudioStreamInfo audio = {};
    audio.size = sizeof(audio);
    const bool hasAudio = SUCCEEDED(info.GetAudioStreamInfo(0, &audio));
    title.video.size = sizeof(title.video);
    // A failed call may have written part of the structure, so it is zeroed again and its size
    // restored.
    if (FAILED(info.GetVideoStreamInfo(0, &title.video))) {
        title.video = {};
        title.video.size = sizeof(title.video);
    }
    // The video's length comes first, then the sound's, converted from seconds to 100-ns units:
    // 2.5 s becomes 25000000. With neither, the length is 0 and not ConvertUnknownDuration.
    if (title.video.duration > 0)
        title.duration = title.video.duration;
    else if (hasAudio && audio.durationSeconds > 0)
        title.duration = static_cast<LONGLONG>(audio.durationSeconds * 10000000.0);
    else
        title.duration = 0;
    title.start = 0;
    title.end = title.duration;
    title.checked = true;
    // No names are stored with the id. The row builder sees the empty name list and picks its
    // default audio choices by whether audioIds is empty.
    if (hasAudio)
        title.audioIds.push_back(0);
    entry->titles.push_back(std::move(title));
    entry->sourceKind = kind;
    return entry;
}

}  // namespace

void CConvertInfoList::AddFiles(const CStringArray& paths)
{
    // Declared first so that it is destroyed last: the analyzer's interface is released before
    // CoUninitialize, and the main window is enabled only after the progress window is gone.
    AnalysisScope scope;
    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    if (FAILED(hr)) {
        TraceHResult(kSource, 52, hr);
        return;
    }
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    hr = detector.QueryInterface(IID_IPlayerMediaAnalyzer, analyzer.PutVoid());
    if (FAILED(hr)) {
        TraceHResult(kSource, 55, hr);
        return;
    }

    // Its destructor runs on every way out of the loop, including the break below, and may wait
    // for the user there.
    AnalysisProgress progress(scope.MainWnd(), static_cast<int>(paths.GetSize()));
    for (INT_PTR i = 0; i < paths.GetSize() && !progress.Stopped(); ++i) {
        const CString& path = paths[i];
        progress.Show(path);
        WCHAR widePath[MAX_PATH * 2] = {};
        hr = DSLibAnsiToWide(widePath, MAX_PATH * 2, path);
        if (SUCCEEDED(hr))
            hr = analyzer->Analyse(widePath, 0);
        if (FAILED(hr)) {
            progress.AddProblem(path);
            continue;
        }
        // IsMediaFile can succeed with a code other than S_OK. Such a file is passed over without
        // an entry in the problem list.
        if (analyzer->IsMediaFile() != S_OK)
            continue;
        DSLibSourceKind kind = GUID_NULL;
        hr = analyzer->GetSourceKind(&kind);
        if (FAILED(hr)) {
            TraceHResult(kSource, 85, hr);
            // This ends the whole run, but entries added for earlier files stay in the list.
            break;
        }
        // The list owns the entry from here on, and RemoveAll deletes it.
        entries.AddTail(FileEntry(path, kind, detector).release());
    }
}
