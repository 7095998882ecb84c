/*
 * Exercises CStationList against real playlist files in a temporary folder: merging, loading,
 * saving, backups, favourite masks and the messages served during long operations. A typical test
 * builds a list on Path(), changes it, and compares memory through ListedUrls with the disk
 * through FileUrls or raw bytes. A list's destructor saves added stations, so the inner scopes
 * decide when the file is written, and a second list has to be opened after that scope ends.
 * PostedAction and PumpTurns watch the calling thread's message queue, so they have to live on the
 * thread that runs the operation.
 */
#include "StationList.h"

#include "PlsFile.h"
#include "RadioTestProfile.h"
#include "StationInfo.h"
#include "Utf16Text.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

using Urls = std::vector<std::string>;

// The favourites argument is a bit mask: bit n stands for the favourite at index n, so 0x5 puts
// the station in the first and the third. Bit 31 is apart from these and marks a search result.
StationFields Station(LPCSTR url, DWORD favorites = 0)
{
    StationFields fields = StationFields::ForAddress(url);
    fields.m_dwFavorites = favorites;
    return fields;
}

// Keeps the order of the list, so a comparison with the result checks positions and duplicates as
// well as content.
Urls ListedUrls(CStationList& list)
{
    Urls urls;
    for (int i = 0; i < list.GetCount(); ++i)
        urls.push_back(list.GetAt(i)->m_strFile.GetString());
    return urls;
}

// Parses the file with a CPlsFile of its own, so the result shows what reached the disk and owes
// nothing to the state of a list still in memory.
Urls FileUrls(LPCSTR path)
{
    const CPlsFile file(path);
    Urls urls;
    for (int i = 0; i < file.GetCount(); ++i)
        urls.push_back(file.GetField(i, PLS_FILE).GetString());
    return urls;
}

// A message-only window of the test's thread that runs an action when the
// message posted to it at construction is served, as the list's message
// pump serves it.
class PostedAction
{
public:
    explicit PostedAction(std::function<void()> action)
        : m_action(std::move(action)),
          m_window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
        // The pointer has to be stored before the window procedure is swapped, because Proc reads
        // it for whatever message arrives and uses it without a check.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        // Posted, not sent: the message waits in the queue until something on this thread pumps
        // messages. That is what lets HasRun() tell whether the operation under test did so.
        PostMessageA(m_window, kRun, 0, 0);
    }
    // DestroyWindow sends its closing messages through Proc before it returns. They still find a
    // live object, because members are destroyed after the destructor's body.
    ~PostedAction() { DestroyWindow(m_window); }
    // The window keeps the address of this object, so a copy would share the window and destroy it
    // twice.
    PostedAction(const PostedAction&) = delete;
    PostedAction& operator=(const PostedAction&) = delete;

    bool HasRun() const { return m_ran; }

private:
    // Values from WM_APP up are left to applications, so this one cannot be mistaken for a message
    // of the STATIC class.
    static const UINT kRun = WM_APP + 1;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<PostedAction*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // The window belongs to a system class, so every other message goes to the procedure it
        // had before, called through CallWindowProcA as subclassing requires.
        if (message != kRun)
            return CallWindowProcA(self->m_previous, window, message, wParam, lParam);
        self->m_ran = true;
        self->m_action();
        return 0;
    }

    std::function<void()> m_action;
    HWND m_window;
    WNDPROC m_previous = nullptr;
    bool m_ran = false;
};

// Imports read the application profile.
class StationListTest : public RadioProfileTest
{
protected:
    CString Path() const { return m_folder / "Station.pls"; }
    CString Backup() const { return m_folder / "Station.pls.bak"; }
    TempFolder m_folder;
};

}  // namespace

TEST_F(StationListTest, AddingAKnownUrlMergesFavoritesAndMarksDirty)
{
    CStationList list(Path());
    // The second argument asks for a search for the same address first. The result is the new
    // entry, or null if the station was merged into an existing one.
    StationEntry* first = list.AddStation(Station("http://a", 0x1), TRUE, FALSE);
    ASSERT_NE(nullptr, first);
    // Saving clears the dirty flag, so the flag seen after the next call can only come from the
    // merge.
    ASSERT_EQ(S_OK, list.Save());
    EXPECT_FALSE(list.IsDirty());

    EXPECT_EQ(nullptr, list.AddStation(Station("http://a", 0x4), TRUE, FALSE));
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(1, list.GetCount());
    // The masks are combined, not replaced: 0x1 | 0x4 = 0x5. The pointer from the first call stays
    // valid because the merge changes that entry in place.
    EXPECT_EQ(0x5u, first->m_dwFavorites);
    EXPECT_EQ(first, list.GetLastEntry());

    // Without the check the same address is appended; case matters.
    EXPECT_NE(nullptr, list.AddStation(Station("http://a"), FALSE, FALSE));
    EXPECT_NE(nullptr, list.AddStation(Station("HTTP://A"), TRUE, FALSE));
    EXPECT_EQ(3, list.GetCount());
}

