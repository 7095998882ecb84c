// The source chooser of a DVD job: recorders of the device list, a DVD
// folder or an image file; what the data exchange works out for the page.
#include "FakeDriveList.h"
#include "FakeSystemDialogs.h"
#include "KORPhyDriveCombo.h"
#include "MovieDisc.h"
#include "ChooserTestParent.h"
#include "support/MappedDrive.h"

#include <gtest/gtest.h>

namespace {

const int COMBO_ID = CHOOSER_ID;
// A drive's source value holds the first number given to Add in its top byte and the second in its
// second-lowest byte: 1 and 2 give 0x01000200.
const DWORD RECORDER = 0x01000200;
const DWORD SECOND_RECORDER = 0x02000100;
const ULONGLONG VIDEO_TS_FILES = 16000069576ULL;

class PhyDriveCombo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.IsMapped());
        // The last argument decides whether the chooser lists the drive, so the second entry is
        // left out. The third has no drive letter and serves as the drive that cannot be read.
        drives.Add(1, 2, "(R:) Pellworth DVD-RW", drive.Letter(), true);
        drives.Add(1, 3, "(S:) Pellworth DVD-ROM", "S", false);
        drives.Add(2, 1, "(Q:) Pellworth BD-RE", "", true);
        // The window is made plainly and stays unattached; the first exchange ties it to combo.
        hCombo = CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 300, 200,
                               parent.m_hWnd, reinterpret_cast<HMENU>(COMBO_ID), nullptr, nullptr);
        doc.m_strImageFilter = "Images (*.iso)|*.iso||";
    }
    // The entry as a page adds it before the first exchange.
    void AddEntry(UINT nTextId, DWORD data)
    {
        char text[128];
        LoadStringA(GetModuleHandleA(nullptr), nTextId, text, sizeof(text));
        // Goes through raw messages because combo has no window yet. The returned index ties the
        // data to the text just added.
        const LRESULT index = SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageA(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    }
    void Exchange(BOOL bSave, int nID = COMBO_ID)
    {
        // FALSE loads from the document into the control and TRUE saves back. Each call makes a
        // new exchange object, as each UpdateData of a page would.
        CDataExchange dx(&parent, bSave);
        DDX_KorPhyDriveCombo(&dx, doc, combo, nID);
    }
    CString Text(int index) const { return EntryText(combo, index); }
    // Picks the entry with the keyboard as the user does.
    void Choose(int index)
    {
        // SetCurSel would not notify the parent, but keys do. HOME goes to entry 0 and each DOWN
        // one further, so entries on the way are selected too. HOME on entry 0 changes nothing,
        // which is why tests select another entry first.
        combo.SetFocus();
        combo.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        for (int i = 0; i < index; ++i)
            combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    }
    static ULONGLONG Capacity(LPCSTR root)
    {
        // If the call fails, the zero stays and is returned.
        ULARGE_INTEGER total = {};
        GetDiskFreeSpaceExA(root, nullptr, &total, nullptr);
        return total.QuadPart;
    }

    MovieDisc disc;
    // The drive is mapped to the disc's folder, so disc must be declared first. Destruction runs
    // the other way round: the mapping goes before the folder.
    testsupport::MappedDrive drive{disc.Root()};
    FakeDriveList drives;
    CChooserTestParent parent;
    HWND hCombo = nullptr;
    CKORPhyDriveDoc doc;
    CKORPhyDriveCombo combo;
};

TEST_F(PhyDriveCombo, TheFirstExchangeListsTheRecordersAndDescribesTheDiscOfTheDocumentsDrive)
{
    doc.m_nSource = static_cast<int>(RECORDER);
    Exchange(FALSE);
    // Three drives were added, but only the two marked true appear.
    ASSERT_EQ(2, combo.GetCount());
    EXPECT_EQ(CString("(Q:) Pellworth BD-RE"), Text(1));
    EXPECT_EQ(RECORDER, static_cast<DWORD>(combo.GetItemData(0)));
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_EQ(&doc, combo.m_pDoc);

    EXPECT_EQ(drive.Letter(), doc.m_strDrive);
    EXPECT_EQ(CString("MOVIEDISC"), doc.m_strVolumeLabel);
    const ULONGLONG capacity = Capacity(drive.Root());
    EXPECT_GT(capacity, MovieDisc::LARGEST_TITLE_SET);
    EXPECT_EQ(capacity, doc.m_nDiscCapacity);
    EXPECT_EQ(MovieDisc::LARGEST_TITLE_SET, doc.m_nLargestTitleSet);
    EXPECT_EQ(capacity, doc.m_nSize);
    CString capacityText;
    // Sizes are shown in whole megabytes of 1048576 bytes, rounded down.
    capacityText.Format("%I64u MB", capacity / 1048576);
    EXPECT_EQ(capacityText, doc.m_strSize);

    // With the largest title set only, a later exchange takes its size.
    doc.m_bLargestTitleSetOnly = true;
    // The flag is read anew on every exchange: size and text switch from the whole disc to the
    // largest title set.
    Exchange(FALSE);
    EXPECT_EQ(MovieDisc::LARGEST_TITLE_SET, doc.m_nSize);
    EXPECT_EQ(CString("4291 MB"), doc.m_strSize);
}

