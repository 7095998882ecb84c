/*
 * Pins down the exact bytes that MFC collections write to a CArchive and what they read back from
 * them. Store turns a callback on a storing archive into a byte string, Load hands such bytes to a
 * callback on a loading archive, and Hex and ToHex translate between bytes and readable text. A
 * table pairs runtime classes with their images and drives the first two tests, with Fill
 * supplying the matching elements. The later tests build their own collections for long counts,
 * repeated objects, loading into filled collections, broken counts and the template classes.
 */
#include "ArchiveBytes.h"
#include "TestObjects.h"

#include <afxtempl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using archivetest::Hex;
using archivetest::Load;
using archivetest::Store;
using archivetest::ToHex;

namespace {

// Fills a collection of the class with the elements of its byte image.
void Fill(CObject& collection)
{
    // The classes are siblings under CObject, so at most one cast succeeds. A class added to the
    // table without a branch here stays empty and stores a count of 0.
    if (CStringArray* a = dynamic_cast<CStringArray*>(&collection)) {
        a->Add("a");
        a->Add("bc");
    } else if (CStringList* l = dynamic_cast<CStringList*>(&collection)) {
        l->AddTail("a");
        l->AddTail("bc");
    } else if (CDWordArray* d = dynamic_cast<CDWordArray*>(&collection)) {
        d->Add(1);
        d->Add(0x01020304);
    } else if (CWordArray* w = dynamic_cast<CWordArray*>(&collection)) {
        w->Add(1);
        w->Add(0x0203);
    } else if (CByteArray* b = dynamic_cast<CByteArray*>(&collection)) {
        b->Add(1);
        b->Add(2);
    } else if (CMapStringToString* m = dynamic_cast<CMapStringToString*>(&collection)) {
        m->SetAt("k", "value");
    } else if (CObArray* o = dynamic_cast<CObArray*>(&collection)) {
        o->Add(nullptr);
        o->Add(nullptr);
    }
}

// One class with its expected image: a 16-bit little-endian count, then the elements.
struct Form
{
    CRuntimeClass* pClass;
    const char* hex;
    std::string text;  // characters after the hex bytes
};

// In the string rows "02 00" is the count, "01 61" is length 1 and "a", and "02 62 63" is length 2
// and "bc". Numbers are little-endian, so 0x01020304 ends as 04 03 02 01. A null object pointer
// takes two zero bytes, which is why two of them follow the count as four zeros. In the map row 05
// is the length of "value", whose letters stand in the text column.
const Form kForms[] = {
    {RUNTIME_CLASS(CStringArray), "02 00 01 61 02 62 63", ""},
    {RUNTIME_CLASS(CStringList), "02 00 01 61 02 62 63", ""},
    {RUNTIME_CLASS(CDWordArray), "02 00 01 00 00 00 04 03 02 01", ""},
    {RUNTIME_CLASS(CWordArray), "02 00 01 00 03 02", ""},
    {RUNTIME_CLASS(CByteArray), "02 00 01 02", ""},
    {RUNTIME_CLASS(CMapStringToString), "01 00 01 6B 05", "value"},
    {RUNTIME_CLASS(CObArray), "02 00 00 00 00 00", ""},
};

}  // namespace