TEST_F(StationListTest, UpdateAttributesReplacesAllButIdentityTypeGenreAndSplitSize)
{
    CStationList list(Path());
    StationEntry* entry = list.AddStation(Station("http://a"), TRUE, FALSE);
    // The title and split size get values of their own here, so that a kept value can be told from
    // one that was never set.
    entry->m_strTitle = "Old";
    entry->m_nSplitSize = 7;

    StationFields update = Station("http://a");
    update.m_strTitle = "New";
    update.m_strType = "aac";
    update.m_strGenre = "Jazz";
    update.m_strBitrate = "64";
    update.m_strTitleFormat = "%2";
    update.m_strBlackList = "ad";
    update.m_nSplitSize = 99;
    update.m_nSplitMode = 1;
    update.m_nOffset = -3;
    update.m_nOverlap = 4;
    update.m_nRating = 5;
    // With the third argument FALSE the merge leaves these attributes alone: the bitrate stays
    // empty and the split mode stays at the 3 that a fresh entry has, although the update carries
    // 1.
    EXPECT_EQ(nullptr, list.AddStation(update, TRUE, FALSE));
    EXPECT_STREQ("", entry->m_strBitrate);
    EXPECT_EQ(3, entry->m_nSplitMode);

    // With the third argument TRUE the update's attributes are copied too. Title, type, genre and
    // split size are the exceptions: the entry keeps "Old" and 7 though "New" and 99 are offered.
    EXPECT_EQ(nullptr, list.AddStation(update, TRUE, TRUE));
    EXPECT_STREQ("Old", entry->m_strTitle);
    EXPECT_STREQ("", entry->m_strType);
    EXPECT_STREQ("", entry->m_strGenre);
    EXPECT_EQ(7, entry->m_nSplitSize);
    EXPECT_STREQ("64", entry->m_strBitrate);
    EXPECT_STREQ("%2", entry->m_strTitleFormat);
    EXPECT_STREQ("ad", entry->m_strBlackList);
    EXPECT_EQ(1, entry->m_nSplitMode);
    EXPECT_EQ(-3, entry->m_nOffset);
    EXPECT_EQ(4, entry->m_nOverlap);
    EXPECT_EQ(5, entry->m_nRating);
}

TEST_F(StationListTest, LoadingKeepsDuplicatesAndALaterAddMergesIntoTheFirst)
{
    WriteFileBytes(Path(), "[playlist]\nnumberofentries=2\nFile1=http://a\nTitle1=one\nFile2=http://a\nTitle2=two\n");
    // Loading does not merge equal addresses, so both entries stay. A later checked add and
    // FindByUrl both settle on the first match, which is why index 1 keeps a mask of 0.
    CStationList list(Path());
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(nullptr, list.AddStation(Station("http://a", 0x2), TRUE, FALSE));
    EXPECT_EQ(0x2u, list.GetAt(0)->m_dwFavorites);
    EXPECT_EQ(0x0u, list.GetAt(1)->m_dwFavorites);
    EXPECT_EQ(list.GetAt(0), list.FindByUrl("http://a"));
    // Valid indexes are 0 and 1 here. One past the end and a negative index both give null, so
    // callers can test the result instead of the range.
    EXPECT_EQ(nullptr, list.GetAt(2));
    EXPECT_EQ(nullptr, list.GetAt(-1));
}