TEST_F(PhyDriveCombo, ADriveThatCannotBeReadLeavesTheLabelEmptyAndTheSizesZero)
{
    doc.m_nSource = static_cast<int>(SECOND_RECORDER);
    // The old label must be cleared, not kept, when the drive gives none.
    doc.m_strVolumeLabel = "old";
    Exchange(FALSE);
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_EQ(CString(), doc.m_strDrive);
    EXPECT_EQ(CString(), doc.m_strVolumeLabel);
    EXPECT_EQ(0u, doc.m_nDiscCapacity);
    EXPECT_EQ(0u, doc.m_nLargestTitleSet);
    EXPECT_EQ(CString("0 MB"), doc.m_strSize);
}

TEST_F(PhyDriveCombo, WithoutTheDocumentsSourceAFirstFolderEntryIsTakenAndDescribedByItsTitleAndSize)
{
    // Entries added before the first exchange stay in front: folder 0, image 1, then the two
    // recorders, four in all.
    AddEntry(30130, KOR_SOURCE_FOLDER);
    AddEntry(30131, KOR_SOURCE_IMAGE);
    doc.m_strFolderPath = disc.VideoTs();
    // This value matches no entry, so the choice falls to the folder entry at the top and is
    // written back into the document.
    doc.m_nSource = 0x05050505;
    doc.m_nSize = 99;
    Exchange(FALSE);
    EXPECT_EQ(4, combo.GetCount());
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_EQ(static_cast<int>(KOR_SOURCE_FOLDER), doc.m_nSource);
    // The title is the name of the folder that holds VIDEO_TS, which is the last part of the
    // disc's root path.
    const CString folderName = disc.Root().Mid(disc.Root().ReverseFind('\\') + 1);
    EXPECT_EQ(folderName, doc.m_strVolumeLabel);
    EXPECT_EQ(CString("15258 MB"), doc.m_strSize);
    // For a folder only the text carries the size; the number is set to 0, so the 99 is gone.
    EXPECT_EQ(0u, doc.m_nSize);
    EXPECT_EQ(15258u, VIDEO_TS_FILES / 1048576);
}

TEST_F(PhyDriveCombo, SavingTakesTheChosenEntryAndALaterExchangeWithoutChoiceDisablesTheCombo)
{
    // Without the document's source and without a folder entry: the first drive.
    Exchange(FALSE);
    EXPECT_EQ(0, combo.GetCurSel());
    // Even a loading exchange writes the source it fell back to into the document.
    EXPECT_EQ(static_cast<int>(RECORDER), doc.m_nSource);
    Choose(1);
    Exchange(TRUE);
    EXPECT_EQ(static_cast<int>(SECOND_RECORDER), doc.m_nSource);

    // -1 means no selection. The exchange then disables the combo and leaves the label alone.
    combo.SetCurSel(-1);
    doc.m_strVolumeLabel = "kept";
    Exchange(FALSE);
    EXPECT_FALSE(combo.IsWindowEnabled());
    EXPECT_EQ(CString("kept"), doc.m_strVolumeLabel);
    // The document last saved the second recorder, yet the first one's disc is described: a later
    // exchange goes by the selection it finds in the combo.
    combo.SetCurSel(0);
    Exchange(FALSE);
    EXPECT_TRUE(combo.IsWindowEnabled());
    EXPECT_EQ(CString("MOVIEDISC"), doc.m_strVolumeLabel);
}

