/*
 * Scans DVD folders and other sources through the old convert list and checks entries, return
 * codes and messages. ScanDisc fills the list's entries, while the test application records each
 * message box, so a test reads both after the call. Protection is decided by two replaceable hooks
 * in the list, which lets a plain folder act as a protected disc. A return of S_OK does not mean
 * that something was listed: a refused or unreadable disc can give it too, and then only the
 * message and the empty list tell.
 */
#include "ScanTestApp.h"

#include "support/DShowTestGraph.h"
#include "support/DiscImages.h"
#include "support/TempFolder.h"

#include "ConvertDVD/ConvertInfoOld.h"

#include <DSLibSourceKind.h>

#include <string>

using testsupport::BuildMediaPath;
using testsupport::TempFolder;

namespace {

// The message ids as plain numbers, compared with those the application recorded.
constexpr UINT kProtected = 2456;
constexpr UINT kCannotLoad = 2457;

// Times are in units of 100 ns, so 20000000 gives 2.0.
double Seconds(LONGLONG time)
{
    return static_cast<double>(time) / 1e7;
}

std::vector<std::string> Names(const ConvertTitleInfo& title)
{
    std::vector<std::string> names;
    for (const CString& name : title.audioNames)
        names.emplace_back(name);
    return names;
}

class DiscScan : public ScanTest
{
protected:
    // Comparing the ids as one vector checks their number and order as well as their values.
    std::vector<UINT> MessageIds() const
    {
        std::vector<UINT> ids;
        for (const auto& message : app.messages)
            ids.push_back(message.id);
        return ids;
    }

    CConvertInfoListOld list{1};
};

}  // namespace

TEST_F(DiscScan, DvdFoldersGiveTheirTitlesChaptersAndStreams)
{
    // What is expected of one title. The chapters are lengths and not start positions, so they add
    // up to the title: 0.96 + 0.64 = 1.6 s.
    struct Title
    {
        double seconds;
        std::vector<double> chapters;
        std::vector<std::string> names;
        std::vector<DWORD> ids;
    };
    // The silent disc has one audio name, "---", but no id, so the two lists need not be equally
    // long.
    const struct
    {
        const char* folder;
        std::vector<Title> titles;
    } cases[] = {
        {"DVD",
         {{2.0, {1.0, 1.0}, {"English (ac3 1)", "German (ac3 1)"}, {0x80, 0x81}},
          {1.0, {1.0}, {"English (ac3 1)", "German (ac3 1)"}, {0x80, 0x81}}}},
        {"MixedDVD",
         {{2.0, {1.0, 1.0}, {"English (ac3 1)", "French (mpeg1 2)"}, {0x80, 0xC0}},
          // The second chapter starts at the picture group after 0.8 s.
          {1.6, {0.96, 0.64}, {"German (mpeg1 2)"}, {0xC0}}}},
        {"DVD-SILENT", {{1.0, {1.0}, {"---"}, {}}}},
    };
    // One list serves the three discs, and its single entry after each scan shows that the disc
    // before it was dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const CString path = BuildMediaPath(CString("containers\\") + c.folder);
        ASSERT_EQ(S_OK, list.ScanDisc(path));
        EXPECT_TRUE(app.messages.empty());
        ASSERT_EQ(1, list.m_entries.GetCount());
        const CConvertInfoOld& entry = *list.GetFirstEntry();
        EXPECT_EQ(path, entry.m_strPath);
        EXPECT_EQ(1, entry.m_bScanned);
        EXPECT_EQ(0, entry.m_bHasCddb);
        EXPECT_EQ(1900, entry.m_nYear);
        EXPECT_EQ(DSLibSourceKindDvdVideo, entry.m_sourceKind);
        ASSERT_EQ(c.titles.size(), entry.m_titles.size());
        for (size_t t = 0; t < c.titles.size(); ++t) {
            SCOPED_TRACE(t);
            const ConvertTitleInfo& title = entry.m_titles[t];
            const Title& expected = c.titles[t];
            EXPECT_EQ(0, title.start);
            EXPECT_EQ(title.duration, title.end);
            EXPECT_NEAR(expected.seconds, Seconds(title.duration), 0.1);
            ASSERT_EQ(expected.chapters.size(), title.chapters.size());
            // Each chapter counts from 0 to its own length. The sum must meet the title's duration
            // exactly, although the single lengths are allowed to be 0.1 s off.
            LONGLONG total = 0;
            for (size_t ch = 0; ch < title.chapters.size(); ++ch) {
                EXPECT_EQ(0, title.chapters[ch].start);
                EXPECT_NEAR(expected.chapters[ch], Seconds(title.chapters[ch].end), 0.1);
                EXPECT_EQ(CString(), title.chapters[ch].name);
                total += title.chapters[ch].end;
            }
            EXPECT_EQ(title.duration, total) << "the chapters span the title";
            EXPECT_EQ(expected.names, Names(title));
            EXPECT_EQ(expected.ids, title.audioIds);
            EXPECT_EQ(CString(), title.text);
        }
    }
}

