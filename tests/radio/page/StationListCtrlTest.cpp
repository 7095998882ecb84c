// The station list control on the radio page: its sort, favourites filter,
// added addresses, deletes and exports.
#include "RadioPageFixture.h"

#include "support/TempFolder.h"

#include <PlsFile.h>
#include <RadioResource.h>

#include <string>

namespace {

// Tests the column comparison on pairs of entries, then the station list control on a page built
// by the fixture. Each control test calls MakePage with its stations before it touches
// page->m_ListCtrl, acts on the control, and reads the rows, the station list or the written file
// back. An unsorted control shows the stations in reverse, so the last one passed to MakePage is
// row 0, and several expected rows rest on that. Column 1 holds the title and column 2 the
// address.
StationEntry MakeEntry(LPCSTR url, LPCSTR bitrate = "", LPCSTR title = "")
{
    StationFields fields;
    fields.m_strFile = url;
    fields.m_strBitrate = bitrate;
    fields.m_strTitle = title;
    return StationEntry(fields);
}

// Reduces a comparison result to -1, 0 or 1, since only its sign matters and not its size.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(StationListSort, ComparesEachColumnItsOwnWay)
{
    struct Case
    {
        const char* url1;
        const char* bitrate1;
        const char* title1;
        const char* url2;
        const char* bitrate2;
        const char* title2;
        int column;
        int expected;
    };
    const Case cases[] = {
        {"http://10.0.0.2:8000", "", "", "http://10.0.0.10:8000", "", "", 2, -1},
        {"http://10.0.0.2:8000/s", "", "", "http://10.0.0.2:900/s", "", "", 2, 1},
        {"http://10.0.0.2:8000/b", "", "", "http://10.0.0.2:8000/a", "", "", 2, 1},
        {"http://radio.a/x", "", "", "http://RADIO.A/X", "", "", 2, 0},
        {"", "96", "", "", "128", "", 4, -1},
        {"", "abc", "", "", "0", "", 4, 0},
        {"", "", "alpha", "", "", "Beta", 1, -1},
        {"", "", "Same", "", "", "same", 1, 0},
        {"", "", "b", "", "", "a", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.url1 << "|" << c.bitrate1 << "|" << c.title1 << " column " << c.column);
        const StationEntry a = MakeEntry(c.url1, c.bitrate1, c.title1);
        const StationEntry b = MakeEntry(c.url2, c.bitrate2, c.title2);
        EXPECT_EQ(c.expected, Sign(CompareStationColumn(a, b, c.column)));
    }
}

// Counts the messages that a window receives while the counter lives.
class MessageCounter
{
public:
    explicit MessageCounter(HWND hWnd)
        : m_hWnd(hWnd), m_old(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Count)))
    {
        // Has to be set before the window gets its next message, because Count passes each one on
        // through it.
        s_old = m_old;
        s_count = 0;
    }
    // Puts the former procedure back, so the window must still exist when the counter goes out of
    // scope.
    ~MessageCounter() { SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, m_old); }
    // A copy would restore the window procedure a second time, so copying is ruled out.
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    int Messages() const { return s_count; }

private:
    // A window procedure gets no object pointer, which is why the count and the former procedure
    // are static. Only one counter can therefore be in use at a time.
    static LRESULT CALLBACK Count(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ++s_count;
        // The former procedure is reached through CallWindowProc because the stored value may be a
        // handle and not a plain function address.
        return CallWindowProcA(reinterpret_cast<WNDPROC>(s_old), hWnd, message, wParam, lParam);
    }

    static inline LONG_PTR s_old = 0;
    static inline int s_count = 0;
    HWND m_hWnd;
    LONG_PTR m_old;
};

class StationListCtrlTest : public RadioPageTest
{
protected:
    // Reads the address column from top to bottom, so a comparison checks both which stations are
    // shown and their order.
    std::vector<CString> Urls()
    {
        std::vector<CString> urls;
        for (int row = 0; row < page->m_ListCtrl.GetItemCount(); ++row)
            urls.push_back(page->m_ListCtrl.GetItemText(row, 2));
        return urls;
    }
};

TEST_F(StationListCtrlTest, TheFavouritesFilterShowsStationsSharingABit)
{
    MakePage({Station("Both", "http://127.0.0.1/5", 5), Station("Other", "http://127.0.0.1/2", 2),
              Station("None", "http://127.0.0.1/0", 0)});
    // The filter is a bit mask: 1 << 2 is 4, which is part of 5 (4 + 1) but not of 2 or 0.
    page->m_ListCtrl.Fill(1 << 2);
    EXPECT_EQ(std::vector<CString>{"http://127.0.0.1/5"}, Urls());
    // A mask of 0 means no filter, so the station without favourites comes back as well.
    page->m_ListCtrl.Fill(0);
    // Without a sort the last station of the list stands first.
    EXPECT_EQ((std::vector<CString>{"http://127.0.0.1/0", "http://127.0.0.1/2", "http://127.0.0.1/5"}), Urls());
}

