/*
 * Pins the archive format of conversion entries and their list byte by byte, and the behaviour of
 * loads that fail. Builders make two sample entries and the bytes expected for them; the tests
 * store the entries and compare, or load the same bytes, whole or damaged, and look at the result.
 * The rule throughout is that a load takes effect completely or not at all. A load that succeeds
 * is expected to give the cause -1, a failing one a CArchiveException cause.
 */
#include "ArchiveBytes.h"

#include <ConvertInfo.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const GUID kSomeKind = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
const char kFileEntryHex[] = "03 9F 00 00 00 00 00 00 00 08 43 3A 5C 61 2E 61 76 69 01 00 "
                             "44 33 22 11 66 55 88 77 01 02 03 04 05 06 07 08";
const char kDiscEntryHex[] = "03 9F 00 00 02 00 00 00 05 4D 4F 56 49 45 03 44 3A 5C 00 01 "
                             "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
const char kNewClassTagHex[] = "FF FF 00 00 0C 00 43 43 6F 6E 76 65 72 74 49 6E 66 6F";  // "CConvertInfo", schema 0

// The caller owns the new entry: one test holds it in a unique_ptr, others add it to a list.
CConvertInfo* FileEntry()
{
    auto* entry = new CConvertInfo("C:\\a.avi", ConvertKindFile);
    entry->sourceKind = kSomeKind;
    return entry;
}

// Differs from FileEntry in kind, name and both flags, and leaves sourceKind at its default, which
// the load test expects to be GUID_NULL.
CConvertInfo* DiscEntry()
{
    auto* entry = new CConvertInfo("D:\\", ConvertKindDvd);
    entry->name = "MOVIE";
    entry->enabled = false;
    entry->recordAfterConverting = true;
    return entry;
}

// The count is passed as hex text so that a test can state one that doesn't match the objects
// following it.
std::string ListBytes(const std::string& count, const std::string& objects)
{
    return Dword(31202) + Bytes(count) + objects;
}

// MFC writes the class name ahead of the first object only. The second object begins with 01 80, a
// reference back to class number 1, so the order of the two entries matters to these bytes.
std::string TwoEntryList()
{
    return ListBytes("02 00", Bytes(kNewClassTagHex) + Bytes(kFileEntryHex) + Bytes("01 80") + Bytes(kDiscEntryHex));
}

// An entry whose fields a failed load must leave as they are.
struct Witness : CConvertInfo
{
    Witness() : CConvertInfo("E:\\kept.mpg", ConvertKindPrograms)
    {
        name = "kept";
        enabled = false;
        sourceKind = kSomeKind;
    }
    // recordAfterConverting is not set by the constructor above, so its default of false is part
    // of what is compared.
    bool Unchanged() const
    {
        return path == "E:\\kept.mpg" && kind == ConvertKindPrograms && name == "kept" && !enabled &&
               !recordAfterConverting && sourceKind == kSomeKind;
    }
};

std::vector<CString> PathsOf(const CConvertInfoList& list)
{
    std::vector<CString> paths;
    // GetNext returns the entry at pos and then moves pos on, which is why the loop header has no
    // step.
    for (POSITION pos = list.entries.GetHeadPosition(); pos != nullptr;)
        paths.push_back(list.entries.GetNext(pos)->path);
    return paths;
}

}  // namespace

TEST(ConvertInfoArchive, StoresItsFieldsInTheMarkerForm)
{
    std::unique_ptr<CConvertInfo> file(FileEntry()), disc(DiscEntry());
    EXPECT_EQ(kFileEntryHex, Hex(StoreBytes([&](CArchive& ar) { file->Serialize(ar); })));
    EXPECT_EQ(kDiscEntryHex, Hex(StoreBytes([&](CArchive& ar) { disc->Serialize(ar); })));
}

TEST(ConvertInfoArchive, ListStoresTheClassOnceThenReferencesIt)
{
    CConvertInfoList list;
    list.entries.AddTail(FileEntry());
    list.entries.AddTail(DiscEntry());
    EXPECT_EQ(Hex(TwoEntryList()), Hex(StoreBytes([&](CArchive& ar) { list.Serialize(ar); })));
}

TEST(ConvertInfoArchive, ListLoadsItsEntriesByClassNameWithTheirFields)
{
    CConvertInfoList list;
    ASSERT_EQ(-1, LoadCause(TwoEntryList(), [&](CArchive& ar) { list.Serialize(ar); }));
    // Stops the test on a wrong count, because GetHead and GetTail below need a list that isn't
    // empty.
    ASSERT_EQ(2, list.entries.GetCount());
    const CConvertInfo* file = list.entries.GetHead();
    const CConvertInfo* disc = list.entries.GetTail();
    EXPECT_EQ(CString("C:\\a.avi"), file->path);
    EXPECT_EQ(ConvertKindFile, file->kind);
    EXPECT_TRUE(file->name.IsEmpty());
    EXPECT_TRUE(file->enabled);
    EXPECT_FALSE(file->recordAfterConverting);
    EXPECT_EQ(kSomeKind, file->sourceKind);
    EXPECT_EQ(CString("D:\\"), disc->path);
    EXPECT_EQ(ConvertKindDvd, disc->kind);
    EXPECT_EQ(CString("MOVIE"), disc->name);
    EXPECT_FALSE(disc->enabled);
    EXPECT_TRUE(disc->recordAfterConverting);
    EXPECT_EQ(GUID_NULL, disc->sourceKind);
    EXPECT_TRUE(disc->titles.empty()) << "titles are not stored";
}