TEST_F(DiscScan, AProtectedDvdIsReadOnlyWithTheTitleReader)
{
    const CString path = BuildMediaPath("containers\\DVD");
    // The folder is the same both times and only the hooks differ. They refer to variables of the
    // current turn, so both are set anew before the scan.
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "reader present" : "no reader");
        app.messages.clear();
        std::vector<CString> asked;
        list.m_protection.isProtected = [&](LPCSTR probed) {
            asked.emplace_back(probed);
            return 1;
        };
        list.m_protection.titleReaderPresent = [&] { return reader; };
        EXPECT_EQ(S_OK, list.ScanDisc(path));
        // The disc is probed exactly once, with the path given to the scan.
        EXPECT_EQ(std::vector<CString>{path}, asked);
        if (reader) {
            EXPECT_TRUE(app.messages.empty());
            ASSERT_EQ(1, list.m_entries.GetCount());
            EXPECT_EQ(2u, list.GetFirstEntry()->m_titles.size());
        } else {
            EXPECT_EQ(std::vector<UINT>{kProtected}, MessageIds());
            EXPECT_EQ(CString("DVD is protected and cannot be read!"), app.messages[0].text);
            // MB_OK is 0, so with both masks applied this says that the box has neither an icon
            // nor a further button.
            EXPECT_EQ(static_cast<UINT>(MB_OK), app.messages[0].type & (MB_ICONMASK | MB_TYPEMASK));
            EXPECT_EQ(0, list.m_entries.GetCount());
        }
    }
}

TEST_F(DiscScan, SourcesItCannotReadOrDoesNotTake)
{
    TempFolder empty;
    TempFolder garbage;
    ASSERT_TRUE(CreateDirectoryA(garbage / "VIDEO_TS", nullptr));
    // The file has the name of a DVD's main index, but one repeated byte for content, so finding
    // the name must not be enough to accept the folder.
    ASSERT_TRUE(testsupport::WriteFileBytes(garbage / "VIDEO_TS\\VIDEO_TS.IFO", std::string(4096, '\x5A')));
    TempFolder recorder;
    testsupport::WriteDvdVrFolder(recorder.Path());
    // Five sources fail in the same way for the user, with one message and an empty list, but the
    // return code sets them apart: the media file and the DVD-VR folder give E_FAIL, the other
    // three S_OK.
    const struct
    {
        const char* what;
        CString path;
        HRESULT result;
    } cases[] = {
        {"an empty folder", empty.Path(), S_OK},
        {"a garbage VIDEO_TS", garbage.Path(), S_OK},
        {"a folder that does not exist", empty / "missing", S_OK},
        {"a media file", BuildMediaPath("containers\\program.mpg"), E_FAIL},
        {"a DVD-VR folder", recorder.Path(), E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.messages.clear();
        CStringArray files;
        // An entry from before the scan makes the empty list below meaningful: a scan that fails
        // must still clear what was there.
        files.Add("C:\\earlier.avi");
        list.AddFileEntries(files);
        EXPECT_EQ(c.result, list.ScanDisc(c.path));
        EXPECT_EQ(0, list.m_entries.GetCount());
        // Exactly one message, which also makes the access to the first one valid.
        ASSERT_EQ(std::vector<UINT>{kCannotLoad}, MessageIds());
        EXPECT_EQ(CString("Cannot load disc! Please select a valid drive or folder..."), app.messages[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), app.messages[0].type & MB_ICONMASK);
    }
}
