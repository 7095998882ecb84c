/*
 * Loads real media files through the list's own AddFiles and checks the entries that result.
 * AddFiles shows a window and returns only when that closes, so a timer set up beforehand has to
 * read the problem list and press OK from inside the call. Some clips are made on the spot, and
 * for kinds without a fixed value the expected one comes from the media detector.
 */
#include "ConvertListTestApp.h"

#include "support/DShowTestGraph.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include <ConvertInfo.h>
#include <DSLibPlayerMediaDetector.h>
#include <DSLibSourceKind.h>
#include <KorAnalysingFiles.h>

#include <commctrl.h>

#include <string>
#include <vector>

using testsupport::BuildMediaPath;

namespace {

// Closes the analysing window once it lists problems, keeping the rows it showed.
class ProblemListReader
{
public:
    // Must be created before AddFiles is called. The timer has no window, so its callback runs on
    // this thread whenever the analysing window's message loop dispatches messages.
    ProblemListReader()
    {
        // The callbacks receive no pointer to the object, so the state is static and only one
        // reader can be in use at a time.
        s_rows.clear();
        s_read = false;
        m_timer = SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~ProblemListReader() { KillTimer(nullptr, m_timer); }
    ProblemListReader(const ProblemListReader&) = delete;
    ProblemListReader& operator=(const ProblemListReader&) = delete;

    const std::vector<CString>& Rows() const { return s_rows; }
    bool Read() const { return s_read; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // Once the rows are read, later ticks do nothing, so no row is stored twice while the
        // window is closing.
        if (!s_read)
            EnumThreadWindows(GetCurrentThreadId(), ReadWindow, 0);
    }
    static BOOL CALLBACK ReadWindow(HWND window, LPARAM)
    {
        HWND list = GetDlgItem(window, IDC_KOR_ANALYSING_PROBLEMS);
        // Other windows of the thread lack this list, and the analysing window keeps it hidden
        // until there are problems. In both cases the search goes on.
        if (list == nullptr || !IsWindowVisible(list))
            return TRUE;
        const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char text[MAX_PATH] = "";
            LVITEMA item = {};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            s_rows.emplace_back(text);
        }
        s_read = true;
        // Posting lets this callback return before the window handles OK; the FALSE below then
        // ends the enumeration.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        return FALSE;
    }

    static std::vector<CString> s_rows;
    static bool s_read;
    UINT_PTR m_timer;
};

std::vector<CString> ProblemListReader::s_rows;
bool ProblemListReader::s_read = false;

struct ComScope
{
    ComScope() : result(CoInitialize(nullptr)) {}
    ~ComScope()
    {
        // Each successful CoInitialize needs its counterpart, including S_FALSE for a thread that
        // was already initialised.
        if (SUCCEEDED(result))
            CoUninitialize();
    }
    HRESULT result;
};

// The kind that the media detector reports for a file that is none of the
// library's own kinds: the parser that read it.
GUID DetectedKind(const CString& path)
{
    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    WCHAR wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
    GUID kind = GUID_NULL;
    EXPECT_EQ(S_OK, detector.Analyse(wide, 0)) << path;
    EXPECT_EQ(S_OK, detector.GetSourceKind(&kind)) << path;
    EXPECT_NE(GUID_NULL, kind) << path;
    return kind;
}

double Seconds(LONGLONG time)
{
    // Times are in units of 100 ns, so 20000000 gives 2.0 s.
    return static_cast<double>(time) / 1e7;
}

using AddFiles = ConvertListTest;

}  // namespace

TEST_F(AddFiles, EachMediaFileBecomesAnEntryOfOneTitle)
{
    // Declared first so that COM is ready when the table below runs the detector for its expected
    // kinds.
    const ComScope com;
    testsupport::TempFolder folder;
    const CString silent = testsupport::MakeClip(folder.Path(), "silent.avi", 1.0, "-c:v rawvideo -pix_fmt bgr24 -an");
    const CString flash = testsupport::MakeClip(folder.Path(), "clip.flv", 1.5, "-c:v flv1 -c:a libmp3lame -ar 44100");
    const CString broken = folder / "broken.avi";
    // The file exists and starts like an AVI, so it is rejected for its contents and not for a
    // missing path.
    ASSERT_TRUE(testsupport::WriteFileBytes(broken, "RIFF? this is no clip"));

    const struct
    {
        CString path;
        GUID kind;
        double seconds;
        bool hasAudio;
        LONG width;
    } files[] = {
        {BuildMediaPath("containers\\clip.mp4"), DSLibSourceKindMp4, 2.0, true, 160},
        {BuildMediaPath("containers\\tone.wav"), DetectedKind(BuildMediaPath("containers\\tone.wav")), 2.0, true, 0},
        {silent, DetectedKind(silent), 1.0, false, 160},
        {flash, DSLibSourceKindFlv, 1.5, true, 160},
    };
    CStringArray paths;
    for (const auto& file : files)
        paths.Add(file.path);
    // The broken clip and the disc folder are not in the table, because neither may become an
    // entry. Only the clip is expected among the problems.
    paths.Add(broken);
    paths.Add(BuildMediaPath("containers\\DVD"));

    CConvertInfoList list;
    ProblemListReader problems;
    list.AddFiles(paths);

    EXPECT_TRUE(problems.Read());
    EXPECT_EQ(std::vector<CString>{broken}, problems.Rows()) << "a disc is no problem, and no file entry";
    ASSERT_EQ(static_cast<INT_PTR>(std::size(files)), list.entries.GetCount());
    // Entries keep the order of the paths, so the table and the list are walked side by side.
    POSITION pos = list.entries.GetHeadPosition();
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        const CConvertInfo& entry = *list.entries.GetNext(pos);
        EXPECT_EQ(file.path, entry.path);
        EXPECT_EQ(ConvertKindFile, entry.kind);
        EXPECT_TRUE(entry.name.IsEmpty());
        EXPECT_EQ(file.kind, entry.sourceKind);
        ASSERT_EQ(1u, entry.titles.size());
        const ConvertTitle& title = entry.titles[0];
        // The measured length may be off by up to 0.1 s, but the title must span exactly from 0 to
        // that length.
        EXPECT_NEAR(file.seconds, Seconds(title.duration), 0.1);
        EXPECT_EQ(0, title.start);
        EXPECT_EQ(title.duration, title.end);
        EXPECT_TRUE(title.checked);
        EXPECT_EQ(file.hasAudio ? std::vector<long>{0} : std::vector<long>{}, title.audioIds);
        // A file with sound alone has a video width of 0.
        EXPECT_EQ(file.width, title.video.width);
    }
    EXPECT_TRUE(m_app.m_messages.empty());
}

TEST_F(AddFiles, FilesThatAllLoadCloseTheDialogByThemselves)
{
    CStringArray paths;
    paths.Add(BuildMediaPath("containers\\tone.wav"));
    CConvertInfoList list;
    list.entries.AddTail(new CConvertInfo("C:\\kept.avi"));
    ProblemListReader problems;
    list.AddFiles(paths);
    // AddFiles came back although the reader never pressed OK, so the window closed without help.
    EXPECT_FALSE(problems.Read());
    ASSERT_EQ(2, list.entries.GetCount()) << "files are added to what the list holds";
    EXPECT_EQ(BuildMediaPath("containers\\tone.wav"), list.entries.GetTail()->path);
}
