/*
 * Checks how an archive tags objects, by comparing stored bytes with hand-built images and then
 * loading them back. Classes and objects draw their indexes from one shared count that starts at
 * 1, in the order they first appear. A new class is spelled out once, and later uses of the class
 * or of an object name its index. The tests also cover the wider tags for large indexes, damaged
 * input, schemas and objects mapped in advance.
 */
#include "ArchiveBytes.h"
#include "TestObjects.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using archivetest::Hex;
using archivetest::Load;
using archivetest::LoadFailure;
using archivetest::Store;
using archivetest::ToHex;

namespace {

// A new class tag with the class's schema and name.
std::string NewClass(const char* schemaHex, const char* name)
{
    // The name's length is a little-endian WORD; its low byte comes from strlen and its high byte
    // is fixed at 00, so names must stay under 256 characters.
    std::string nameLength(1, static_cast<char>(strlen(name)));
    return Hex("FF FF") + Hex(schemaHex) + nameLength + Hex("00") + name;
}

const std::string kTrackClass = NewClass("01 00", "CTrack");
// A track's contents are its title, with a one-byte length in front, and then the seconds as a
// DWORD.
const std::string kTrackA = Hex("01") + "A" + Hex("05 00 00 00");
const std::string kTrackB = Hex("01") + "B" + Hex("06 00 00 00");

void ExpectTrack(const CObject* pOb, const char* title, DWORD seconds)
{
    // A failed ASSERT returns from this helper but not from the calling test. It still keeps the
    // cast below from running on null or on another class.
    ASSERT_NE(nullptr, pOb);
    ASSERT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CTrack)));
    const CTrack* track = static_cast<const CTrack*>(pOb);
    EXPECT_STREQ(title, track->m_title);
    EXPECT_EQ(seconds, track->m_seconds);
}

}  // namespace

TEST(CArchiveObjects, ClassesAndObjectsAreWrittenOnceThenByIndex)
{
    CTrack a("A", 5), b("B", 6);
    CMark m;
    // After a and b come a again as 02 00, null as 00 00, the new class CMark with m, and b again
    // as 03 00. The tag 01 80 before b is 0x8001: the class bit 0x8000 plus CTrack's index 1.
    std::string bytes = Store(
        [&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(nullptr) << &m << &b; });
    // Indexes: CTrack 1, a 2, b 3, CMark 4, m 5.
    std::string expected = kTrackClass + kTrackA + Hex("01 80") + kTrackB + Hex("02 00 00 00") +
                           NewClass("01 00", "CMark") + Hex("03 00");
    EXPECT_EQ(ToHex(expected), ToHex(bytes));

    Load(bytes, [](CArchive& ar) {
        CObject* p[6];
        for (CObject*& pOb : p)
            ar >> pOb;
        ExpectTrack(p[0], "A", 5);
        ExpectTrack(p[1], "B", 6);
        EXPECT_EQ(p[0], p[2]);
        EXPECT_EQ(nullptr, p[3]);
        ASSERT_NE(nullptr, p[4]);
        EXPECT_TRUE(p[4]->IsKindOf(RUNTIME_CLASS(CMark)));
        EXPECT_EQ(p[1], p[5]);
        // The third and sixth pointers repeat the first two, so deleting the six one by one would
        // free a and b twice.
        delete p[0];
        delete p[1];
        delete p[4];
    });
}

TEST(CArchiveObjects, ObjectListWritesCountThenTaggedObjects)
{
    CTrack a("A", 5), b("B", 6);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    // Serialize is called directly, so the list gets no tag or index of its own and CTrack is
    // still index 1.
    std::string bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(ToHex(Hex("02 00") + kTrackClass + kTrackA + Hex("01 80") + kTrackB), ToHex(bytes));

    Load(bytes, [](CArchive& ar) {
        CObList loaded;
        loaded.Serialize(ar);
        ASSERT_EQ(2, loaded.GetCount());
        ExpectTrack(loaded.GetHead(), "A", 5);
        ExpectTrack(loaded.GetTail(), "B", 6);
        DeleteObjects(loaded);
    });
}

TEST(CArchiveObjects, AListWrittenAsAnObjectCountsItsOwnClassFirst)
{
    CTrack a("A", 5), b("B", 6);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    // Here the list goes through the operator, so its class and the list itself take indexes 1 and
    // 2 before its contents are written. That moves CTrack to 3, and the last reference to a
    // becomes 04 00.
    std::string bytes = Store([&](CArchive& ar) { ar << &list << &a; });
    // Indexes: CObList 1, list 2, CTrack 3, a 4, b 5.
    std::string expected = NewClass("00 00", "CObList") + Hex("02 00") + kTrackClass + kTrackA + Hex("03 80") +
                           kTrackB + Hex("04 00");
    EXPECT_EQ(ToHex(expected), ToHex(bytes));

    Load(bytes, [](CArchive& ar) {
        CObList* pList = nullptr;
        CObject* pFirst = nullptr;
        ar >> pList >> pFirst;
        ASSERT_NE(nullptr, pList);
        ASSERT_EQ(2, pList->GetCount());
        EXPECT_EQ(pList->GetHead(), pFirst);
        // The list and its elements are freed separately; pFirst is the list's head and goes with
        // the elements.
        DeleteObjects(*pList);
        delete pList;
    });
}

