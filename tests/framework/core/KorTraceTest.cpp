/*
 * Checks the trace from its settings to its output: which categories pass, how lines are tagged,
 * stamped, indented and cut, when the file is rotated, and which texts reach a debug-output reader
 * or the viewer window. The tests share the global g_KorTraceSettings; those that change it
 * without a TraceCapture save it first and copy it back at the end. The rotation index lives in a
 * shared command block that outlasts a single test, so the tests that set it put it back to 0, the
 * value at which KorTraceLoadSettings chooses a new start.
 */
#include "CoreTestApp.h"
#include "FrameworkTestEnvironment.h"
#include "KorAppData.h"
#include "KorHandle.h"
#include "KorInstanceName.h"
#include "KorRegistry.h"
#include "KorSharedMem.h"
#include "KorTrace.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>
#include <regex>
#include <thread>

using frameworktests::ProductRoot;

namespace {

const char kTag[] = "framework_core_tests: ";

// Sets the last-write time of an existing file to noon on 15 June of the given year. The name
// hides the Windows function inside this namespace, so the call below needs the leading ::.
void SetFileTime(LPCSTR path, WORD year)
{
    // The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 fits any
    // year.
    SYSTEMTIME st = {year, 6, 0, 15, 12, 0, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ::SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
}

}  // namespace

TEST(KorTrace, RotationNamesCycleThroughTheFileCount)
{
    // The count includes the live file, so a count of 10 leaves the indexes 1 to 9: 10 wraps to 1
    // and 11 to 2. 0 also gives 1, and a count of 1 is treated like 2. In the last row the only
    // dot belongs to the folder, so the index goes to the end of the name.
    struct Case
    {
        const char* file;
        DWORD n, count;
        const char* want;
    } cases[] = {
        {"c:\\trace.txt", 3, 10, "c:\\trace.3.txt"},        {"c:\\trace.txt", 0, 10, "c:\\trace.1.txt"},
        {"c:\\trace.txt", 10, 10, "c:\\trace.1.txt"},       {"c:\\trace.txt", 11, 10, "c:\\trace.2.txt"},
        {"c:\\trace.txt", 7, 2, "c:\\trace.1.txt"},         {"c:\\trace.txt", 7, 1, "c:\\trace.1.txt"},
        {"c:\\logs.d\\trace", 2, 5, "c:\\logs.d\\trace.2"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, KorTraceRotationName(c.file, c.n, c.count)) << c.file << " " << c.n << "/" << c.count;
}

TEST(KorTrace, DefaultsTraceEveryCategoryToTheDebuggerBeforeTheSettingsAreRead)
{
    // The checks below are EXPECT, not ASSERT, so that a failure still reaches the line that
    // restores the settings.
    KorTraceSettings saved = g_KorTraceSettings;
    KorTraceInitDefaults();
    EXPECT_EQ(5u, g_KorTraceSettings.mode);
    EXPECT_TRUE(KorTraceEnabled(g_KorTraceSettings, 0x10));
    EXPECT_TRUE(KorTraceEnabled(g_KorTraceSettings, KORTRACE_REGISTRY));
    EXPECT_STREQ("c:\\trace.txt", g_KorTraceSettings.fileName);
    EXPECT_EQ(2048u, g_KorTraceSettings.sizeLimitKB);
    EXPECT_EQ(2u, g_KorTraceSettings.fileCount);
    EXPECT_STREQ(kTag, g_KorTraceSettings.programTag);
    g_KorTraceSettings = saved;
}

TEST(KorTrace, CategoryMustShareABitWithTheMask)
{
    // A local copy is enough, since KorTraceEnabled takes the settings as an argument; the global
    // ones stay as they are.
    KorTraceSettings state = g_KorTraceSettings;
    state.mode = 1;
    state.flag = 0x6;
    state.initialised = 1;
    // 0x6 is binary 0110: 0x2 shares a bit with it, 0x9 (1001) shares none.
    EXPECT_TRUE(KorTraceEnabled(state, 0x2));
    EXPECT_FALSE(KorTraceEnabled(state, 0x9));
    // The mode decides as well: with 4 alone even a matching category is off, while 1 lets it
    // through.
    state.mode = 4;
    EXPECT_FALSE(KorTraceEnabled(state, 0x2));
    state.mode = 1;
    // Until the settings are marked as initialised, nothing passes, whatever mode and flag say.
    state.initialised = 0;
    EXPECT_FALSE(KorTraceEnabled(state, 0x2));
}

TEST(KorTrace, LinesCarryTagIndentAndOneStamp)
{
    TraceCapture trace;
    // The indent adds two spaces to the one that ends the tag, hence three spaces in the pattern.
    KorTraceIndent = 2;
    KorTrace(KORTRACE_ALL, "first %d\nsecond", 1);
    KorTrace(KORTRACE_ALL, "third\n");
    // The indent is a variable of its own, outside the settings, and would carry over into later
    // tests.
    KorTraceIndent = 0;
    // A line inside a text gets the tag and the indent again but no second stamp. "second" has no
    // line break, so the tag of the next call follows it directly. Each \n arrives in the file as
    // \r\n.
    std::regex expected("framework_core_tests:   \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} first 1\r\n"
                        "framework_core_tests:   second"
                        "framework_core_tests:   \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} third\r\n");
    EXPECT_TRUE(std::regex_match(trace.Text(), expected)) << trace.Text();
}

TEST(KorTrace, StampFollowsTheTimeAndDateFlags)
{
    TraceCapture trace;
    // The test above covers both stamps together; here come time only, date only and neither.
    g_KorTraceSettings.dateStamp = 0;
    KorTrace(KORTRACE_ALL, "a\n");
    g_KorTraceSettings.dateStamp = 1;
    g_KorTraceSettings.timeStamp = 0;
    KorTrace(KORTRACE_ALL, "b\n");
    g_KorTraceSettings.dateStamp = 0;
    KorTrace(KORTRACE_ALL, "c\n");
    std::regex expected("framework_core_tests: \\d\\d:\\d\\d:\\d\\d\\.\\d{3} a\r\n"
                        "framework_core_tests: \\d{4}-\\d\\d-\\d\\d b\r\n"
                        "framework_core_tests: c\r\n");
    EXPECT_TRUE(std::regex_match(trace.Text(), expected)) << trace.Text();
}

TEST(KorTrace, LongTextsAreCutToTheFormatBuffer)
{
    TraceCapture trace;
    std::string big(10000, 'x');
    KorTrace(KORTRACE_ALL, "%s", big.c_str());
    std::string text = trace.Text();
    // The size is that of the whole captured text, so the tag in front counts towards the 4094 and
    // fewer x's than that remain. No line break is added after the cut.
    EXPECT_EQ(4094u, text.size());
}

TEST(KorTrace, FileOverTheLimitIsRotatedBeforeTheFirstWrite)
{
    TraceCapture trace;
    // The limit is 1 KB, so the 1025 bytes written below are over it by one. Three files leave the
    // indexes 1 and 2 for rotated ones.
    g_KorTraceSettings.sizeLimitKB = 1;
    g_KorTraceSettings.fileCount = 3;
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    ASSERT_NE(nullptr, block);
    // The settings only point to the counter; the value itself stays in the shared block.
    g_KorTraceSettings.rotationCounter = &block->rotationCounter;
    block->rotationCounter = 1;

    std::string old(1025, 'o');
    ASSERT_TRUE(testsupport::WriteFileBytes(trace.Path(), old));
    KorTrace(KORTRACE_ALL, "new\n");
    // The size is checked before the write, so the old content moves away whole and the new line
    // starts a fresh file.
    EXPECT_EQ(old, testsupport::ReadFileBytes(trace.Folder() / "trace.1.txt"));
    EXPECT_NE(std::string::npos, trace.Text().find("new\r\n"));
    EXPECT_EQ(std::string::npos, trace.Text().find("ooo"));
    // The counter holds the index for the next rotation, not the one just used.
    EXPECT_EQ(2, block->rotationCounter);

    // The next rotation takes index 2, the one after that index 1 again.
    ASSERT_TRUE(testsupport::WriteFileBytes(trace.Path(), std::string(1025, 'p')));
    KorTrace(KORTRACE_ALL, "x\n");
    EXPECT_EQ(std::string(1025, 'p'), testsupport::ReadFileBytes(trace.Folder() / "trace.2.txt"));
    ASSERT_TRUE(testsupport::WriteFileBytes(trace.Path(), std::string(1025, 'q')));
    KorTrace(KORTRACE_ALL, "y\n");
    // This replaces the file of o's from the first rotation, as the index after 2 wraps to 1.
    EXPECT_EQ(std::string(1025, 'q'), testsupport::ReadFileBytes(trace.Folder() / "trace.1.txt"));
    // A counter other than 0 would keep a later KorTraceLoadSettings from choosing its own start.
    block->rotationCounter = 0;
}

TEST(KorTrace, WithTwoFilesTheRotationAlwaysReplacesIndexOne)
{
    TraceCapture trace;
    g_KorTraceSettings.sizeLimitKB = 1;
    g_KorTraceSettings.fileCount = 2;
    // From the second round on trace.1.txt already exists, so the rotation must replace it rather
    // than fail on it.
    for (char c : std::string("abc")) {
        ASSERT_TRUE(testsupport::WriteFileBytes(trace.Path(), std::string(1025, c)));
        KorTrace(KORTRACE_ALL, "t\n");
        EXPECT_EQ(std::string(1025, c), testsupport::ReadFileBytes(trace.Folder() / "trace.1.txt"));
    }
    EXPECT_FALSE(testsupport::FileExistsAt(trace.Folder() / "trace.2.txt"));
}

TEST(KorTrace, MissingSettingsAreWrittenBackAndSwitchTheTraceOff)
{
    KorTraceSettings saved = g_KorTraceSettings;
    CString key = ProductRoot() + "Trace";
    // Without the key every value is missing, so the load has to fall back on its own defaults.
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
    KorTraceLoadSettings();

    // These are not the values of KorTraceInitDefaults, which has 2048 KB and 2 files; the load
    // stores 1024 and 10.
    struct Case
    {
        const char* name;
        DWORD want;
    } cases[] = {{"TraceFlag", 0},
                 {"TraceMode", 5},
                 {"TraceFileSize", 1024},
                 {"TraceFileCount", 10},
                 {"TraceFileOfflineFilter", 0}};
    for (const Case& c : cases) {
        // The start value is none of the wanted ones, so a read that leaves it untouched is
        // noticed.
        DWORD value = 0xFFFF;
        EXPECT_EQ(S_OK, KorTraceReadSetting(c.name, &value)) << c.name;
        EXPECT_EQ(c.want, value) << c.name;
    }
    CString fileName;
    EXPECT_EQ(S_OK, KorTraceReadFileName(fileName));
    EXPECT_STREQ(KorGetTraceFolder() + "trace.txt", fileName);
    EXPECT_STREQ(fileName, g_KorTraceSettings.fileName);
    // The stored mode of 5 would let categories through; the flag of 0 shares a bit with none of
    // them.
    EXPECT_FALSE(KorTraceEnabled(g_KorTraceSettings, KORTRACE_ALL));
    EXPECT_EQ(5u, KorTraceGetStoredMode());
    EXPECT_EQ(0u, KorTraceGetStoredFlag());

    g_KorTraceSettings = saved;
    // The load has written the key anew, so it is removed again for the tests that follow.
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
}

TEST(KorTrace, StoredSettingsAreTakenAndTheRotationGoesOnAfterTheNewestFile)
{
    KorTraceSettings saved = g_KorTraceSettings;
    testsupport::TempFolder folder;
    CString file = folder / "app.log";
    CString key = ProductRoot() + "Trace";
    KorRegSetDword(HKEY_CURRENT_USER, key, "TraceFlag", 0x21);
    KorRegSetDword(HKEY_CURRENT_USER, key, "TraceMode", 3);
    KorRegSetString(HKEY_CURRENT_USER, key, "TraceFileName", file);
    KorRegSetDword(HKEY_CURRENT_USER, key, "TraceFileSize", 64);
    KorRegSetDword(HKEY_CURRENT_USER, key, "TraceFileCount", 1);

    // With the count below 2 only index 1 exists; make the older set of a
    // count of 5 and check which one wins.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "app.1.log", "1"));
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    ASSERT_NE(nullptr, block);
    // Only a counter of 0 makes the load look for the newest rotated file.
    block->rotationCounter = 0;
    KorTraceLoadSettings();
    EXPECT_EQ(0x21u, g_KorTraceSettings.flag);
    EXPECT_EQ(3u, g_KorTraceSettings.mode);
    EXPECT_STREQ(file, g_KorTraceSettings.fileName);
    EXPECT_EQ(64u, g_KorTraceSettings.sizeLimitKB);
    // The count of 1 is raised to 2 in memory only; the registry keeps the stored 1, as the read
    // below shows.
    EXPECT_EQ(2u, g_KorTraceSettings.fileCount);
    EXPECT_EQ(&block->rotationCounter, g_KorTraceSettings.rotationCounter);
    // app.1.log is the newest rotated file, so the counter goes on with the index after it.
    EXPECT_EQ(2, block->rotationCounter);
    DWORD count = 0;
    KorTraceReadSetting("TraceFileCount", &count);
    EXPECT_EQ(1u, count);

    KorRegSetDword(HKEY_CURRENT_USER, key, "TraceFileCount", 5);
    for (int i = 1; i <= 3; ++i) {
        CString name;
        name.Format("app.%d.log", i);
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / name, "x"));
    }
    // The newest file is neither the first nor the last index, so only a comparison of times finds
    // it: app.2.log leads to 3, whereas the highest index would lead to 4.
    SetFileTime(folder / "app.1.log", 2001);
    SetFileTime(folder / "app.2.log", 2010);
    SetFileTime(folder / "app.3.log", 2005);
    block->rotationCounter = 0;
    KorTraceLoadSettings();
    EXPECT_EQ(3, block->rotationCounter);

