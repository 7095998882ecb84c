/*
 * Checks how GetFileMediaType turns a path into a source kind and a resolved path, and which files
 * DSLibLoadDvdVideo tries in turn. Folders are told apart by the names they contain, some files by
 * their own name or extension, and the others by the subtype that the file reader finds. Most
 * tests go through Classify, which gathers the three outputs in one value; the argument test calls
 * the function directly because it needs buffers of its own. The DVD loading test passes in a
 * RecordingLoader, which notes the paths and decides which of them load.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibSourceKind.h"

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// The anonymous namespace gives this helper internal linkage, so the function of the same name in
// the detector's tests does not collide with it when both are linked together.
std::wstring Wide(LPCSTR text)
{
    WCHAR buffer[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, std::size(buffer));
    return buffer;
}

struct Classified
{
    HRESULT result;
    GUID kind;
    std::wstring resolved;
};

Classified Classify(const std::wstring& path)
{
    // The result starts as a code that no test expects, and the buffer starts empty, so a call
    // that writes nothing cannot pass for a success.
    Classified out = {E_UNEXPECTED, GUID_NULL, {}};
    WCHAR resolved[MAX_PATH] = {};
    // The capacity counts characters, including the terminator.
    out.result = GetFileMediaType(path.c_str(), resolved, &out.kind, MAX_PATH);
    out.resolved = resolved;
    return out;
}

void Touch(const CString& path)
{
    // The single byte is no valid content for the files created here, so the folder tests pass
    // only if names decide. ASSERT returns from this helper alone; the calling test carries on
    // after a failure.
    ASSERT_TRUE(WriteFileBytes(path, "x"));
}

}  // namespace

TEST(SourceKind, FoldersByTheFilesTheyHold)
{
    TempFolder root;
    const std::wstring base = Wide(root.Path());
    // CreateDirectoryA makes one level at a time, so a parent has to come before its child.
    CreateDirectoryA(root / "cd", nullptr);
    Touch(root / "cd\\Track01.cda");
    CreateDirectoryA(root / "movie", nullptr);
    CreateDirectoryA(root / "movie\\VIDEO_TS", nullptr);
    Touch(root / "movie\\VIDEO_TS\\VIDEO_TS.IFO");
    // Sets 00, 03 and 99 together: the expected answer is 03, so 00 is passed over and the lowest
    // remaining number wins.
    CreateDirectoryA(root / "sets", nullptr);
    Touch(root / "sets\\VTS_00_0.IFO");
    Touch(root / "sets\\VTS_03_0.IFO");
    Touch(root / "sets\\VTS_99_0.IFO");
    // 99 is the highest two-digit set number, so this checks the end of the search range.
    CreateDirectoryA(root / "last", nullptr);
    Touch(root / "last\\VTS_99_0.IFO");
    // Set 00 alone does not make a DVD. The kind stays GUID_NULL and the resolved path ends at the
    // VIDEO_TS subfolder that was looked for.
    CreateDirectoryA(root / "zero", nullptr);
    Touch(root / "zero\\VTS_00_0.IFO");
    // With both kinds of disc file in one folder, the DVD-VR one takes precedence.
    CreateDirectoryA(root / "both", nullptr);
    Touch(root / "both\\VR_MANGR.IFO");
    Touch(root / "both\\VIDEO_TS.IFO");
    // A CD track counts only directly in the given folder, not inside VIDEO_TS.
    CreateDirectoryA(root / "nested", nullptr);
    CreateDirectoryA(root / "nested\\VIDEO_TS", nullptr);
    Touch(root / "nested\\VIDEO_TS\\Track01.cda");

    struct Case
    {
        std::wstring path;
        GUID kind;
        std::wstring resolved;
    } const cases[] = {
        {base + L"\\cd\\", DSLibSourceKindAudioCd, base + L"\\cd\\Track01.cda"},
        {base + L"\\movie", DSLibSourceKindDvdVideo, base + L"\\movie\\VIDEO_TS\\VIDEO_TS.IFO"},
        {base + L"\\sets", DSLibSourceKindDvdVideo, base + L"\\sets\\VTS_03_0.IFO"},
        {base + L"\\last", DSLibSourceKindDvdVideo, base + L"\\last\\VTS_99_0.IFO"},
        {base + L"\\zero", GUID_NULL, base + L"\\zero\\VIDEO_TS\\"},
        {base + L"\\both", DSLibSourceKindDvdVr, base + L"\\both\\VR_MANGR.IFO"},
        {base + L"\\nested", GUID_NULL, base + L"\\nested\\VIDEO_TS\\"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.path.c_str());
        const Classified found = Classify(test.path);
        // An unrecognised folder is a success as well, so callers must compare the kind with
        // GUID_NULL and not rely on the result.
        EXPECT_EQ(S_OK, found.result);
        EXPECT_EQ(test.kind, found.kind);
        EXPECT_EQ(test.resolved, found.resolved);
    }
}

TEST(SourceKind, FilesByNameAndExtension)
{
    // Letter case matters in some rows only: VIDEO_TS.IFO is accepted but video_ts.ifo is not,
    // whereas vts_01_0.ifo passes in lower case and the extensions 3G2 and FlV pass in mixed case.
    // Another name ending in .ifo is an error, not an unknown kind. An empty path gives E_FAIL,
    // unlike a null one, which gives E_POINTER.
    struct Case
    {
        const wchar_t* name;
        HRESULT result;
        GUID kind;
    } const cases[] = {
        {L"C:\\nowhere\\movie.ifo", E_FAIL, GUID_NULL},
        {L"C:\\nowhere\\vts_01_0.ifo", S_OK, DSLibSourceKindDvdVideo},
        {L"C:\\nowhere\\VIDEO_TS.IFO", S_OK, DSLibSourceKindDvdVideo},
        {L"C:\\nowhere\\video_ts.ifo", E_FAIL, GUID_NULL},
        {L"C:\\nowhere\\VR_MANGR.IFO", S_OK, DSLibSourceKindDvdVr},
        {L"C:\\nowhere\\clip.m4a", S_OK, DSLibSourceKindMp4},
        {L"C:\\nowhere\\clip.3G2", S_OK, DSLibSourceKindMp4},
        {L"C:\\nowhere\\clip.flv", S_OK, DSLibSourceKindFlv},
        {L"C:\\nowhere\\clip.FlV", S_OK, DSLibSourceKindFlv},
        {L"C:\\nowhere\\Track05.cda", S_OK, DSLibSourceKindAudioCd},
        {L"", E_FAIL, GUID_NULL},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.name);
        const Classified found = Classify(test.name);
        EXPECT_EQ(test.result, found.result) << "the files need not exist";
        EXPECT_EQ(test.kind, found.kind);
    }
}

TEST(SourceKind, OtherFilesByTheSubtypeOfTheFileReader)
{
    struct Case
    {
        const char* name;
        GUID kind;
    } const cases[] = {
        {"containers\\program.mpg", MEDIASUBTYPE_MPEG2_PROGRAM},
        {"containers\\system.mpg", MEDIASUBTYPE_MPEG1System},
        {"containers\\elementary.m1v", MEDIASUBTYPE_MPEG1Video},
        {"containers\\msvideo1.avi", MEDIASUBTYPE_Avi},
        {"containers\\tone.wav", MEDIASUBTYPE_WAVE},
        {"tone.mp3", MEDIASUBTYPE_MPEG1Audio},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Classified found = Classify(Wide(testsupport::BuildMediaPath(test.name)));
        EXPECT_EQ(S_OK, found.result);
        EXPECT_EQ(test.kind, found.kind);
        // No search takes place for such files, so the path comes back as it was given.
        EXPECT_EQ(Wide(testsupport::BuildMediaPath(test.name)), found.resolved);
    }

    TempFolder folder;
    // Here the file has to exist, because its content is read; the names in the test above are
    // classified without one.
    Classified missing = Classify(Wide(folder / "missing.mpg"));
    EXPECT_TRUE(FAILED(missing.result)) << "the reader's failure";
    EXPECT_EQ(GUID_NULL, missing.kind);
}

TEST(SourceKind, ArgumentsAndTheResolvedPathBuffer)
{
    GUID kind = GUID_NULL;
    EXPECT_EQ(E_POINTER, GetFileMediaType(nullptr, nullptr, &kind, 0));
    EXPECT_EQ(E_POINTER, GetFileMediaType(L"C:\\clip.flv", nullptr, nullptr, 0));

    WCHAR one[2] = {L'?', L'?'};
    // A capacity of 1 has room for the terminator only. The call still succeeds and delivers the
    // kind.
    EXPECT_EQ(S_OK, GetFileMediaType(L"C:\\clip.flv", one, &kind, 1));
    EXPECT_EQ(L'?', one[0]) << "a capacity of 1 leaves the buffer untouched";
    // Seven characters, C:\fold, and the terminator fill the 8. The result is S_OK all the same,
    // so a cut path is not signalled to the caller.
    WCHAR small[8];
    EXPECT_EQ(S_OK, GetFileMediaType(L"C:\\folder\\clip.flv", small, &kind, 8));
    EXPECT_STREQ(L"C:\\fold", small) << "cut to the capacity";
}

namespace {

// Records the paths that a DVD source is asked to load; only the listed ones load.
class RecordingLoader : public IFileSourceFilter
{
public:
    explicit RecordingLoader(std::vector<std::wstring> loadable) : m_loadable(std::move(loadable)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The loader lives on the test's stack, so the counts are constants and Release never deletes
    // it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, const AM_MEDIA_TYPE*) override
    {
        // Noted before the lookup, so refused paths appear in the list too, in the order of the
        // attempts.
        tried.emplace_back(path);
        for (const std::wstring& loadable : m_loadable)
            if (loadable == path)
                return S_OK;
        return VFW_E_NOT_FOUND;
    }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

    std::vector<std::wstring> tried;

private:
    std::vector<std::wstring> m_loadable;
};

}  // namespace

TEST(SourceKind, DvdFallBackLoadsTheFilesThatDvdsHave)
{
    // Only the third candidate loads, so the two before it must fail without ending the search.
    RecordingLoader loader({L"D:\\MOVIE\\VTS_01_0.IFO"});
    EXPECT_EQ(S_OK, DSLibLoadDvdVideo(&loader, L"D:\\MOVIE"));
    const std::vector<std::wstring> expected = {L"D:\\MOVIE", L"D:\\MOVIE\\VIDEO_TS.IFO", L"D:\\MOVIE\\VTS_01_0.IFO"};
    EXPECT_EQ(expected, loader.tried) << "never VTS_01_1.IFO, which DVDs do not have";

    RecordingLoader none({});
    // When nothing loads, the caller gets the loader's own error code.
    EXPECT_EQ(VFW_E_NOT_FOUND, DSLibLoadDvdVideo(&none, L"D:\\"));
    // The root path already ends in a backslash, and no second one may be added.
    const std::vector<std::wstring> slashed = {L"D:\\", L"D:\\VIDEO_TS.IFO", L"D:\\VTS_01_0.IFO"};
    EXPECT_EQ(slashed, none.tried);
}