TEST(CArchiveObjects, ReferencesInsideAnObjectPointToItsLoadedParts)
{
    CPlaylist playlist;
    playlist.m_tracks.AddTail(new CTrack("A", 5));
    playlist.m_pCurrent = new CTrack("B", 6);
    // The current track is also the list's tail. It is written in full as index 5 inside the list,
    // and the pointer after it is just 05 00.
    playlist.m_tracks.AddTail(playlist.m_pCurrent);
    std::string bytes = Store([&](CArchive& ar) { ar << &playlist; });
    std::string expected = NewClass("01 00", "CPlaylist") + Hex("02 00") + kTrackClass + kTrackA + Hex("03 80") +
                           kTrackB + Hex("05 00");
    EXPECT_EQ(ToHex(expected), ToHex(bytes));

    Load(bytes, [](CArchive& ar) {
        CPlaylist* pLoaded = nullptr;
        ar >> pLoaded;
        ASSERT_NE(nullptr, pLoaded);
        // Takes ownership at once, so the playlist is freed even when an ASSERT below leaves the
        // lambda early.
        std::unique_ptr<CPlaylist> owner(pLoaded);
        ASSERT_EQ(2, pLoaded->m_tracks.GetCount());
        EXPECT_EQ(pLoaded->m_tracks.GetTail(), pLoaded->m_pCurrent);
        ExpectTrack(pLoaded->m_pCurrent, "B", 6);
    });
}

TEST(CArchiveObjects, IndexesFrom0x7FFFUseBigTags)
{
    // CMark is index 1 and its objects 2 to 0x7FFF.
    std::vector<CMark> marks(0x7FFE);
    CTrack a("A", 5), b("B", 6);
    std::string bytes = Store([&](CArchive& ar) {
        for (CMark& m : marks)
            ar << &m;
        // These two lie on either side of the limit. Element 0x7FFC has index 0x7FFE and still
        // fits a two-byte tag, while element 0x7FFD has index 0x7FFF, the value that announces a
        // big tag.
        ar << &marks[0x7FFC] << &marks[0x7FFD] << &a << &b << &a;
    });

    std::string expected = NewClass("01 00", "CMark");
    for (size_t i = 1; i < marks.size(); ++i)
        expected += Hex("01 80");
    // A big tag is FF 7F followed by a DWORD index. For classes the flag moves to the DWORD's top
    // bit, so class index 0x8000 is written as 00 80 00 80.
    expected += Hex("FE 7F") + Hex("FF 7F FF 7F 00 00");
    // CTrack becomes index 0x8000, a 0x8001, b 0x8002.
    expected += kTrackClass + kTrackA + Hex("FF 7F 00 80 00 80") + kTrackB + Hex("FF 7F 01 80 00 00");
    ASSERT_EQ(expected.size(), bytes.size());
    // The last 64 bytes hold the big tags and print readably on a mismatch. The full comparison
    // that follows reports just true or false, not tens of thousands of bytes.
    EXPECT_EQ(ToHex(expected.substr(expected.size() - 64)), ToHex(bytes.substr(bytes.size() - 64)));
    EXPECT_TRUE(expected == bytes);

    Load(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> loaded;
        for (size_t i = 0; i < marks.size(); ++i)
            loaded.emplace_back(ar.ReadObject(RUNTIME_CLASS(CMark)));
        CObject* p[5];
        for (CObject*& pOb : p)
            ar >> pOb;
        EXPECT_EQ(loaded[0x7FFC].get(), p[0]);
        EXPECT_EQ(loaded[0x7FFD].get(), p[1]);
        ExpectTrack(p[2], "A", 5);
        ExpectTrack(p[3], "B", 6);
        EXPECT_EQ(p[2], p[4]);
        // The first two pointers belong to the vector and the last repeats the third, which leaves
        // two tracks to free here.
        delete p[2];
        delete p[3];
    });
}