    // Files older than 1990 do not count.
    for (int i = 1; i <= 3; ++i) {
        CString name;
        name.Format("app.%d.log", i);
        SetFileTime(folder / name, 1985);
    }
    block->rotationCounter = 0;
    KorTraceLoadSettings();
    // With no file that counts, the rotation starts at 1.
    EXPECT_EQ(1, block->rotationCounter);

    // A running counter is left alone.
    block->rotationCounter = 7;
    KorTraceLoadSettings();
    EXPECT_EQ(7, block->rotationCounter);

    block->rotationCounter = 0;
    g_KorTraceSettings = saved;
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
}

TEST(KorTrace, ALineThatWaitedInVainForTheLockLeavesTheFileAlone)
{
    TraceCapture trace;
    KorTrace(KORTRACE_ALL, "before\n");
    KorHandle held(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    KorHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // Another thread must hold the mutex: a thread that owns a mutex gets it again at once, so a
    // KorTrace call on the same thread would not be kept out. The release is done there too,
    // because only the owner can release a mutex.
    std::thread holder([&] {
        KorHandle mutex(CreateMutexA(nullptr, FALSE, KorBuildInstanceObjectName(" MUTEX_KORTRACE")));
        WaitForSingleObject(mutex.Get(), INFINITE);
        SetEvent(held.Get());
        WaitForSingleObject(release.Get(), INFINITE);
        ReleaseMutex(mutex.Get());
    });
    // Makes sure the mutex is really owned before the line is traced.
    WaitForSingleObject(held.Get(), INFINITE);
    KorTrace(KORTRACE_ALL, "while held\n");
    // This has to come before the join, as the holder waits for the event without a time limit.
    SetEvent(release.Get());
    holder.join();
    KorTrace(KORTRACE_ALL, "after\n");
    const std::string text = trace.Text();
    EXPECT_NE(std::string::npos, text.find("before"));
    EXPECT_EQ(std::string::npos, text.find("while held"));
    EXPECT_NE(std::string::npos, text.find("after"));
}

TEST(KorTrace, TraceHResultWritesFailuresOnlyAndKeepsPercentSigns)
{
    TraceCapture trace;
    EXPECT_EQ(S_OK, TraceHResult("quiet.cpp", 1, S_OK));
    // S_FALSE is a success code too; it is handed back unchanged and nothing is traced.
    EXPECT_EQ(S_FALSE, TraceHResult("quiet.cpp", 2, S_FALSE));
    EXPECT_EQ("", trace.Text());

    HRESULT hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // The file name holds format characters that must come out as they are, not be taken as
    // placeholders.
    EXPECT_EQ(hr, TraceHResult("dir\\%s%d.cpp", 42, hr));
    char system[128];
    // The text is fetched at run time because it depends on the system's language.
    FormatSystemMessage(static_cast<DWORD>(hr), system);
    CString expected;
    expected.Format("dir\\%%s%%d.cpp(42) : error 0x80070002: %s", system);
    EXPECT_NE(std::string::npos, trace.Text().find(static_cast<LPCSTR>(expected))) << trace.Text();
}

TEST(KorTrace, UnknownSystemCodesHaveAPlaceholderText)
{
    char text[128];
    EXPECT_STREQ("<unknown>", FormatSystemMessage(0x2FFFFFFF, text));
}

TEST(KorTrace, DebugTextIsSplitIntoPiecesOfAtMostAThousandCharacters)
{
    EXPECT_EQ(std::vector<std::string>{"########## EMPTY STRING ##########\n"}, KorSplitDebugText(nullptr));
    EXPECT_EQ(std::vector<std::string>{"short\r\ntext\n"}, KorSplitDebugText("short\r\ntext\n"));

    std::string line1(600, 'a'), line2(1500, 'b');
    std::string text = line1 + "\r\n" + line2 + "\nend";
    // The first 1000 characters contain a line break, so the cut is made there and the \r\n
    // becomes a piece "\n". The 1500 b's have none, so they are cut at 1000, again with a "\n"
    // piece. The remaining 504 characters fit and keep their own break.
    std::vector<std::string> expected = {line1, "\n", std::string(1000, 'b'), "\n", std::string(500, 'b') + "\nend"};
    EXPECT_EQ(expected, KorSplitDebugText(text.c_str()));
}

namespace {

// Counts the debug-output exceptions raised on this thread while it lives.
class DebugOutputCounter
{
public:
    // The 1 puts the handler in front of the other vectored handlers. The count is shared by all
    // objects, so only one should live at a time.
    DebugOutputCounter() : m_handler(AddVectoredExceptionHandler(1, &Count)) { s_count = 0; }
    ~DebugOutputCounter() { RemoveVectoredExceptionHandler(m_handler); }
    int Count() const { return s_count; }

private:
    static LONG CALLBACK Count(EXCEPTION_POINTERS* pInfo)
    {
        if (pInfo->ExceptionRecord->ExceptionCode == DBG_PRINTEXCEPTION_C)
            ++s_count;
        // The search goes on so that OutputDebugString's own handling still sees the exception.
        return EXCEPTION_CONTINUE_SEARCH;
    }
    // Static because the system passes no user pointer to the callback.
    static inline int s_count = 0;
    PVOID m_handler;
};

}  // namespace

TEST(KorTrace, DebugOutputIsHandedOnOnlyWhenAViewerReadsIt)
{
    // A debugger gets the exception before any handler in the process, which would upset the
    // counts.
    ASSERT_FALSE(IsDebuggerPresent());
    {
        DebugOutputCounter counter;
        EXPECT_FALSE(KorDebugOutputHasReader());
        KorOutputDebugText("nobody reads this\n");
        EXPECT_EQ(0, counter.Count());
    }
    // The buffer is closed after each round, so each name is tested on its own.
    for (LPCSTR name : {"DBWIN_BUFFER", "Global\\DBWIN_BUFFER"}) {
        // A debug-output viewer opens the buffer.
        KorHandle buffer(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name));
        ASSERT_TRUE(buffer) << name;
        DebugOutputCounter counter;
        EXPECT_TRUE(KorDebugOutputHasReader()) << name;
        KorOutputDebugText("a viewer reads this\n");
        EXPECT_EQ(1, counter.Count()) << name;
    }
}