TEST_F(StationListTest, SaveAndLoadKeepEveryField)
{
    {
        CStationList list(Path());
        int count = 0;
        list.GetPlsFile().AddFavorite("Rock", &count);
        StationFields fields = Station("http://a");
        fields.m_strTitle = "Radio A";
        fields.m_strType = "mp3";
        fields.m_strBitrate = "128";
        fields.m_strGenre = "Pop";
        fields.m_strTitleFormat = "%2 - %1";
        fields.m_strBlackList = "ad|news";
        fields.m_nOffset = -5;
        fields.m_nOverlap = 11;
        // Sets bit 31 as well as bit 0, to prove that the top bit survives the text form.
        fields.m_dwFavorites = 0x80000001;
        fields.m_nRating = 3;
        fields.m_nSplitSize = 1800;
        fields.m_nSplitMode = 1;
        list.AddStation(fields, TRUE, FALSE);
        list.AddStation(Station("http://b"), TRUE, FALSE);
    }  // saved by the destructor
    CStationList list(Path());
    // Reading a file is not a change. If loading set the flag, the file would be rewritten without
    // need.
    EXPECT_FALSE(list.IsDirty());
    ASSERT_EQ(2, list.GetCount());
    const StationEntry& a = *list.GetAt(0);
    EXPECT_STREQ("http://a", a.m_strFile);
    EXPECT_STREQ("Radio A", a.m_strTitle);
    EXPECT_STREQ("mp3", a.m_strType);
    EXPECT_STREQ("128", a.m_strBitrate);
    EXPECT_STREQ("Pop", a.m_strGenre);
    EXPECT_STREQ("%2 - %1", a.m_strTitleFormat);
    EXPECT_STREQ("ad|news", a.m_strBlackList);
    EXPECT_EQ(-5, a.m_nOffset);
    EXPECT_EQ(11, a.m_nOverlap);
    EXPECT_EQ(0x80000001u, a.m_dwFavorites);
    EXPECT_EQ(3, a.m_nRating);
    EXPECT_EQ(1800, a.m_nSplitSize);
    EXPECT_EQ(1, a.m_nSplitMode);
    EXPECT_STREQ("http://b", list.GetAt(1)->m_strFile);
    EXPECT_EQ(1, list.GetPlsFile().GetFavoriteCount());
    // The mask is written as a signed decimal: 0x80000001 read as a signed 32-bit number is
    // -2147483647. The reader therefore has to accept negative values, or search results would
    // lose their mark.
    EXPECT_NE(std::string::npos, ReadFileBytes(Path()).find("Favorites1=-2147483647\r\n"));
}

TEST_F(StationListTest, EntryWithoutAddressIsWrittenEmptyAndDroppedOnReading)
{
    {
        CStationList list(Path());
        list.AddStation(Station("http://a"), TRUE, FALSE)->m_strFile.Empty();
        list.AddStation(Station("http://b"), TRUE, FALSE);
        ASSERT_EQ(S_OK, list.Save());
        EXPECT_NE(std::string::npos, ReadFileBytes(Path()).find("File1=\r\nTitle1=\r\n"));
    }
    CStationList list(Path());
    ASSERT_EQ(1, list.GetCount());
    EXPECT_STREQ("http://b", list.GetAt(0)->m_strFile);
}

TEST_F(StationListTest, FailedSaveReportsAndStaysDirty)
{
    WriteFileBytes(Path(), "[playlist]\nnumberofentries=1\nFile1=http://old\n");
    CStationList list(Path());
    list.AddStation(Station("http://new"), TRUE, FALSE);
    // A folder with the temporary file's name keeps Save from creating that file. Since new
    // content goes to ".tmp" first, the station file must still hold its old bytes after the
    // failure.
    ASSERT_TRUE(CreateDirectoryA(Path() + ".tmp", nullptr));
    EXPECT_EQ(E_FAIL, list.Save());
    // The flag has to survive a failed save; otherwise the new station would be taken as stored
    // and no later save would try again.
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ("[playlist]\nnumberofentries=1\nFile1=http://old\n", ReadFileBytes(Path()));

    RemoveDirectoryA(Path() + ".tmp");
    EXPECT_EQ(S_OK, list.Save());
    EXPECT_FALSE(list.IsDirty());
    EXPECT_NE(std::string::npos, ReadFileBytes(Path()).find("File2=http://new\r\n"));
}

