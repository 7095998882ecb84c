/*
 * Exercises the MFC array, list, map and typed pointer collections in memory, without archives.
 * The Elements helpers copy a collection into a std::vector so that a whole sequence can be
 * compared at once, and ThrowsInvalidArg turns the framework's exception for bad arguments into a
 * bool. The array tests look at growth, gaps and references into the array itself; the list and
 * map tests mostly look at which positions and entries survive changes. Tests share no
 * collections, but within a test each step builds on the contents the previous one left.
 */
#include "TestObjects.h"

#include <afxtempl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

std::vector<DWORD> Elements(const CDWordArray& array)
{
    // For an empty array both pointers are equal, which gives an empty vector.
    return std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize());
}

std::vector<std::string> Elements(const CStringList& list)
{
    std::vector<std::string> out;
    // GetNext returns the element at pos and moves pos on, to null after the tail, so the loop
    // header needs no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos).str());
    return out;
}

// Follows the links from tail to head, so that together with Elements both directions of the chain
// get checked.
std::vector<std::string> ElementsBackwards(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        out.push_back(list.GetPrev(pos).str());
    return out;
}

// Catches only CInvalidArgException; an exception of another type passes through and fails the
// test.
template <class Call>
bool ThrowsInvalidArg(Call call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        // MFC throws exceptions by pointer, and whoever catches one must dispose of it with
        // Delete.
        e->Delete();
        return true;
    }
    return false;
}

// The copyable string array the framework builds on CStringArray.
class CopyableStringArray : public CStringArray
{
public:
    // Declaring the copy constructor suppresses the implicit default constructor, so it is asked
    // for explicitly.
    CopyableStringArray() = default;
    // The base class has no copy constructor. The base therefore starts empty and Copy fills it
    // element by element.
    CopyableStringArray(const CopyableStringArray& other) : CStringArray() { Copy(other); }
};

}  // namespace

TEST(CollectionArrays, InsertRemoveAndGrow)
{
    CDWordArray a;
    EXPECT_EQ(0, a.Add(10));
    EXPECT_EQ(1, a.Add(20));
    EXPECT_EQ(2, a.Add(30));
    a.InsertAt(1, 15, 2);
    EXPECT_EQ((std::vector<DWORD>{10, 15, 15, 20, 30}), Elements(a));
    // Index 7 lies beyond the five elements, so 5 and 6 are filled with zeros and the size becomes
    // 8.
    a.InsertAt(7, 99);
    EXPECT_EQ((std::vector<DWORD>{10, 15, 15, 20, 30, 0, 0, 99}), Elements(a));
    a.RemoveAt(1, 2);
    EXPECT_EQ((std::vector<DWORD>{10, 20, 30, 0, 0, 99}), Elements(a));
    // The array has six elements here; index 6 becomes a zero gap and index 7 gets the value.
    a.SetAtGrow(7, 5);
    EXPECT_EQ(7, a.GetUpperBound());
    EXPECT_EQ(0u, a[6]);
    a.SetSize(2);
    EXPECT_EQ((std::vector<DWORD>{10, 20}), Elements(a));
    a.ElementAt(1) = 21;
    a[0] = 11;
    EXPECT_EQ(21u, a.GetAt(1));
    EXPECT_EQ(11u, a[0]);

    CDWordArray b;
    b.Add(1);
    b.Add(2);
    // Append returns the index of the first element it added, which is the old size of 2.
    EXPECT_EQ(2, a.Append(b));
    // This overload inserts the whole other array at the index: {11, 21, 1, 2} becomes {11, 1, 2,
    // 21, 1, 2}.
    a.InsertAt(1, &b);
    EXPECT_EQ((std::vector<DWORD>{11, 1, 2, 21, 1, 2}), Elements(a));
    a.Copy(b);
    EXPECT_EQ((std::vector<DWORD>{1, 2}), Elements(a));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CollectionArrays, IndexesOutOfRangeThrow)
{
    CStringArray a;
    a.Add("x");
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(1, "y"); }));
    // The index is valid, but two elements from index 0 reach past the single one there is.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(0, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, "y"); }));
    // Appending an array to itself counts as an invalid argument.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.Append(a); }));
    EXPECT_FALSE(ThrowsInvalidArg([&] { a.RemoveAt(0, 1); }));
}