TEST(KorTrace, ThreadNameIsStoredOncePerThread)
{
    static const char first[] = "First";
    static const char second[] = "Second";
    // This holds only if nothing has named the test's main thread before.
    EXPECT_TRUE(KorSetThreadName(first));
    EXPECT_FALSE(KorSetThreadName(second));
    EXPECT_STREQ(first, KorGetThreadName());
    LPCSTR other = nullptr;
    std::thread([&] {
        KorSetThreadName(second);
        other = KorGetThreadName();
    }).join();
    EXPECT_STREQ(second, other);
}

namespace {

struct ViewerCopy
{
    // Starts at 1 so that a 0 can only have come from a message without a sender window.
    WPARAM wParam = 1;
    ULONG_PTR tag = 0;
    std::string text;
};
ViewerCopy g_viewerCopy;

LRESULT CALLBACK ViewerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        g_viewerCopy.wParam = wParam;
        g_viewerCopy.tag = data->dwData;
        // The data is valid only during the message, so it is copied. The length comes from
        // cbData, not from a terminating zero.
        g_viewerCopy.text.assign(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

TEST(KorTrace, TextsReachTheTraceViewerWindow)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BravikTraceViewerTest";
    RegisterClassA(&wc);
    HWND viewer = CreateWindowA(wc.lpszClassName, "Trace-TraceWindow", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_NE(nullptr, viewer);

    CFileTrace sink;
    CDumpContext dump(&sink);
    // The viewer belongs to this thread, so sending calls ViewerProc directly and the copy is
    // filled without a message loop.
    dump << "to the viewer\n";
    EXPECT_EQ(0u, g_viewerCopy.wParam);
    EXPECT_EQ(0x016F9D3Fu, g_viewerCopy.tag);
    EXPECT_EQ("to the viewer\n", g_viewerCopy.text);

    // The sender is the application's main window once there is one.
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    theApp.m_pMainWnd = &mainWnd;
    dump << "with a main window\n";
    // mainWnd is local, so the application must not keep its address beyond this test.
    theApp.m_pMainWnd = nullptr;
    EXPECT_EQ(reinterpret_cast<WPARAM>(mainWnd.m_hWnd), g_viewerCopy.wParam);
    DestroyWindow(viewer);
}
