/*
 * Pins the bytes that the old convert entry and its list write to an MFC archive, and what comes
 * back from them. StoreBytes turns a Serialize call into a string and Load feeds such a string to
 * another object, so the tests can compare both the exact format and the round trip. An entry
 * keeps its path and two flags, the list just a marker. The last test creates both classes through
 * their runtime class, as an archive does.
 */
#include "ConvertDVD/ConvertInfoOld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string StoreBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // The archive buffers its output, so it has to be closed before the file's length is read.
        ar.Close();
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    // Indexing the first character for writing needs a string that is not empty.
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// The string is taken by value because the memory file works directly on its buffer. That buffer
// must be writable and outlive the archive, and the caller's bytes stay untouched.
void Load(std::string bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(reinterpret_cast<BYTE*>(&bytes[0]), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    load(ar);
}

}  // namespace

TEST(ConvertInfoOldArchive, AnEntryKeepsPathAndFlagsOnly)
{
    CConvertInfoOld stored("D:\\", 1);
    stored.m_bSelected = 1;
    stored.m_bHasCddb = 1;
    stored.m_strArtist = "Some Artist";
    stored.m_nYear = 1999;
    stored.m_titles.resize(2);
    const std::string bytes = StoreBytes([&](CArchive& ar) { stored.Serialize(ar); });
    // 4 + 4 + 1 + 3 + 1 = 13 bytes. The length is given because the zero bytes would otherwise end
    // the string. \x03 is the length of the path and stands in a literal of its own, since \x03D
    // would be read as one hexadecimal escape.
    EXPECT_EQ(std::string("\x02\x9F\0\0"
                          "\x01\0\0\0"
                          "\x03"
                          "D:\\"
                          "\x01",
                          13),
              bytes);

    CConvertInfoOld loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(CString("D:\\"), loaded.m_strPath);
    EXPECT_EQ(1, loaded.m_bScanned);
    EXPECT_EQ(1, loaded.m_bSelected);
    EXPECT_EQ(0, loaded.m_bHasCddb);
    EXPECT_EQ(CString(), loaded.m_strArtist);
    EXPECT_EQ(1900, loaded.m_nYear);
    EXPECT_TRUE(loaded.m_titles.empty());

    CConvertInfoOld file("C:\\clip.avi");
    // Loads into the object that already holds the first entry, so both flags must be overwritten
    // with 0 and not merely left alone.
    Load(StoreBytes([&](CArchive& ar) { file.Serialize(ar); }), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(CString("C:\\clip.avi"), loaded.m_strPath);
    EXPECT_EQ(0, loaded.m_bScanned);
    EXPECT_EQ(0, loaded.m_bSelected);
}

TEST(ConvertInfoOldArchive, TheListKeepsItsMarkerAndNotItsEntries)
{
    CConvertInfoListOld list(1);
    CStringArray paths;
    paths.Add("C:\\a.avi");
    paths.Add("C:\\b.mpg");
    list.AddFileEntries(paths);
    ASSERT_EQ(2, list.m_entries.GetCount());
    EXPECT_EQ(CString("C:\\a.avi"), list.GetFirstEntry()->m_strPath);
    EXPECT_EQ(0, list.GetFirstEntry()->m_bScanned);
    EXPECT_EQ(CString("C:\\b.mpg"), list.m_entries.GetTail()->m_strPath);

    const std::string bytes = StoreBytes([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(std::string("\xE2\x79\0\0", 4), bytes);
    CConvertInfoListOld loaded;
    // The extra bytes stand for whatever follows the list in an archive; loading must neither need
    // them nor take them for entries.
    Load(bytes + "more", [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(0, loaded.m_entries.GetCount());

    list.RemoveAll();
    EXPECT_EQ(nullptr, list.GetFirstEntry());
}

TEST(ConvertInfoOldArchive, ArchivesCreateTheClassesByName)
{
    // CreateObject hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CObject> entry(RUNTIME_CLASS(CConvertInfoOld)->CreateObject());
    auto* info = dynamic_cast<CConvertInfoOld*>(entry.get());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(CString(), info->m_strPath);
    EXPECT_EQ(0, info->m_bScanned);
    std::unique_ptr<CObject> list(RUNTIME_CLASS(CConvertInfoListOld)->CreateObject());
    auto* titles = dynamic_cast<CConvertInfoListOld*>(list.get());
    ASSERT_NE(nullptr, titles);
    EXPECT_EQ(0, titles->m_flag);
}