TEST(CollectionArrays, ElementsOfTheArrayItselfCanBeAddedWhileItGrows)
{
    CStringArray a;
    a.Add("first");
    // The argument refers to an element inside the buffer that growing replaces, so its value must
    // survive the move to the new buffer.
    for (int i = 0; i < 100; ++i)
        a.Add(a[0]);
    // There are 101 elements at this point and 151 after the insertion. SetAtGrow at 300 then
    // gives 301, with empty strings in the gap, such as at 299.
    a.InsertAt(0, a[a.GetUpperBound()], 50);
    a.SetAtGrow(300, a[1]);
    EXPECT_EQ(301, a.GetSize());
    EXPECT_STREQ("first", a[0]);
    EXPECT_STREQ("first", a[300]);
    EXPECT_STREQ("", a[299]);
}

TEST(CollectionArrays, StringAndNumberArraysAreNotCopyableButSubclassesCanBe)
{
    // These are checked by the compiler, so a collection that became copyable would stop the build
    // rather than fail a test run.
    static_assert(!std::is_copy_constructible<CStringArray>::value, "CStringArray copies");
    static_assert(!std::is_copy_assignable<CStringArray>::value, "CStringArray copies");
    static_assert(!std::is_copy_constructible<CDWordArray>::value, "CDWordArray copies");

    CopyableStringArray a;
    a.Add("one");
    a.Add("two");
    CopyableStringArray b(a);
    // Changing the source after the copy shows that b holds elements of its own.
    a.SetAt(0, "changed");
    ASSERT_EQ(2, b.GetSize());
    EXPECT_STREQ("one", b[0]);
    EXPECT_STREQ("two", b[1]);
}

TEST(CollectionLists, PositionsStayValidWhileOtherElementsComeAndGo)
{
    CStringList list;
    POSITION first = list.AddTail("b");
    POSITION kept = list.AddTail("c");
    list.AddHead("a");
    list.AddTail("e");
    POSITION d = list.InsertBefore(list.Find("e"), "d");
    list.InsertAfter(kept, "c2");
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "c2", "d", "e"}), Elements(list));

    // Removing "b" and "d" by position and then both ends leaves "c" and "c2". The position kept
    // must still refer to "c" after all of these changes.
    list.RemoveAt(first);
    list.RemoveAt(d);
    list.RemoveHead();
    list.RemoveTail();
    EXPECT_STREQ("c", list.GetAt(kept));
    list.SetAt(kept, "C");
    EXPECT_EQ((std::vector<std::string>{"C", "c2"}), Elements(list));
    EXPECT_EQ((std::vector<std::string>{"c2", "C"}), ElementsBackwards(list));
    EXPECT_EQ(kept, list.GetHeadPosition());
}

TEST(CollectionLists, RemovingTheCurrentElementWhileIterating)
{
    CStringList list;
    for (const char* s : {"keep1", "drop1", "drop2", "keep2", "drop3"})
        list.AddTail(s);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the removal, so the position to remove has to be saved
        // first. The neighbours "drop1" and "drop2" check that pos stays usable after its
        // predecessor is gone, and "drop3" does the same at the tail, where pos is already null.
        POSITION current = pos;
        if (list.GetNext(pos).Left(4) == "drop")
            list.RemoveAt(current);
    }
    EXPECT_EQ((std::vector<std::string>{"keep1", "keep2"}), Elements(list));
    EXPECT_EQ(2, list.GetCount());
}

TEST(CollectionLists, FindAndIndexes)
{
    CStringList list;
    for (const char* s : {"x", "y", "x", "z"})
        list.AddTail(s);
    POSITION firstX = list.Find("x");
    // The search starts after the given position, so it passes the first "x" and finds the one at
    // index 2.
    POSITION secondX = list.Find("x", firstX);
    EXPECT_EQ(list.GetHeadPosition(), firstX);
    EXPECT_EQ(list.FindIndex(2), secondX);
    EXPECT_EQ(nullptr, list.Find("x", secondX));
    EXPECT_EQ(nullptr, list.Find("w"));
    EXPECT_EQ(nullptr, list.FindIndex(4));
    EXPECT_EQ(nullptr, list.FindIndex(-1));

    // Null positions insert at the ends.
    list.InsertBefore(nullptr, "head");
    list.InsertAfter(nullptr, "tail");
    EXPECT_STREQ("head", list.GetHead());
    EXPECT_STREQ("tail", list.GetTail());
}

