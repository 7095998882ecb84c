#include "StationList.h"

#include "PlsFile.h"
#include "StationInfo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

StationFields Station(LPCSTR url, DWORD favorites = 0)
{
    StationFields fields = StationFields::ForAddress(url);
    fields.m_dwFavorites = favorites;
    return fields;
}

class StationListTest : public testing::Test
{
protected:
    CString Path() const { return m_folder / "Station.pls"; }
    TempFolder m_folder;
};

}  // namespace

TEST_F(StationListTest, AddingAKnownUrlMergesFavoritesAndMarksDirty)
{
    CStationList list(Path());
    StationEntry* first = list.AddStation(Station("http://a", 0x1), TRUE, FALSE);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(S_OK, list.Save());
    EXPECT_FALSE(list.IsDirty());

    EXPECT_EQ(nullptr, list.AddStation(Station("http://a", 0x4), TRUE, FALSE));
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(1, list.GetCount());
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
    EXPECT_EQ(nullptr, list.AddStation(update, TRUE, FALSE));
    EXPECT_STREQ("", entry->m_strBitrate);
    EXPECT_EQ(3, entry->m_nSplitMode);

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
    CStationList list(Path());
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(nullptr, list.AddStation(Station("http://a", 0x2), TRUE, FALSE));
    EXPECT_EQ(0x2u, list.GetAt(0)->m_dwFavorites);
    EXPECT_EQ(0x0u, list.GetAt(1)->m_dwFavorites);
    EXPECT_EQ(list.GetAt(0), list.FindByUrl("http://a"));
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
        fields.m_dwFavorites = 0x80000001;
        fields.m_nRating = 3;
        fields.m_nSplitSize = 1800;
        fields.m_nSplitMode = 1;
        list.AddStation(fields, TRUE, FALSE);
        list.AddStation(Station("http://b"), TRUE, FALSE);
    }  // saved by the destructor
    CStationList list(Path());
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
    ASSERT_TRUE(CreateDirectoryA(Path() + ".tmp", nullptr));
    EXPECT_EQ(E_FAIL, list.Save());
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
    HANDLE locked = CreateFileA(Path(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    {
        CStationList list(Path());
        EXPECT_EQ(0, list.GetCount());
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
    list.SetDirty(FALSE);

    list.RemoveFavorites(0x2);
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(0x5u, all->m_dwFavorites);
    EXPECT_EQ(0x4u, third->m_dwFavorites);
    ASSERT_EQ(2, list.GetPlsFile().GetFavoriteCount());
    EXPECT_STREQ("C", list.GetPlsFile().GetFavorite(1));

    EXPECT_EQ(1, list.AnyInFavorites(0x4));
    EXPECT_EQ(0, list.AnyInFavorites(0x2));
    list.RemoveFavorites(0x4);
    EXPECT_EQ(0x1u, all->m_dwFavorites);
    EXPECT_EQ(0x0u, third->m_dwFavorites);
}

TEST_F(StationListTest, DeleteStationForgetsItsPointers)
{
    CStationList list(Path());
    StationEntry* a = list.AddStation(Station("http://a"), TRUE, FALSE);
    StationEntry* b = list.AddStation(Station("http://b"), TRUE, FALSE);
    list.SetPlayingStation(b->CreateInfo());
    list.SetDirty(FALSE);

    EXPECT_EQ(1, list.DeleteStation(b));
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(nullptr, list.GetPlayingStation());
    EXPECT_EQ(nullptr, list.GetLastEntry());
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
    EXPECT_EQ(info, entry->CreateInfo());
    EXPECT_EQ(entry, &info->GetEntry());
    EXPECT_STREQ("A", info->GetTitle());
    info->SetStatusText("Stopped");
    EXPECT_STREQ("Stopped", entry->m_strStatus);
    info->SetType("AUDIO/MPEG");
    EXPECT_STREQ("mp3", info->GetType());
    info->SetType("audio/aac");
    EXPECT_STREQ("audio/aac", info->GetType());
    entry->DestroyInfo();
    EXPECT_EQ(nullptr, entry->GetInfo());
}