// Both forms have the kind as their second value and differ in the first, which is either the
// marker 40707 or a smaller number from an older archive. The pair {0, 2} must therefore load as
// kind 2, whatever the first value says.
TEST(ConvertInfoArchive, KindsReadBackAsStoredInBothForms)
{
    const struct
    {
        long first;  // the marker, or an older archive's first value
        long kind;
    } cases[] = {{40707, 0}, {40707, 1}, {40707, 2}, {1, 0}, {1, 1}, {0, 2}};
    for (const auto& c : cases) {
        // The sample entry's first eight bytes, marker and kind, are replaced by the two values of
        // the case, four bytes each; the remaining fields stay as they were.
        const std::string bytes = Dword(c.first) + Dword(c.kind) + Bytes(kFileEntryHex).substr(8);
        CConvertInfo entry;
        EXPECT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) { entry.Serialize(ar); })) << c.first << " " << c.kind;
        EXPECT_EQ(c.kind, entry.kind) << c.first;
        EXPECT_EQ(CString("C:\\a.avi"), entry.path) << c.first << " " << c.kind;
        EXPECT_EQ(kSomeKind, entry.sourceKind);
    }
}

TEST(ConvertInfoArchive, AnUnknownKindFailsTheLoadAndLeavesTheEntry)
{
    // The accepted kinds are 0 to 2, so 3 and -1 lie just outside the range. 40707 puts the
    // marker's own value where the kind belongs.
    for (long kind : {3L, -1L, 40707L}) {
        const std::string bytes = Dword(40707) + Dword(kind) + Bytes(kFileEntryHex).substr(8);
        Witness entry;
        EXPECT_EQ(CArchiveException::genericException, LoadCause(bytes, [&](CArchive& ar) { entry.Serialize(ar); }))
            << kind;
        EXPECT_TRUE(entry.Unchanged()) << kind;
    }
}

TEST(ConvertInfoArchive, EveryTruncationFailsTheLoadAndLeavesTheEntry)
{
    const std::string bytes = Bytes(kDiscEntryHex);
    // Runs from no bytes at all to one byte short of the whole entry, so the end is met inside
    // each field and between fields. Every such load must fail before the entry is touched.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Witness entry;
        EXPECT_EQ(CArchiveException::endOfFile,
                  LoadCause(bytes.substr(0, length), [&](CArchive& ar) { entry.Serialize(ar); }))
            << length;
        EXPECT_TRUE(entry.Unchanged()) << length;
    }
}

// The list held one entry before the load and must hold exactly that one afterwards. With the
// second entry cut, the first has already been read in full and still must not appear. In "the
// same entry twice" the class has number 1 and the first object number 2, so 02 00 refers to that
// object again instead of bringing a new one.
TEST(ConvertInfoArchive, AListThatCannotBeRightFailsAndKeepsWhatTheListHeld)
{
    const struct
    {
        const char* what;
        std::string bytes;
        int cause;
    } cases[] = {
        {"count beyond the entries", ListBytes("FF FF FF FF FF FF", Bytes(kNewClassTagHex) + Bytes(kFileEntryHex)),
         CArchiveException::endOfFile},
        {"second entry cut", TwoEntryList().substr(0, TwoEntryList().size() - 5), CArchiveException::endOfFile},
        {"the same entry twice", ListBytes("02 00", Bytes(kNewClassTagHex) + Bytes(kFileEntryHex) + Bytes("02 00")),
         CArchiveException::badIndex},
        {"a null entry", ListBytes("01 00", Bytes("00 00")), CArchiveException::badIndex},
        {"an object of another class",
         ListBytes("01 00", Bytes("FF FF 00 00 0E 00") + "CAvEncConfList" + Dword(40816) + Dword(0)),
         CArchiveException::badClass},
    };
    for (const auto& c : cases) {
        CConvertInfoList list;
        list.entries.AddTail(new CConvertInfo("E:\\kept.mpg"));
        EXPECT_EQ(c.cause, LoadCause(c.bytes, [&](CArchive& ar) { list.Serialize(ar); })) << c.what;
        EXPECT_EQ(std::vector<CString>{"E:\\kept.mpg"}, PathsOf(list)) << c.what;
    }
}

TEST(ConvertInfoArchive, ALoadedListComesAfterWhatTheListHeld)
{
    CConvertInfoList list;
    list.entries.AddTail(new CConvertInfo("E:\\kept.mpg"));
    ASSERT_EQ(-1, LoadCause(TwoEntryList(), [&](CArchive& ar) { list.Serialize(ar); }));
    EXPECT_EQ((std::vector<CString>{"E:\\kept.mpg", "C:\\a.avi", "D:\\"}), PathsOf(list));
}

// Loading finds a class by the name in the archive, so renaming one of these classes or changing
// its schema from 0 would break the reading of stored lists.
TEST(ConvertInfoArchive, TheClassesAreRegisteredByName)
{
    const struct
    {
        const char* name;
        const CRuntimeClass* runtimeClass;
    } cases[] = {{"CConvertInfo", RUNTIME_CLASS(CConvertInfo)},
                 {"CConvertInfoList", RUNTIME_CLASS(CConvertInfoList)},
                 {"CAvEncConfList", RUNTIME_CLASS(CAvEncConfList)}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.runtimeClass, CRuntimeClass::FromName(c.name)) << c.name;
        EXPECT_EQ(0u, c.runtimeClass->m_wSchema) << c.name;
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(c.name));
        ASSERT_NE(nullptr, object) << c.name;
        EXPECT_TRUE(object->IsKindOf(c.runtimeClass)) << c.name;
    }
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CConvertInfo"));
    // The cast relies on the loop above, which has shown that this name creates an object of this
    // class.
    const auto* entry = static_cast<const CConvertInfo*>(created.get());
    EXPECT_TRUE(entry->path.IsEmpty());
    EXPECT_EQ(ConvertKindFile, entry->kind);
}