TEST(CArchiveObjects, BrokenTagsThrowTheirCause)
{
    auto readOne = [](const CRuntimeClass* pClass) { return [pClass](CArchive& ar) { delete ar.ReadObject(pClass); }; };
    // The first object is read with no class demanded, so the failure has to come from the second
    // read. The unique_ptr frees the first object when that read throws.
    auto readTwo = [](const CRuntimeClass* pSecondClass) {
        return [pSecondClass](CArchive& ar) {
            std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
            ar.ReadObject(pSecondClass);
        };
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        archivetest::ArchiveStep read;
        int cause;
    };
    // In the cases with two tags the class has index 1 and its object index 2. So 02 80 uses the
    // object's index as a class, and 01 00 uses the class's index as an object. Both indexes exist
    // but are of the wrong kind, and the cause is still badIndex.
    const Case cases[] = {
        {"class not registered", NewClass("01 00", "CNoSuch"), readOne(nullptr), CArchiveException::badClass},
        {"other class than asked", NewClass("01 00", "CMark"), readOne(RUNTIME_CLASS(CTrack)),
         CArchiveException::badClass},
        {"collection class than asked", NewClass("00 00", "CObList") + Hex("00 00"), readOne(RUNTIME_CLASS(CTrack)),
         CArchiveException::badClass},
        {"earlier object of other class", NewClass("01 00", "CMark") + Hex("02 00"), readTwo(RUNTIME_CLASS(CTrack)),
         CArchiveException::badClass},
        {"other schema", NewClass("00 00", "CTrack") + kTrackA, readOne(nullptr), CArchiveException::badSchema},
        {"object index not seen", Hex("05 00"), readOne(nullptr), CArchiveException::badIndex},
        {"class index not seen", Hex("05 80"), readOne(nullptr), CArchiveException::badIndex},
        {"class index 0", Hex("00 80"), readOne(nullptr), CArchiveException::badIndex},
        {"class tag naming an object", kTrackClass + kTrackA + Hex("02 80"), readTwo(nullptr),
         CArchiveException::badIndex},
        {"object tag naming a class", kTrackClass + kTrackA + Hex("01 00"), readTwo(nullptr),
         CArchiveException::badIndex},
        {"big object index not seen", Hex("FF 7F 00 01 00 00"), readOne(nullptr), CArchiveException::badIndex},
        {"big class index not seen", Hex("FF 7F 09 00 00 80"), readOne(nullptr), CArchiveException::badIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cause, LoadFailure(c.bytes, c.read)) << c.what;
}

TEST(CArchiveObjects, EveryTruncationThrowsEndOfFile)
{
    CPlaylist playlist;
    playlist.m_tracks.AddTail(new CTrack("A", 5));
    playlist.m_pCurrent = new CTrack("B", 6);
    playlist.m_tracks.AddTail(playlist.m_pCurrent);
    std::string bytes = Store([&](CArchive& ar) { ar << &playlist; });

    // Cuts the image at each length from 0 to one byte short, so the end falls in tags, class
    // names, counts and contents in turn.
    for (size_t length = 0; length < bytes.size(); ++length) {
        int cause = LoadFailure(bytes.substr(0, length), [](CArchive& ar) {
            CPlaylist* pLoaded = nullptr;
            ar >> pLoaded;
            delete pLoaded;
        });
        EXPECT_EQ(CArchiveException::endOfFile, cause) << length << " of " << bytes.size() << " bytes";
    }
}

TEST(CArchiveObjects, VersionableClassesLoadOtherSchemas)
{
    std::string bytes = Store([](CArchive& ar) {
        CVersioned v;
        ar << &v;
    });
    EXPECT_EQ(ToHex(NewClass("02 00", "CVersioned")), ToHex(bytes));

    for (UINT schema : {1u, 2u, 7u}) {
        std::string image = NewClass("00 00", "CVersioned") + Hex("01 80");
        // Byte 2 is the low byte of the schema, right after the FF FF tag. The second object has
        // just the class tag 01 80, so its schema must be remembered from the first.
        image[2] = static_cast<char>(schema);
        Load(image, [schema](CArchive& ar) {
            std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CVersioned)));
            std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(CVersioned)));
            EXPECT_EQ(schema, static_cast<CVersioned*>(first.get())->m_loadedSchema);
            EXPECT_EQ(schema, static_cast<CVersioned*>(second.get())->m_loadedSchema);
        });
    }
}

TEST(CArchiveObjects, ObjectsOfClassesWithoutSchemaCannotBeWritten)
{
    CUIntArray notSerialisable;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        ar << &notSerialisable;
        ADD_FAILURE() << "wrote an object without a schema";
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
}

TEST(CArchiveObjects, MappedObjectsAreWrittenAsReferences)
{
    CTrack a("A", 5);
    std::string bytes = Store([&](CArchive& ar) {
        // Mapping gives the object index 1 without writing anything, so the output is a bare
        // reference with no class or contents.
        ar.MapObject(&a);
        ar << &a;
    });
    EXPECT_EQ("01 00", ToHex(bytes));

    Load(bytes, [&](CArchive& ar) {
        // The reader has to map its objects in the same order as the writer, or the indexes would
        // not match. The read then returns the mapped object itself, not a new one.
        ar.MapObject(&a);
        EXPECT_EQ(&a, ar.ReadObject(RUNTIME_CLASS(CTrack)));
    });
}
