// Drags out of the program: the data source that keeps what the shell gives
// it, real drags of paths and of list rows onto a drop target under the
// cursor, and the drag image of a list's selected rows.
#include "DragDropTestSupport.h"
#include "KORFileDragSource.h"
#include "KorShellFileUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct SetDataCase
{
    const char* what;
    std::function<std::unique_ptr<COleDataSource>()> make;
    // Expected from SetData and, in the same case, from GetData: what was refused cannot be
    // fetched either.
    HRESULT set;
};

TEST(COleDataSourceEx, KeepsAndOffersDataInAFormatTheBaseRefuses)
{
    const SetDataCase cases[] = {
        {"base", [] { return std::make_unique<COleDataSource>(); }, DV_E_FORMATETC},
        {"extended", [] { return std::make_unique<COleDataSourceEx>(); }, S_OK},
    };
    const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("DragImageBits"));
    for (const auto& c : cases) {
        auto source = c.make();
        // GetInterface adds no reference, so there is nothing to release here; the source object
        // keeps the ownership and must outlive the pointer.
        auto* pData = static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
        FORMATETC formatEtc = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = GlobalAlloc(GHND, 4);
        memcpy(GlobalLock(medium.hGlobal), "bits", 4);
        GlobalUnlock(medium.hGlobal);
        // FALSE leaves the medium with the caller, who therefore has to free it.
        const HRESULT set = pData->SetData(&formatEtc, &medium, FALSE);
        EXPECT_EQ(c.set, set) << c.what;
        // Freed before the data is fetched, so the bytes compared below must come from a copy that
        // the source made for itself.
        ReleaseStgMedium(&medium);
        STGMEDIUM got = {};
        // A failed assertion stops here, before the memory of an unfilled medium could be locked.
        ASSERT_EQ(set, pData->GetData(&formatEtc, &got)) << c.what;
        if (set == S_OK) {
            EXPECT_EQ(0, memcmp(GlobalLock(got.hGlobal), "bits", 4)) << c.what;
            GlobalUnlock(got.hGlobal);
            ReleaseStgMedium(&got);
        }
    }
}

// The drags run OLE's own loop: no mouse button is down, so the drop lands at
// once on the window under the cursor.
class RealDrag : public testing::Test
{
protected:
    void SetUp() override
    {
        // OLE finds the target by the cursor position. The check that follows makes sure no other
        // window covers that point, since the drop would land there instead.
        ASSERT_TRUE(SetCursorPos(100, 100));
        ASSERT_EQ(drop.window.m_hWnd, WindowFromPoint(POINT{100, 100}));
    }
    // Puts a real one-byte file on disk, so that the dropped path names something that exists.
    CString File(LPCSTR name)
    {
        CString path = folder / name;
        testsupport::WriteFileBytes(path, "x");
        return path;
    }

    testsupport::TempFolder folder;
    DropTestWindow drop;
};

TEST_F(RealDrag, OwnFilesAreOfferedForCopyingAndDropWithoutCtrl)
{
    CStringArray paths;
    paths.Add(File("a.mp3"));
    paths.Add(File("b.wav"));
    // The call returns when the drag is over, so the drop message can be looked for straight away.
    // DWORD gives both sides of the comparison the same unsigned type, as the effect constants are
    // plain integers.
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, KorDragFiles(nullptr, paths));
    ASSERT_TRUE(drop.TakeDropMessage());
    EXPECT_EQ((std::vector<CString>{paths[0], paths[1]}), drop.Files());
}

class ListDrag : public RealDrag
{
protected:
    void SetUp() override
    {
        RealDrag::SetUp();
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 1));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
        for (int i = 0; i < 7; ++i) {
            CString name;
            name.Format("f%d.mp3", i);
            File(name);
            list.InsertItem(i, name);
        }
        // Rows 0 and 3 stay unselected, which leaves a gap before and inside the selection: the
        // names must follow the selected rows and not a range.
        for (int i : {1, 2, 4, 5, 6})
            list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Builds by hand the notification a list sends when a drag begins. Row 1 is the row under the
    // mouse, yet all the selected rows are expected to be dragged.
    DROPEFFECT BeginDrag(HWND hFrom, LPCSTR folderPath)
    {
        NMLISTVIEW notification = {};
        notification.hdr.hwndFrom = hFrom;
        notification.hdr.code = LVN_BEGINDRAG;
        notification.iItem = 1;
        notification.ptAction = CPoint(5, 5);
        return KorDragListViewFiles(nullptr, &notification.hdr, folderPath);
    }

    CTestParent parent;  // hidden: the drop lands on the drop window
    CListCtrl list;
};