TEST_F(StationListCtrlTest, ALongListIsShownAndReplacedWithoutWorkForEachStation)
{
    std::vector<StationFields> stations;
    for (int i = 0; i < 2000; ++i) {
        const CString number = CString(std::to_string(i).c_str());
        stations.push_back(Station("Station " + number, "http://127.0.0.1/" + number));
    }
    MakePage(stations);
    CStationListCtrl& list = page->m_ListCtrl;
    {
        // The list view keeps no rows of its own: what it is sent does not grow with the stations.
        MessageCounter counter(list.GetSafeHwnd());
        // Filling and loading share one limit of 200 messages, a tenth of what one message for
        // each station would take.
        list.Fill(0);
        list.Load(CStationList::GetStationFilePath(), 0);
        EXPECT_LT(counter.Messages(), 200);
    }
    EXPECT_EQ(2000, list.GetItemCount());
    // Reading the first and last rows shows that the texts are still right, though few messages
    // were sent.
    EXPECT_STREQ("Station 1999", list.GetItemText(0, 1));
    EXPECT_STREQ("http://127.0.0.1/0", list.GetItemText(1999, 2));
}

TEST_F(StationListCtrlTest, SortingKeepsTheSelectedStationSelected)
{
    MakePage(
        {Station("b", "http://127.0.0.1/b"), Station("c", "http://127.0.0.1/c"), Station("a", "http://127.0.0.1/a")});
    CStationListCtrl& list = page->m_ListCtrl;
    ASSERT_EQ(S_OK, list.SelectUrl("http://127.0.0.1/c"));
    struct Case
    {
        BOOL ascending;
        int row;
    };
    // The titles b, c, a sort to a, b, c, which puts "c" in row 2; descending order puts it in row
    // 0.
    const Case cases[] = {{TRUE, 2}, {FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ascending);
        list.Sort(1, c.ascending);
        EXPECT_EQ(c.row, list.GetNextItem(-1, LVNI_SELECTED));
        // Searches on below the found row: nothing may be left selected where the station used to
        // stand.
        EXPECT_EQ(-1, list.GetNextItem(c.row, LVNI_SELECTED));
        EXPECT_EQ(c.row, list.GetNextItem(-1, LVNI_FOCUSED));
        EXPECT_STREQ("c", list.GetItemText(c.row, 1));
    }
}

TEST_F(StationListCtrlTest, SortingTheUrlColumnOrdersAddressesByTheirNumbers)
{
    MakePage({Station("A", "http://10.0.0.2:8000"), Station("B", "http://10.0.0.10:8000"),
              Station("C", "http://9.0.0.1:8000")});
    // As text, both addresses that begin with "10" would come before the one that begins with "9".
    page->m_ListCtrl.Sort(2, TRUE);
    EXPECT_EQ((std::vector<CString>{"http://9.0.0.1:8000", "http://10.0.0.2:8000", "http://10.0.0.10:8000"}), Urls());
}