TEST_F(StationListTest, AStationFileThatCannotBeReadIsNotOverwrittenAtTheEnd)
{
    const std::string stations = "[playlist]\nnumberofentries=1\nFile1=http://kept\n";
    WriteFileBytes(Path(), stations);
    // The share mode leaves out FILE_SHARE_READ, so opening the file for reading fails while
    // writing and deleting stay allowed. The list can't load the stations, yet nothing in the lock
    // itself would stop it from replacing them.
    HANDLE locked = CreateFileA(Path(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    {
        CStationList list(Path());
        EXPECT_EQ(0, list.GetCount());
        // Released before the list is destroyed, so the destructor meets a file it could write.
        // That the content stays is then the list's own doing: an empty list that comes from a
        // failed read must not replace the stations.
        CloseHandle(locked);
    }
    EXPECT_EQ(stations, ReadFileBytes(Path()));
}

TEST_F(StationListTest, RemovingFavoritesClearsTheirBitsWithoutMovingOthers)
{
    CStationList list(Path());
    for (const char* name : {"A", "B", "C"})
        list.GetPlsFile().AddFavorite(name, nullptr);
    StationEntry* all = list.AddStation(Station("http://all", 0x7), TRUE, FALSE);
    StationEntry* third = list.AddStation(Station("http://third", 0x4), TRUE, FALSE);
    // Clears the flag that the adds have set, so that the check below speaks for RemoveFavorites
    // alone.
    list.SetDirty(FALSE);

    // The argument is a mask, not an index: 0x2 is bit 1, favourite B. Thus 0x7 becomes 0x5, and
    // 0x4 has nothing to lose.
    list.RemoveFavorites(0x2);
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(0x5u, all->m_dwFavorites);
    EXPECT_EQ(0x4u, third->m_dwFavorites);
    ASSERT_EQ(2, list.GetPlsFile().GetFavoriteCount());
    EXPECT_STREQ("C", list.GetPlsFile().GetFavorite(1));

    // Both stations have bit 2 at this point (0x5 and 0x4), yet the result is 1: it answers yes or
    // no and does not count stations.
    EXPECT_EQ(1, list.AnyInFavorites(0x4));
    EXPECT_EQ(0, list.AnyInFavorites(0x2));
    list.RemoveFavorites(0x4);
    EXPECT_EQ(0x1u, all->m_dwFavorites);
    EXPECT_EQ(0x0u, third->m_dwFavorites);
}

// The second list passed to ReplaceFavorites runs parallel to the names and gives each one's
// former index, or -1 for a new favourite. A former index that is not mentioned is a deleted
// favourite. Names alone would not do, because a renamed favourite has to keep its members.
TEST_F(StationListTest, ReplacingFavoritesCarriesEachKeptFavoriteToItsNewBit)
{
    CStationList list(Path());
    for (const char* name : {"A", "B", "C", "D"})
        list.GetPlsFile().AddFavorite(name, nullptr);
    // Members of A and C, of C and D with the search results, of B only.
    StationEntry* ac = list.AddStation(Station("http://ac", 0x5), TRUE, FALSE);
    StationEntry* cd = list.AddStation(Station("http://cd", 0x8000000C), TRUE, FALSE);
    StationEntry* b = list.AddStation(Station("http://b", 0x2), TRUE, FALSE);
    list.SetDirty(FALSE);

    // B goes, C is renamed, D stays, E is new.
    list.ReplaceFavorites({"A", "C2", "D", "E"}, {0, 2, 3, -1});
    EXPECT_TRUE(list.IsDirty());
    // Former index 0 stays 0 and former index 2 becomes 1, so bits 0 and 2 (0x5) turn into bits 0
    // and 1 (0x3).
    EXPECT_EQ(0x3u, ac->m_dwFavorites);
    // Bits 2 and 3 move down to 1 and 2, giving 0x6. Bit 31 is no favourite and is carried over
    // unchanged, hence 0x80000006.
    EXPECT_EQ(0x80000006u, cd->m_dwFavorites);
    // Former index 1 does not appear in the mapping, so its bit is dropped and not handed to C2,
    // which now has that index.
    EXPECT_EQ(0x0u, b->m_dwFavorites);
    ASSERT_EQ(4, list.GetPlsFile().GetFavoriteCount());
    EXPECT_STREQ("C2", list.GetPlsFile().GetFavorite(1));
    EXPECT_STREQ("E", list.GetPlsFile().GetFavorite(3));
}

TEST_F(StationListTest, FavoritesBeyondTheThirtyFirstHaveNoBit)
{
    // Indexes 0 to 30 map to 1 << index. Outside that range the result is 0, so combining it into
    // a mask changes nothing, and bit 31 stays free for search results.
    EXPECT_EQ(0x1u, FavoriteBit(0));
    EXPECT_EQ(0x40000000u, FavoriteBit(30));
    EXPECT_EQ(0u, FavoriteBit(31));
    EXPECT_EQ(0u, FavoriteBit(32));
    EXPECT_EQ(0u, FavoriteBit(-1));

    CStationList list(Path());
    std::vector<CString> names;
    std::vector<int> from;
    // 33 favourites put two, F32 and F33, at indexes 31 and 32, where no bit exists. The mapping
    // is the identity, so the first replacement must leave the station's mask as it is.
    for (int k = 0; k < 33; ++k) {
        CString name;
        name.Format("F%d", k + 1);
        names.push_back(name);
        from.push_back(k);
    }
    StationEntry* station = list.AddStation(Station("http://s", 0x80000001), TRUE, FALSE);
    list.ReplaceFavorites(names, from);
    EXPECT_EQ(33, list.GetPlsFile().GetFavoriteCount());
    // The search results keep bit 31; favourite 32 does not take it.
    EXPECT_EQ(0x80000001u, station->m_dwFavorites);
    // Without F1 each other favourite moves down by one, so F32 goes from index 31 to 30, where a
    // bit does exist. If bit 31 were taken for membership of F32, the station would end up with
    // 0x40000000. Instead bit 0 goes with F1 and bit 31 stays, which leaves 0x80000000.
    names.erase(names.begin());
    from.erase(from.begin());
    list.ReplaceFavorites(names, from);
    EXPECT_EQ(0x80000000u, station->m_dwFavorites);
    EXPECT_STREQ("F33", list.GetPlsFile().GetFavorite(31));
}

TEST_F(StationListTest, DeleteStationForgetsItsPointers)
{
    CStationList list(Path());
    StationEntry* a = list.AddStation(Station("http://a"), TRUE, FALSE);
    StationEntry* b = list.AddStation(Station("http://b"), TRUE, FALSE);
    // b is now both the playing station and the last entry added, so its deletion has to clear two
    // pointers. Either one would otherwise dangle.
    list.SetPlayingStation(b->CreateInfo());
    list.SetDirty(FALSE);

    EXPECT_EQ(1, list.DeleteStation(b));
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(nullptr, list.GetPlayingStation());
    EXPECT_EQ(nullptr, list.GetLastEntry());
    // b is no longer in the list, so a second delete reports 0 and changes nothing. The caller's
    // pointer is passed on here but not used to reach the entry.
    EXPECT_EQ(0, list.DeleteStation(b));
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(a, list.GetAt(0));
}

TEST_F(StationListTest, EntryOwnsItsRunningState)
{
    CStationList list(Path());
    StationFields fields = Station("http://a");
    fields.m_strTitle = "A";
    StationEntry* entry = list.AddStation(fields, TRUE, FALSE);
    EXPECT_EQ(nullptr, entry->GetInfo());
    StationInfo* info = entry->CreateInfo();
    // Asking again returns the same object, so callers may use CreateInfo without first checking
    // GetInfo.
    EXPECT_EQ(info, entry->CreateInfo());
    EXPECT_EQ(entry, &info->GetEntry());
    EXPECT_STREQ("A", info->GetTitle());
    info->SetStatusText("Stopped");
    // The text is stored on the entry, where it can be read without going through the running
    // state.
    EXPECT_STREQ("Stopped", entry->m_strStatus);
    // This type is recognised whatever its case and shortened to "mp3". One without a short form,
    // such as "audio/aac", is kept as given.
    info->SetType("AUDIO/MPEG");
    EXPECT_STREQ("mp3", info->GetType());
    info->SetType("audio/aac");
    EXPECT_STREQ("audio/aac", info->GetType());
    // Ends the life of the object behind info, so that pointer must not be used from here on.
    entry->DestroyInfo();
    EXPECT_EQ(nullptr, entry->GetInfo());
}

struct PumpCase
{
    const char* name;
    // The operation during which the message that deletes "http://a" is served.
    std::function<void(CStationList& list, StationEntry*& found)> run;
    // The addresses expected in this order, first in memory after the operation and then on disk
    // after the follow-up save.
    Urls listed;
};

TEST_F(StationListTest, AStationDeletedByAMessageServedMeanwhileStaysDeletedAndNothingElseIsLost)
{
    const CString playlist = m_folder / "list.m3u";
    ASSERT_TRUE(WriteFileBytes(playlist, "http://a\r\nhttp://e\r\n"));
    const PumpCase cases[] = {
        {"delete during save",
         [](CStationList& list, StationEntry*&) { EXPECT_EQ(S_OK, list.Save()); },
         {"http://b", "http://c", "http://d"}},
        {"delete during import",
         [&playlist](CStationList& list, StationEntry*& found) {
             // The playlist names a known and a new address, so one station counts as imported.
             // The found pointer must not come back pointing to the station that the message
             // deletes meanwhile.
             EXPECT_EQ(1, list.ImportPlaylist(playlist, 0, &found));
         },
         {"http://b", "http://c", "http://d", "http://e"}},
    };
    for (const PumpCase& c : cases) {
        // The list of the previous case has left its stations in the file; without this they would
        // be loaded and the adds would merge into them.
        DeleteFileA(Path());
        CStationList list(Path());
        for (const char* url : {"http://a", "http://b", "http://c", "http://d"})
            list.AddStation(Station(url), TRUE, FALSE);
        ASSERT_EQ(S_OK, list.Save());

        // Created after the first save, because that save would otherwise serve the message before
        // the operation under test begins. It is also declared after the list, so the window is
        // gone before the list that the action refers to.
        PostedAction deletion([&list] { list.DeleteStation(list.FindByUrl("http://a")); });
        StationEntry* found = nullptr;
        c.run(list, found);
        // Without this check a run that served no message would prove nothing about deletion in
        // the middle of the operation.
        EXPECT_TRUE(deletion.HasRun()) << c.name;
        EXPECT_EQ(nullptr, found) << c.name;
        EXPECT_EQ(c.listed, ListedUrls(list)) << c.name;

        // The idle save writes what changed meanwhile.
        EXPECT_TRUE(list.IsDirty()) << c.name;
        if (list.IsDirty()) {
            EXPECT_EQ(S_OK, list.Save()) << c.name;
        }
        // No message waits during this second save, so nothing changes behind it and the flag can
        // clear. After the first one it had to stay set, even though that save succeeded, because
        // the deletion came while it was running.
        EXPECT_FALSE(list.IsDirty()) << c.name;
        EXPECT_EQ(c.listed, FileUrls(Path())) << c.name;
    }
}

TEST_F(StationListTest, TheDestructorSavesWithoutServingMessages)
{
    PostedAction action([] {});
    {
        CStationList list(Path());
        list.AddStation(Station("http://a"), TRUE, FALSE);
    }
    // The list is destroyed while the window still exists, so a pump in the destructor would have
    // run the action. Serving messages there would let handlers reach a list that is partly torn
    // down.
    EXPECT_FALSE(action.HasRun());
    EXPECT_EQ(Urls{"http://a"}, FileUrls(Path()));
}

// Counts the turns of the thread's message pump while a quit request is
// pending: each turn takes the request and posts it again.
class PumpTurns
{
public:
    // With a thread id of its own process the hook needs no module handle. It is called whenever
    // GetMessage or PeekMessage is about to hand over a message on this thread.
    PumpTurns() : m_hook(SetWindowsHookExA(WH_GETMESSAGE, &Hook, nullptr, GetCurrentThreadId()))
    {
        s_turns = 0;
        PostQuitMessage(0);
    }
    ~PumpTurns()
    {
        // The hook goes first, so that the draining below is not counted. The loop then takes the
        // quit request out of the queue, or the next case or test would meet it.
        UnhookWindowsHookEx(m_hook);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    PumpTurns(const PumpTurns&) = delete;
    PumpTurns& operator=(const PumpTurns&) = delete;

    int Count() const { return s_turns; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM removed, LPARAM lParam)
    {
        // Counts a request that is taken out of the queue. A mere peek reports PM_NOREMOVE, and
        // counting it too could make one turn count as two.
        if (code == HC_ACTION && removed == PM_REMOVE && reinterpret_cast<MSG*>(lParam)->message == WM_QUIT)
            ++s_turns;
        return CallNextHookEx(nullptr, code, removed, lParam);
    }

    // Static because a hook procedure receives no pointer of the caller's. The constructor resets
    // it, so two objects must not be alive at once.
    static int s_turns;
    HHOOK m_hook;
};

int PumpTurns::s_turns = 0;

TEST_F(StationListTest, LoadingAndSavingLetMessagesRunNowAndThenNotPerStation)
{
    const int stations = 500;
    {
        CStationList list(Path());
        // The addresses are distinct, so the search for a known one is left out.
        for (int i = 0; i < stations; ++i)
            list.AddStation(Station(("http://s/" + std::to_string(i)).c_str()), FALSE, FALSE);
    }  // saved by the destructor
    CStationList saved(Path());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"load", [this] { CStationList loaded(Path()); }},
        {"save", [&saved] { EXPECT_EQ(S_OK, saved.Save()); }},
    };
    for (const auto& c : cases) {
        // A new object for each case starts the count at zero. The list being saved was loaded
        // before, so its own loading is not counted.
        PumpTurns turns;
        c.second();
        EXPECT_GE(turns.Count(), 1) << c.first;
        // With 500 stations the limit is 50 turns. Pumping once per station would give about 500,
        // and not pumping at all would fail the lower bound.
        EXPECT_LT(turns.Count(), stations / 10) << c.first;
    }
}

TEST_F(StationListTest, AQuitRequestServedDuringASaveStaysForTheMessageLoop)
{
    CStationList list(Path());
    list.AddStation(Station("http://a"), TRUE, FALSE);
    // Save may take this request out of the queue while it serves messages. It has to post it
    // again, since the application's message loop would otherwise never learn that it should end.
    // Reading it below also clears the queue for the tests that follow.
    PostQuitMessage(3);
    EXPECT_EQ(S_OK, list.Save());
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

struct StationFileCase
{
    const char* name;
    std::string content;
    // The stations that the list shows.
    Urls listed;
    // The file is kept as "Station.pls.bak" before it is first written over.
    bool backup;
};

TEST_F(StationListTest, DamagedAndForeignStationFilesLoseNothingWhenTheListIsSaved)
{
    const std::string written =
        "[favorites]\r\nnumberofentries=1\r\n\r\nFavorite1=Rock\r\n\r\n[playlist]\r\nnumberofentries=2\r\n\r\n"
        "File1=http://a\r\nTitle1=A\r\nFavorites1=1\r\n\r\nFile2=http://b\r\nTitle2=B\r\n\r\n";
    const std::string twoStations = "[playlist]\r\nnumberofentries=2\r\nFile1=http://a\r\nFile2=http://b\r\n";
    // The count does not limit what is read: a count of 1 with File1 and File2 lists both, and
    // File3 is found under a count of 2. The flipped bit is a real one: '2' is 0x32 and 'r' is
    // 0x72. Content that differs from the program's own form in one of these ways is expected in
    // the backup.
    const StationFileCase cases[] = {
        {"as the program writes it", written, {"http://a", "http://b"}, false},
        {"count too small",
         "[playlist]\r\nnumberofentries=1\r\nFile1=http://a\r\nFile2=http://b\r\n",
         {"http://a", "http://b"},
         true},
        {"count line cut",
         "[playlist]\r\nnumberofentries=\r\nFile1=http://a\r\nFile2=http://b\r\n",
         {"http://a", "http://b"},
         true},
        {"flipped bit in the count",
         "[playlist]\r\nnumberofentries=r\r\nFile1=http://a\r\nFile2=http://b\r\n",
         {"http://a", "http://b"},
         true},
        {"station number above the count",
         "[playlist]\r\nnumberofentries=2\r\nFile1=http://a\r\nFile3=http://c\r\n",
         {"http://a", "http://c"},
         true},
        {"favourite beyond the count",
         "[favorites]\r\nnumberofentries=1\r\nFavorite1=Rock\r\nFavorite2=Jazz\r\n" + twoStations,
         {"http://a", "http://b"},
         true},
        {"lone CR line ends",
         "[playlist]\rnumberofentries=2\rFile1=http://a\rFile2=http://b\r",
         {"http://a", "http://b"},
         true},
        {"UTF-8 signature", "\xEF\xBB\xBF" + twoStations, {"http://a", "http://b"}, true},
        {"UTF-16 text", Utf16LittleEndian(twoStations), {"http://a", "http://b"}, true},
    };
    for (const StationFileCase& c : cases) {
        // A backup left by the previous case would be compared with the wrong content.
        DeleteFileA(Backup());
        ASSERT_TRUE(WriteFileBytes(Path(), c.content));
        CStationList list(Path());
        EXPECT_FALSE(list.IsDirty()) << c.name;
        EXPECT_EQ(c.listed, ListedUrls(list)) << c.name;

        list.AddStation(Station("http://new"), TRUE, FALSE);
        ASSERT_EQ(S_OK, list.Save()) << c.name;
        Urls saved = c.listed;
        saved.push_back("http://new");
        EXPECT_EQ(saved, FileUrls(Path())) << c.name;
        // The backup has to hold the original bytes, including signature, encoding and line ends,
        // and not the stations written out anew.
        const std::string backup = c.backup ? c.content : std::string();
        EXPECT_TRUE(backup == ReadFileBytes(Backup())) << c.name;

        // Later saves write over the program's own file and leave the backup alone.
        list.AddStation(Station("http://later"), TRUE, FALSE);
        // The first save has turned the file into the program's own form, so it needs no backup.
        // Making one now would replace the only copy of the original content.
        ASSERT_EQ(S_OK, list.Save()) << c.name;
        EXPECT_TRUE(backup == ReadFileBytes(Backup())) << c.name;
    }
}

TEST_F(StationListTest, ABackupIsReplacedOnlyByAFileThatHoldsAsMuch)
{
    const std::string three =
        "[playlist]\r\nnumberofentries=3\r\nFile1=http://a\r\nFile2=http://b\r\nFile3=http://c\r\n";
    // The signature makes this file and the next one foreign, so each calls for a backup. What
    // then decides is the number of stations compared with the backup already there.
    const std::string one = "\xEF\xBB\xBF[playlist]\r\nnumberofentries=1\r\nFile1=http://x\r\n";
    const std::string four = "\xEF\xBB\xBF" + three + "File4=http://d\r\n";
    ASSERT_TRUE(WriteFileBytes(Backup(), three));
    const struct
    {
        const std::string& content;
        const std::string& backup;
    } steps[] = {{one, three}, {four, four}};
    // The steps build on each other. One station against three leaves the old backup in place;
    // four against three replaces it. In both cases the save itself succeeds.
    for (const auto& step : steps) {
        ASSERT_TRUE(WriteFileBytes(Path(), step.content));
        CStationList list(Path());
        list.AddStation(Station("http://new"), TRUE, FALSE);
        EXPECT_EQ(S_OK, list.Save());
        EXPECT_TRUE(step.backup == ReadFileBytes(Backup()));
    }
}

TEST_F(StationListTest, ADamagedCountBesideAnOlderBiggerBackupLosesNoStation)
{
    const std::string older =
        "[playlist]\r\nnumberofentries=3\r\nFile1=http://o1\r\nFile2=http://o2\r\nFile3=http://o3\r\n"
        "Title1=one\r\nTitle2=two\r\nTitle3=three\r\n";
    ASSERT_TRUE(WriteFileBytes(Backup(), older));
    ASSERT_TRUE(WriteFileBytes(Path(), "[playlist]\r\nnumberofentries=x\r\nFile1=http://a\r\nFile2=http://b\r\n"));
    // Both stations are read in spite of the damaged count, so the save may go ahead although no
    // backup is made: the two readable stations do not outweigh the three in the older backup.
    CStationList list(Path());
    list.AddStation(Station("http://new"), TRUE, FALSE);
    ASSERT_EQ(S_OK, list.Save());
    EXPECT_EQ((Urls{"http://a", "http://b", "http://new"}), FileUrls(Path()));
    EXPECT_EQ(older, ReadFileBytes(Backup()));
}

TEST_F(StationListTest, APartialFileThatCannotBeBackedUpIsNotWrittenOver)
{
    const std::string partial = "[playlist]\r\nnumberofentries=1\r\nFile1=http://a\r\nFile2=http://b\r\n";
    ASSERT_TRUE(WriteFileBytes(Path(), partial));
    // A folder in the backup's place makes the copy fail. Save must then give up before it touches
    // the station file, and stay dirty so that it can be repeated once the name is free.
    ASSERT_TRUE(CreateDirectoryA(Backup(), nullptr));
    CStationList list(Path());
    list.AddStation(Station("http://new"), TRUE, FALSE);
    EXPECT_EQ(E_FAIL, list.Save());
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(partial, ReadFileBytes(Path()));

    RemoveDirectoryA(Backup());
    EXPECT_EQ(S_OK, list.Save());
    EXPECT_EQ(partial, ReadFileBytes(Backup()));
}

TEST_F(StationListTest, AStationFileLockedWhileItWasReadIsReadAgainBeforeItIsWritten)
{
    const std::string stations = "[favorites]\r\nnumberofentries=1\r\nFavorite1=Rock\r\n"
                                 "[playlist]\r\nnumberofentries=1\r\nFile1=http://kept\r\nFavorites1=1\r\n";
    ASSERT_TRUE(WriteFileBytes(Path(), stations));
    HANDLE locked = CreateFileA(Path(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    CStationList list(Path());
    EXPECT_EQ(0, list.GetCount());

    // Changes made meanwhile: a favourite and an imported station in it (bit 31 marks a search result).
    list.GetPlsFile().AddFavorite("Jazz", nullptr);
    const CString playlist = m_folder / "new.m3u";
    ASSERT_TRUE(WriteFileBytes(playlist, "http://new\r\n"));
    EXPECT_EQ(1, list.ImportPlaylist(playlist, 0, nullptr));
    // Bit 0 means Jazz here, the one favourite this list knows while Rock is still unread in the
    // file.
    list.GetAt(0)->m_dwFavorites = 0x80000001;
    EXPECT_EQ(E_FAIL, list.Save());
    EXPECT_TRUE(list.IsDirty());
    CloseHandle(locked);
    EXPECT_EQ(stations, ReadFileBytes(Path()));

    // Now the file can be read, and its content goes first: Rock takes index 0 and Jazz moves to
    // 1. The new station's mask follows, from 0x80000001 to 0x80000002 with bit 31 untouched,
    // while the kept station stays at 0x1.
    ASSERT_EQ(S_OK, list.Save());
    EXPECT_FALSE(list.IsDirty());
    EXPECT_EQ((Urls{"http://kept", "http://new"}), ListedUrls(list));
    EXPECT_EQ(0x1u, list.GetAt(0)->m_dwFavorites);
    EXPECT_EQ(0x80000002u, list.GetAt(1)->m_dwFavorites);
    const CPlsFile written(Path());
    EXPECT_EQ((Urls{"http://kept", "http://new"}), FileUrls(Path()));
    ASSERT_EQ(2, written.GetFavoriteCount());
    EXPECT_STREQ("Rock", written.GetFavorite(0));
    EXPECT_STREQ("Jazz", written.GetFavorite(1));
}