TEST_F(PhyDriveCombo, AMissingControlCannotBeSubclassed)
{
    bool thrown = false;
    try {
        Exchange(FALSE, 4711);
    } catch (CNotSupportedException* e) {
        // MFC throws its exceptions as pointers, so the handler has to free the object with
        // Delete.
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

class SourceEntries : public PhyDriveCombo
{
protected:
    void SetUp() override
    {
        PhyDriveCombo::SetUp();
        // The order gives the indexes the tests use: folder 0, image 1, recorders 2 and 3. The
        // document's source selects entry 2.
        AddEntry(30130, KOR_SOURCE_FOLDER);
        AddEntry(30131, KOR_SOURCE_IMAGE);
        doc.m_nSource = static_cast<int>(RECORDER);
        Exchange(FALSE);
        ASSERT_EQ(4, combo.GetCount());
        // Clears the count so that only changes made by the test itself are counted.
        parent.selectionChanges = 0;
    }
    CFakeSystemDialogs dialogs;
};

TEST_F(SourceEntries, AChosenFolderHoldingADvdBecomesTheFolderEntry)
{
    doc.m_strFolderPath = "D:\\Earlier";
    const struct
    {
        CString answer;
        CString shown;
    } cases[] = {
        {disc.Root(), disc.VideoTs()},
        {disc.VideoTs() + "\\", disc.VideoTs()},
    };
    for (const auto& c : cases) {
        // The first answer is the disc's root, where the VIDEO_TS folder below it is taken; the
        // second is VIDEO_TS itself with a backslash at the end, which is dropped.
        dialogs.answer = c.answer;
        Choose(0);
        EXPECT_EQ(0, combo.GetCurSel());
        EXPECT_EQ(c.shown, Text(0));
        EXPECT_EQ(KOR_SOURCE_FOLDER, static_cast<DWORD>(combo.GetItemData(0)));
        EXPECT_EQ(c.shown, doc.m_strFolderPath);
        // Moves away from entry 0 without notifying the parent, so that the next HOME is a change
        // again and the count stays at one per case.
        combo.SetCurSel(2);
    }
    ASSERT_EQ(2u, dialogs.folderRequests.size());
    EXPECT_EQ(CString("Please select the folder where the movie files are located"),
              dialogs.folderRequests[0].strTitle);
    EXPECT_EQ(CString("D:\\Earlier"), dialogs.folderRequests[0].strStart);
    EXPECT_EQ(parent.m_hWnd, dialogs.folderRequests[0].hOwner);
    // The second browser starts at the folder that the first one stored, no longer at the earlier
    // path.
    EXPECT_EQ(disc.VideoTs(), dialogs.folderRequests[1].strStart);
    // The parent hears of every change.
    EXPECT_EQ(2, parent.selectionChanges);
}

TEST_F(SourceEntries, AFolderWithoutBothDvdFilesOrACancelledBrowserChoosesTheFirstEntry)
{
    testsupport::TempFolder halfDvd;
    // One of the DVD files alone is not enough. The empty answer of the second round stands for a
    // cancelled browser.
    testsupport::WriteFileBytes(halfDvd / "VIDEO_TS.IFO", "ifo");
    for (const CString& answer : {halfDvd.Path(), CString()}) {
        dialogs.answer = answer;
        // Starts on the last entry so that HOME really changes the selection.
        combo.SetCurSel(3);
        Choose(0);
        EXPECT_EQ(0, combo.GetCurSel());
        EXPECT_EQ(CString("Select a disk folder ..."), Text(0));
        EXPECT_EQ(CString(), doc.m_strFolderPath);
    }
}

TEST_F(SourceEntries, AChosenImageBecomesTheImageEntryAndTheFolderEntryShowsItsIdleTextAgain)
{
    dialogs.answer = disc.Root();
    Choose(0);
    ASSERT_EQ(disc.VideoTs(), Text(0));

    const CString image = disc.Root() + "\\film.iso";
    // 5 bytes over 3 MB, so the shown size must be rounded down to "3 MB".
    ASSERT_TRUE(MakeSparseFile(image, 3 * 1048576 + 5));
    // The file dialog should open where the previous image was: the folder part of this path, with
    // its backslash.
    doc.m_strImagePath = "D:\\Images\\old.iso";
    dialogs.answer = image;
    Choose(1);
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_EQ(image, Text(1));
    EXPECT_EQ(KOR_SOURCE_IMAGE, static_cast<DWORD>(combo.GetItemData(1)));
    EXPECT_EQ(image, doc.m_strImagePath);
    // Only one of the two entries shows a path at a time; choosing the image puts the folder entry
    // back to its prompt but keeps its data value.
    EXPECT_EQ(CString("Select a disk folder ..."), Text(0));
    EXPECT_EQ(KOR_SOURCE_FOLDER, static_cast<DWORD>(combo.GetItemData(0)));
    ASSERT_EQ(1u, dialogs.fileRequests.size());
    const KorFileRequest& request = dialogs.fileRequests[0];
    EXPECT_TRUE(request.bOpen);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST), request.dwFlags);
    EXPECT_EQ(CString("Images (*.iso)|*.iso||"), request.strFilter);
    EXPECT_EQ(CString("D:\\Images\\"), request.strInitialFolder);

    // The page's next exchange describes the image.
    Exchange(FALSE);
    EXPECT_EQ(static_cast<int>(KOR_SOURCE_IMAGE), doc.m_nSource);
    EXPECT_EQ(CString("3 MB"), doc.m_strSize);
    // The title of an image is the name of the folder it lies in, here the disc's root.
    const CString folderName = disc.Root().Mid(disc.Root().ReverseFind('\\') + 1);
    EXPECT_EQ(folderName, doc.m_strVolumeLabel);
    EXPECT_EQ(0u, doc.m_nSize);

    // A cancelled file dialog keeps the image and chooses the first entry.
    dialogs.answer.Empty();
    Choose(1);
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_EQ(image, Text(1));
}