TEST_F(StationListCtrlTest, AddedAddressesAreCheckedAndKnownOnesSelected)
{
    MakePage({Station("Known", "http://127.0.0.1:8000/known")});
    CStationListCtrl& list = page->m_ListCtrl;
    struct Case
    {
        const char* url;
        HRESULT result;
        const char* selected;
    };
    // Blanks around an address and a slash at its end do not make it a new one: the first case is
    // refused as known, and the known station is selected instead. The scheme is accepted in any
    // case and kept as typed.
    const Case cases[] = {
        {"  http://127.0.0.1:8000/known/ ", E_FAIL, "http://127.0.0.1:8000/known"},
        {"HTTP://127.0.0.1:8000/new", S_OK, "HTTP://127.0.0.1:8000/new"},
        {"Ftp://127.0.0.1/file", S_OK, "Ftp://127.0.0.1/file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Index -1 clears the selection of all rows, so GetEntry below reports what AddUrl
        // selected and not a leftover.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        EXPECT_EQ(c.result, list.AddUrl(c.url));
        ASSERT_NE(nullptr, list.GetEntry());
        EXPECT_STREQ(c.selected, list.GetEntry()->m_strFile);
    }
    // One known station and two new ones; the refused duplicate added nothing.
    EXPECT_EQ(3, list.GetStationList()->GetCount());
    EXPECT_TRUE(app.messages.empty());
    // A bare host name is refused with a message, and nothing is added.
    EXPECT_EQ(S_FALSE, list.AddUrl("radio.example.com:8000/live"));
    EXPECT_EQ(std::vector<UINT>{IDS_RADIO_INVALID_URL}, app.messages);
    EXPECT_EQ(3, list.GetStationList()->GetCount());
}

TEST_F(StationListCtrlTest, TheRowOfThePlayingStationIsNotDeleted)
{
    MakePage({Station("Playing", "http://127.0.0.1/p"), Station("Other", "http://127.0.0.1/o")});
    CStationListCtrl& list = page->m_ListCtrl;
    // Row 1 is "Playing", because the station given last takes row 0.
    StationInfo* playing = list.GetInfo(1, TRUE);
    list.GetStationList()->SetPlayingStation(playing);
    EXPECT_EQ(S_FALSE, list.DeleteRow(1));
    // A row beyond the end gets the same answer as the playing one and deletes nothing.
    EXPECT_EQ(S_FALSE, list.DeleteRow(5));
    EXPECT_EQ(2, list.GetItemCount());
    EXPECT_EQ(S_OK, list.DeleteRow(0));
    EXPECT_EQ(1, list.GetItemCount());
    EXPECT_EQ(1, list.GetStationList()->GetCount());
    // The row that took the place is selected.
    EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
    // Takes back the mark set above, so the page is torn down without a playing station.
    list.GetStationList()->SetPlayingStation(nullptr);
}

TEST_F(StationListCtrlTest, ExportingTheSelectionToTheStationFileKeepsItsFavouriteNames)
{
    {
        CStationList list(CStationList::GetStationFilePath());
        int count = 0;
        // The names are written to the station file before the page exists, and the block ends so
        // that this list is gone before MakePage runs.
        list.GetPlsFile().AddFavorite("Rock", &count);
        list.GetPlsFile().AddFavorite("Jazz", &count);
        // The names went straight to the inner file object, so the list is marked as changed by
        // hand before it is saved.
        list.SetDirty();
        list.Save();
    }
    MakePage({Station("A", "http://127.0.0.1/a", 1), Station("B", "http://127.0.0.1/b", 2),
              Station("C", "http://127.0.0.1/c", 3)});
    CStationListCtrl& list = page->m_ListCtrl;
    // Rows 0 and 2 are C and A, the last and the first station given.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    const CString path = CStationList::GetStationFilePath();
    // The target is the station file itself, whose favourite names must survive being written
    // over.
    ASSERT_EQ(S_OK, list.ExportSelection(path));

    CPlsFile written(path);
    ASSERT_EQ(2, written.GetFavoriteCount());
    EXPECT_STREQ("Rock", written.GetFavorite(0));
    EXPECT_STREQ("Jazz", written.GetFavorite(1));
    ASSERT_EQ(2, written.GetCount());
    for (int row = 0; row < 2; ++row) {
        const StationFields fields = StationFields::FromPlsRow(written, row);
        // The names stay, but the exported stations lose their own marks: C had 3 and A had 1.
        EXPECT_EQ(0u, fields.m_dwFavorites);
    }
    // The file follows the order of the rows on screen, so C comes before A.
    EXPECT_STREQ("http://127.0.0.1/c", StationFields::FromPlsRow(written, 0).m_strFile);
    EXPECT_STREQ("http://127.0.0.1/a", StationFields::FromPlsRow(written, 1).m_strFile);
}

TEST_F(StationListCtrlTest, StatusShowsOnlyWhileTheStationRecords)
{
    MakePage({Station("A", "http://127.0.0.1/a")});
    CStationListCtrl& list = page->m_ListCtrl;
    StationInfo* info = list.GetInfo(0, TRUE);
    // The station has a status text but is not recording, so its first column must show just a
    // blank.
    info->SetStatusText("Connection established.");
    EXPECT_EQ(S_OK, list.UpdateStatusOf(info));
    EXPECT_STREQ(" ", list.GetItemText(0, 0));
    // A null station is answered with an error code and not followed.
    EXPECT_EQ(E_FAIL, list.UpdateStatusOf(nullptr));
    EXPECT_EQ(S_FALSE, list.SelectUrl(""));
    EXPECT_EQ(E_FAIL, list.SelectUrl("http://127.0.0.1/none"));
}

}  // namespace