TEST_F(ListDrag, FiveSelectedRowsGiveFiveNamesAfterTheFolderWithOneBackslash)
{
    // The same five paths must come out whether or not a backslash has been added to the folder,
    // so neither a missing nor a doubled separator gets through.
    for (const CString& folderPath : {folder.Path(), folder.Path() + "\\"}) {
        EXPECT_EQ(DWORD{DROPEFFECT_COPY}, BeginDrag(list.m_hWnd, folderPath)) << folderPath.GetString();
        ASSERT_TRUE(drop.TakeDropMessage()) << folderPath.GetString();
        EXPECT_EQ((std::vector<CString>{folder / "f1.mp3", folder / "f2.mp3", folder / "f4.mp3", folder / "f5.mp3",
                                        folder / "f6.mp3"}),
                  drop.Files())
            << folderPath.GetString();
    }
}

TEST_F(ListDrag, ANotifyingWindowThatIsNoListControlObjectStartsNothing)
{
    // Created through Windows directly, so it is a list view to the system but has no CListCtrl
    // object attached to it.
    HWND hBare = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 100, 100, parent.m_hWnd, nullptr, nullptr,
                               nullptr);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, BeginDrag(hBare, folder.Path()));
    EXPECT_FALSE(drop.TakeDropMessage());
    DestroyWindow(hBare);
}

// For an image, first and last are the outermost selected rows that count, and the height runs
// from the top of one to the bottom of the other.
struct DragImageCase
{
    std::vector<int> selected;
    int first;  // the rows whose bounds the image covers, -1: no image
    int last;
};

TEST(KorCreateListDragImage, CoversTheSelectedRowsFromTheTopAndNoneWithoutASelection)
{
    CTestParent parent;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150), &parent, 1));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    // The columns add up to 120 + 150 = 270 pixels in a list 200 wide, so the image width has to
    // be cut to the client area.
    list.InsertColumn(1, "Size", LVCFMT_LEFT, 150);
    for (int i = 0; i < 30; ++i)
        list.InsertItem(i, "row");
    // Scrolls to the last of the 30 rows, so that there are rows above the visible top to select.
    list.EnsureVisible(29, FALSE);
    const int top = list.GetTopIndex();
    // Keeps top - 2 and top - 1 valid row numbers in the cases below.
    ASSERT_GT(top, 3);
    CRect client;
    list.GetClientRect(&client);

    // In the first case row top + 2 is not selected but lies between two that are, so the image is
    // three rows high. In the third, top - 2 is out of sight and the image shrinks to the single
    // row top + 2.
    const DragImageCase cases[] = {
        {{top + 1, top + 3}, top + 1, top + 3},
        {{top}, top, top},
        {{top - 2, top + 2}, top + 2, top + 2},  // rows above the top are left out
        {{}, -1, -1},
        {{top - 1}, -1, -1},
    };
    for (const auto& c : cases) {
        // The list is shared by the cases, so the selection of the previous one has to be cleared.
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED);
        for (int row : c.selected)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        std::unique_ptr<CImageList> image = KorCreateListDragImage(&list);
        if (c.first < 0) {
            EXPECT_EQ(nullptr, image) << c.selected.size() << " rows";
            continue;
        }
        ASSERT_NE(nullptr, image) << c.first;
        CRect first, last;
        list.GetItemRect(c.first, &first, LVIR_BOUNDS);
        list.GetItemRect(c.last, &last, LVIR_BOUNDS);
        int cx = 0, cy = 0;
        // The rows form one tall picture and not one picture per row.
        EXPECT_EQ(1, image->GetImageCount());
        ASSERT_TRUE(ImageList_GetIconSize(image->GetSafeHandle(), &cx, &cy));
        EXPECT_EQ(client.right, cx) << c.first;  // the rows are wider than the list
        EXPECT_EQ(last.bottom - first.top, cy) << c.first;
    }
}

}  // namespace