TEST(CollectionLists, AddingWholeListsKeepsTheirOrder)
{
    CStringList list, other;
    list.AddTail("m");
    other.AddTail("1");
    other.AddTail("2");
    // The other list goes in as a block: the head becomes "1", "2" and not the reversed order that
    // adding its elements one by one at the head would give.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ((std::vector<std::string>{"1", "2", "m", "1", "2"}), Elements(list));
    // The source grows while it is being read, so the copying must stop after the five elements it
    // had at the start.
    list.AddTail(&list);
    EXPECT_EQ(10, list.GetCount());
}

TEST(CollectionLists, EmptyListsThrowForHeadAndTail)
{
    CObList list;
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveTail(); }));
    EXPECT_EQ(nullptr, list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CollectionMaps, LookupSetAndRemove)
{
    CMapStringToString map;
    map.SetAt("a", "1");
    map["b"] = "2";
    map["a"] = "one";
    CString value;
    EXPECT_TRUE(map.Lookup("a", value));
    EXPECT_STREQ("one", value);
    EXPECT_FALSE(map.Lookup("c", value));
    // Unlike Lookup, the index operator adds a missing key with an empty value, which raises the
    // count to 3.
    EXPECT_STREQ("", map["c"]);
    EXPECT_EQ(3, map.GetCount());
    EXPECT_TRUE(map.RemoveKey("c"));
    EXPECT_FALSE(map.RemoveKey("c"));
    EXPECT_EQ(2, map.GetCount());
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
}

TEST(CollectionMaps, IterationVisitsEveryEntryOnceAndAllowsRemovingIt)
{
    CMapPtrToPtr map;
    // With 500 entries in 17 buckets, many entries must share a bucket, so the chains within the
    // buckets get used too.
    map.InitHashTable(17);
    static int cells[500];
    for (int& cell : cells)
        map[&cell] = &cell + 1;
    // Changing the table size of a filled map has to keep its entries; the count and the loop
    // below check that.
    map.InitHashTable(1000);
    EXPECT_EQ(500, map.GetCount());

    std::set<void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        void* key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(static_cast<int*>(key) + 1, value);
        EXPECT_TRUE(seen.insert(key).second);
        // Removing the entry just returned is possible because pos already stands at the next one.
        // Entries at even offsets go, so 250 of 500 remain, cells[0] is gone and cells[1] is still
        // there.
        if ((static_cast<int*>(key) - cells) % 2 == 0) {
            EXPECT_TRUE(map.RemoveKey(key));
        }
    }
    EXPECT_EQ(500u, seen.size());
    EXPECT_EQ(250, map.GetCount());
    void* value;
    EXPECT_FALSE(map.Lookup(&cells[0], value));
    EXPECT_TRUE(map.Lookup(&cells[1], value));
}

TEST(CollectionMaps, TemplateMapsWithOwnKeys)
{
    CMap<int, int, CString, LPCSTR> byNumber;
    // Key i * 16 maps to i letters, so key 32 belongs to i = 2 and gives "xx".
    for (int i = 0; i < 40; ++i)
        byNumber.SetAt(i * 16, CString('x', i));
    CString s;
    EXPECT_TRUE(byNumber.Lookup(32, s));
    EXPECT_STREQ("xx", s);
    EXPECT_EQ(40, byNumber.GetCount());

    CMapStringToPtr byName;
    int target = 0;
    byName.SetAt("t", &target);
    void* p = nullptr;
    EXPECT_TRUE(byName.Lookup("t", p));
    EXPECT_EQ(&target, p);
}

TEST(CollectionTyped, TypedPointerArraysAndLists)
{
    CTrack a("A", 1), b("B", 2);
    // The template adds typed access over CObArray and owns nothing, so pointers to stack objects
    // are fine.
    CTypedPtrArray<CObArray, CTrack*> tracks;
    tracks.Add(&a);
    tracks.Add(&b);
    EXPECT_EQ(2u, tracks[1]->m_seconds);
    tracks.ElementAt(0) = &b;
    EXPECT_EQ(&b, tracks.GetAt(0));

    CTypedPtrList<CPtrList, CTrack*> list;
    list.AddTail(&a);
    POSITION pos = list.AddTail(&b);
    EXPECT_STREQ("B", list.GetAt(pos)->m_title);
    // GetHead returns a reference to the stored pointer. After the assignment both elements point
    // to b, which is what the two removals return.
    list.GetHead() = &b;
    EXPECT_EQ(&b, list.RemoveHead());
    EXPECT_EQ(&b, list.RemoveTail());
    EXPECT_TRUE(list.IsEmpty());

    CList<int> numbers;
    numbers.AddTail(3);
    numbers.AddTail(4);
    EXPECT_EQ(numbers.GetTailPosition(), numbers.Find(4));
}