TEST(CollectionSerialize, ElementForms)
{
    for (const Form& form : kForms) {
        std::unique_ptr<CObject> collection(form.pClass->CreateObject());
        // Fill dereferences the object, so a class that can't be created has to stop the test
        // here.
        ASSERT_NE(nullptr, collection) << form.pClass->m_lpszClassName;
        Fill(*collection);
        std::string expected = Hex(form.hex) + form.text;
        std::string bytes = Store([&](CArchive& ar) { collection->Serialize(ar); });
        EXPECT_EQ(ToHex(expected), ToHex(bytes)) << form.pClass->m_lpszClassName;

        // Loaded and stored again, the same bytes come out.
        std::unique_ptr<CObject> loaded(form.pClass->CreateObject());
        Load(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
        // Comparing stored bytes checks the loaded elements without a separate comparison for each
        // collection class.
        EXPECT_EQ(ToHex(expected), ToHex(Store([&](CArchive& ar) { loaded->Serialize(ar); })))
            << form.pClass->m_lpszClassName;
    }
}

TEST(CollectionSerialize, CollectionsAreObjectsOfSchema0FoundByName)
{
    for (const Form& form : kForms) {
        std::unique_ptr<CObject> collection(form.pClass->CreateObject());
        Fill(*collection);
        std::string name = form.pClass->m_lpszClassName;
        // The object form puts a class header before the contents: FF FF announces a new class, 00
        // 00 is its schema, then come a 16-bit name length and the name. CStringArray has 12
        // characters and so gives 0C 00. The fixed 00 as high byte limits this to names shorter
        // than 256 characters.
        std::string expected = Hex("FF FF 00 00") + std::string(1, static_cast<char>(name.size())) + Hex("00") + name +
                               Hex(form.hex) + form.text;
        // The insertion operator writes the class header and then the contents, while the direct
        // Serialize call of the previous test writes the contents alone.
        std::string bytes = Store([&](CArchive& ar) { ar << collection.get(); });
        EXPECT_EQ(ToHex(expected), ToHex(bytes)) << name;

        Load(bytes, [&](CArchive& ar) {
            // With nullptr no particular class is asked for, so the name in the bytes alone
            // decides what is created. The caller owns the result.
            std::unique_ptr<CObject> loaded(ar.ReadObject(nullptr));
            ASSERT_NE(nullptr, loaded) << name;
            EXPECT_EQ(form.pClass, loaded->GetRuntimeClass()) << name;
        });
    }
}

TEST(CollectionSerialize, LargeCountsUseTheLongForm)
{
    CByteArray bytesIn;
    // 0x10000 is one more than a 16-bit count can hold. The count is therefore written as the
    // marker FF FF followed by the 32-bit value 00 00 01 00.
    bytesIn.SetSize(0x10000);
    // The cast keeps the low byte of i * 7. As 7 is odd, 256 different values pass before the
    // pattern repeats, so a shifted or lost byte shows up in the comparison.
    for (INT_PTR i = 0; i < bytesIn.GetSize(); ++i)
        bytesIn[i] = static_cast<BYTE>(i * 7);
    std::string bytes = Store([&](CArchive& ar) { bytesIn.Serialize(ar); });
    EXPECT_EQ("FF FF 00 00 01 00", ToHex(bytes.substr(0, 6)));
    // Six bytes of count, then one byte for each element.
    ASSERT_EQ(6u + 0x10000, bytes.size());

    Load(bytes, [&](CArchive& ar) {
        CByteArray bytesOut;
        bytesOut.Serialize(ar);
        ASSERT_EQ(bytesIn.GetSize(), bytesOut.GetSize());
        EXPECT_EQ(0, memcmp(bytesIn.GetData(), bytesOut.GetData(), 0x10000));
    });
}

TEST(CollectionSerialize, ObjectArrayKeepsNullsAndRepeats)
{
    // The array stores only pointers and doesn't delete its elements, so an object on the stack
    // can be added twice.
    CTrack a("A", 5);
    CObArray array;
    array.Add(&a);
    array.Add(nullptr);
    array.Add(&a);
    std::string bytes = Store([&](CArchive& ar) { array.Serialize(ar); });
    // After the count 3 come the class header with schema 1 and a name length of 6, then "01 41"
    // for the title "A" and four bytes for the number 5. "00 00" is the null pointer. "02 00"
    // refers back to the first object: the class took index 1 in the archive's table and the
    // object index 2.
    EXPECT_EQ(ToHex(Hex("03 00 FF FF 01 00 06 00") + "CTrack" + Hex("01 41 05 00 00 00 00 00 02 00")), ToHex(bytes));

    Load(bytes, [](CArchive& ar) {
        CObArray loaded;
        loaded.Serialize(ar);
        ASSERT_EQ(3, loaded.GetSize());
        EXPECT_EQ(nullptr, loaded[1]);
        EXPECT_EQ(loaded[0], loaded[2]);
        // Elements 0 and 2 are the same object, so it is deleted once.
        delete loaded[0];
    });
}

TEST(CollectionSerialize, LoadingReplacesArraysButAddsToListsAndMaps)
{
    // String arrays and string lists share one form, so the same image with the single element "n"
    // serves both.
    std::string strings = Hex("01 00 01") + "n";
    Load(strings, [](CArchive& ar) {
        CStringArray array;
        array.Add("old");
        array.Serialize(ar);
        // Loading sets the array to the stored count, so "old" is overwritten and one element
        // remains.
        ASSERT_EQ(1, array.GetSize());
        EXPECT_STREQ("n", array[0]);
    });
    Load(strings, [](CArchive& ar) {
        CStringList list;
        list.AddTail("old");
        list.Serialize(ar);
        // The list appends what it reads, which keeps "old" at the head and puts "n" at the tail.
        ASSERT_EQ(2, list.GetCount());
        EXPECT_STREQ("n", list.GetTail());
    });
    Load(Hex("01 00 01") + "k" + Hex("01") + "v", [](CArchive& ar) {
        CMapStringToString map;
        map.SetAt("old", "x");
        map.Serialize(ar);
        EXPECT_EQ(2, map.GetCount());
    });
}

TEST(CollectionSerialize, BrokenCountsEndAtTheEndOfTheFile)
{
    // A count of 0xFFFFFFF0 elements followed by a few bytes.
    std::string image = Hex("FF FF F0 FF FF FF 01 02 03 04");
    // Takes ownership of the collection passed with new and returns the cause of the failed load.
    auto load = [&](CObject* collection) {
        std::unique_ptr<CObject> owner(collection);
        return archivetest::LoadFailure(image, [&](CArchive& ar) { collection->Serialize(ar); });
    };
    EXPECT_EQ(CArchiveException::endOfFile, load(new CDWordArray));
    EXPECT_EQ(CArchiveException::endOfFile, load(new CByteArray));
    // As strings, "01 02" is one complete element of length 1, but "03 04" promises three
    // characters and has only one left. The load runs out of data there.
    EXPECT_EQ(CArchiveException::endOfFile, load(new CStringArray));
}

TEST(CollectionSerialize, TemplatesWritePlainDataRawAndStringsAsStrings)
{
    CArray<int, int> numbers;
    numbers.Add(1);
    numbers.Add(-1);
    std::string bytes = Store([&](CArchive& ar) { numbers.Serialize(ar); });
    // Plain elements are written as they lie in memory: 1 gives 01 00 00 00 and -1 gives FF FF FF
    // FF.
    EXPECT_EQ("02 00 01 00 00 00 FF FF FF FF", ToHex(bytes));

    CArray<CString> strings;
    strings.Add("ab");
    CList<CString, LPCSTR> list;
    list.AddTail("cd");
    list.AddTail("e");
    CMap<CString, LPCSTR, int, int> map;
    map["f"] = 0x0102;
    bytes = Store([&](CArchive& ar) {
        strings.Serialize(ar);
        list.Serialize(ar);
        map.Serialize(ar);
    });
    // Each CString element gets a length byte and its characters, never the raw object, which
    // would hold just a pointer. The map's int value stays raw, so 0x0102 ends the image as 02 01
    // 00 00.
    EXPECT_EQ(ToHex(Hex("01 00 02") + "ab" + Hex("02 00 02") + "cd" + Hex("01") + "e" + Hex("01 00 01") + "f" +
                    Hex("02 01 00 00")),
              ToHex(bytes));

    // Nothing in the bytes separates the three collections, so they must be loaded in the order
    // they were stored.
    Load(bytes, [](CArchive& ar) {
        CArray<CString> strings2;
        CList<CString, LPCSTR> list2;
        CMap<CString, LPCSTR, int, int> map2;
        strings2.Serialize(ar);
        list2.Serialize(ar);
        map2.Serialize(ar);
        ASSERT_EQ(1, strings2.GetSize());
        EXPECT_STREQ("ab", strings2[0]);
        ASSERT_EQ(2, list2.GetCount());
        EXPECT_STREQ("cd", list2.GetHead());
        EXPECT_STREQ("e", list2.GetTail());
        int value = 0;
        EXPECT_TRUE(map2.Lookup("f", value));
        EXPECT_EQ(0x0102, value);
    });
}