TEST(KorSourceTitle, AnImageMeasuresItsFileAndAFolderItsFiles)
{
    testsupport::TempFolder folder;
    CreateDirectoryA(folder / "Film", nullptr);
    // The sizes show the rounding. The large image alone is 5000000000 / 1048576 = 4768 MB. All
    // three files make 5003097152 bytes, 4771 MB; without the small one it would be 4770. The
    // small image is under one megabyte and gets an empty text.
    ASSERT_TRUE(MakeSparseFile(folder / "Film\\small.iso", 1000000));
    ASSERT_TRUE(MakeSparseFile(folder / "Film\\large.iso", 5000000000ULL));
    ASSERT_TRUE(MakeSparseFile(folder / "Film\\part.vob", 2097152));
    const struct
    {
        DWORD source;
        CString folder;
        CString image;
        const char* sizeText;
        CString title;
    } cases[] = {
        {KOR_SOURCE_IMAGE, "", folder / "Film\\large.iso", "4768 MB", "Film"},
        {KOR_SOURCE_IMAGE, "", folder / "Film\\small.iso", "", "Film"},
        {KOR_SOURCE_FOLDER, folder / "Film", folder / "Film\\large.iso", "4771 MB",
         folder.Path().Mid(folder.Path().ReverseFind('\\') + 1)},
        {KOR_SOURCE_FOLDER, "", "", "", "HDD Selected"},
        {RECORDER, "D:\\VIDEO_TS", "", "", "HDD Selected"},
    };
    // An image is titled by its own folder, a folder by the one above it. An empty folder path, or
    // a drive as source, gives the general title and no size, even where a folder path is set.
    for (const auto& c : cases) {
        CKORPhyDriveDoc doc;
        doc.m_nSource = static_cast<int>(c.source);
        doc.m_strFolderPath = c.folder;
        doc.m_strImagePath = c.image;
        // Starting from "old" proves that both outputs are written in every case, also when the
        // result is empty.
        CString sizeText = "old", title = "old";
        KorSourceTitle(doc, sizeText, title);
        EXPECT_EQ(CString(c.sizeText), sizeText) << static_cast<LPCSTR>(c.image) << static_cast<LPCSTR>(c.folder);
        EXPECT_EQ(c.title, title) << static_cast<LPCSTR>(c.image) << static_cast<LPCSTR>(c.folder);
    }
}

TEST(CKORPhyDriveDoc, KeepsOnlyTheSourceInAnArchive)
{
    CKORPhyDriveDoc stored;
    stored.m_nSource = static_cast<int>(RECORDER);
    stored.m_strFolderPath = "C:\\Movie";
    CMemFile file;
    {
        // The inner block ends the archive, which flushes its buffer into the file before the
        // length is read.
        CArchive archive(&file, CArchive::store);
        stored.Serialize(archive);
    }
    // Four bytes are the one int of the source; the folder path set above takes no room.
    EXPECT_EQ(4u, file.GetLength());
    // The file position is at the end after storing, so reading needs it back at the start.
    file.SeekToBegin();
    CKORPhyDriveDoc loaded;
    CArchive archive(&file, CArchive::load);
    loaded.Serialize(archive);
    EXPECT_EQ(static_cast<int>(RECORDER), loaded.m_nSource);
    EXPECT_EQ(CString(), loaded.m_strFolderPath);
}

TEST(KorEnableDlgItem, EnablesOrDisablesAnItemThatExists)
{
    CTestParent parent;
    HWND hItem = CreateWindowA("BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, reinterpret_cast<HMENU>(33),
                               nullptr, nullptr);
    CDataExchange dx(&parent, FALSE);
    KorEnableDlgItem(&dx, 33, FALSE);
    EXPECT_FALSE(IsWindowEnabled(hItem));
    KorEnableDlgItem(&dx, 33, TRUE);
    EXPECT_TRUE(IsWindowEnabled(hItem));
    // There is no item 34. Nothing is checked afterwards; the call just has to return without an
    // exception.
    KorEnableDlgItem(&dx, 34, FALSE);
}

}  // namespace
