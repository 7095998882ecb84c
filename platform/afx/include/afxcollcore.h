// The members shared by the collection classes of afxcoll.h and the
// templates of afxtempl.h: arrays over std::vector, lists of linked nodes
// whose POSITIONs stay valid while other elements come and go, and hash maps
// over std::unordered_map. As in MFC, collections cannot be copied; Copy()
// copies the elements.
#pragma once

#include "afxexcept.h"
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

// An element's place in a list, or a map's place in an iteration.
struct AFX_POSITION_TAG
{
};
// An opaque pointer: the struct is empty and is never read through. Lists store the address of a
// node in it, maps the address of an entry, and null means the end or nothing found. A position is
// therefore only good in the collection that gave it out, and only while its element is still
// there.
typedef AFX_POSITION_TAG* POSITION;

namespace afx_detail {

// TYPE is what is stored and ARG_TYPE how a new element is passed, so that CString elements can
// come in by reference and numbers by value. References and pointers to elements last only until
// the array grows, shrinks or has elements inserted.
template <class TYPE, class ARG_TYPE>
class ArrayCore : public CObject
{
public:
    ArrayCore() = default;
    ArrayCore(const ArrayCore&) = delete;
    ArrayCore& operator=(const ArrayCore&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // The last valid index, so -1 for an empty array; a loop from 0 up to and including it then
    // does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New elements are value-initialised (zero for numbers and pointers).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        m_data.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    void RemoveAll() { std::vector<TYPE>().swap(m_data); }

    // Indexes out of range throw CInvalidArgException*.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // Writes at nIndex and grows the array if needed: with 2 elements, index 5 gives a size of 6
    // and leaves elements 2 to 4 value-initialised.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            AfxThrowInvalidArgException();
        // The copy comes first because newElement may refer to an element of this very array, and
        // resize can move the elements and leave that reference dangling.
        TYPE value(newElement);
        if (nIndex >= GetSize())
            m_data.resize(static_cast<size_t>(nIndex) + 1);
        m_data[static_cast<size_t>(nIndex)] = std::move(value);
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(TYPE(newElement));
        return GetSize() - 1;
    }
    // Returns the index of the first element appended.
    INT_PTR Append(const ArrayCore& src)
    {
        // A vector cannot insert a range of its own elements, so appending an array to itself is
        // refused.
        if (&src == this)
            AfxThrowInvalidArgException();
        INT_PTR nOldSize = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return nOldSize;
    }
    void Copy(const ArrayCore& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    // Inserting past the end first grows the array to nIndex.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        // A count of 0 throws here, while RemoveAt accepts it.
        if (nIndex < 0 || nCount <= 0)
            AfxThrowInvalidArgException();
        TYPE value(newElement);
        // For example, inserting 2 copies at index 5 into 3 elements first grows the array to 5,
        // then puts the copies at 5 and 6 for a size of 7.
        if (nIndex > GetSize())
            m_data.resize(static_cast<size_t>(nIndex));
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), value);
    }
    // Inserts copies of the elements of pNewArray, which stays as it is. The array grows to
    // nStartIndex first, even when pNewArray is empty.
    void InsertAt(INT_PTR nStartIndex, ArrayCore* pNewArray)
    {
        if (pNewArray == nullptr || pNewArray == this || nStartIndex < 0)
            AfxThrowInvalidArgException();
        if (nStartIndex > GetSize())
            m_data.resize(static_cast<size_t>(nStartIndex));
        m_data.insert(m_data.begin() + nStartIndex, pNewArray->m_data.begin(), pNewArray->m_data.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        // Comparing with the room left avoids an overflow in nIndex + nCount. With 5 elements,
        // index 3 and count 2 pass, but count 3 exceeds the room of 2. An index beyond the size
        // makes the room negative, so even count 0 throws, while index 5 with count 0 removes
        // nothing.
        if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex)
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    // Indexed access goes through this check. The test is made on the signed value, since -1 cast
    // to size_t would become a huge index.
    size_t Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

// A doubly linked list with one heap node per element. Nodes never move, which is why a position
// or a reference to an element survives changes elsewhere in the list. Insertion ends in
// LinkBefore and removal in Unlink, the two places that keep the links, both ends and the count in
// step.
template <class TYPE, class ARG_TYPE>
class ListCore : public CObject
{
    // pNext is null in the last node and pPrev in the first.
    struct Node
    {
        Node* pNext;
        Node* pPrev;
        TYPE data;
    };

public:
    ListCore() = default;
    ListCore(const ListCore&) = delete;
    ListCore& operator=(const ListCore&) = delete;
    // Frees the nodes and destroys their data; objects behind stored pointers are left alone.
    ~ListCore() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The head and tail of an empty list throw CInvalidArgException*.
    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }
    TYPE RemoveHead()
    {
        Node* node = NonEmpty(m_pHead);
        // The value is moved out before Unlink deletes the node that holds it.
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* node = NonEmpty(m_pTail);
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return LinkBefore(m_pHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_pTail, newElement); }
    // Adds copies of another list's elements, in their order.
    void AddHead(ListCore* pNewList)
    {
        if (pNewList == nullptr)
            AfxThrowInvalidArgException();
        // Goes from tail to head, since each element is put in front of the previous one: adding
        // (A, B) to (C) gives (B, C), then (A, B, C).
        Node* node = pNewList->m_pTail;
        for (INT_PTR n = pNewList->m_nCount; n > 0; --n, node = node->pPrev)
            AddHead(node->data);
    }
    void AddTail(ListCore* pNewList)
    {
        if (pNewList == nullptr)
            AfxThrowInvalidArgException();
        Node* node = pNewList->m_pHead;
        // The count is read once before the loop, so a list can be added to itself; running to a
        // null link would keep meeting the new nodes and never end.
        for (INT_PTR n = pNewList->m_nCount; n > 0; --n, node = node->pNext)
            AddTail(node->data);
    }
    void RemoveAll()
    {
        while (m_pHead != nullptr)
            Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }
    // The element at rPosition; rPosition moves on (null after the last one).
    TYPE& GetNext(POSITION& rPosition)
    {
        // The position moves on before the caller sees the element, so the element just returned
        // may be removed without disturbing the walk. Keep a copy of the old position for
        // RemoveAt; the returned reference dies with the node.
        Node* node = FromPosition(rPosition);
        rPosition = ToPosition(node->pNext);
        return node->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        Node* node = FromPosition(rPosition);
        rPosition = ToPosition(node->pNext);
        return node->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        Node* node = FromPosition(rPosition);
        rPosition = ToPosition(node->pPrev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        Node* node = FromPosition(rPosition);
        rPosition = ToPosition(node->pPrev);
        return node->data;
    }
    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { FromPosition(pos)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }
    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        return LinkBefore(position != nullptr ? FromPosition(position) : m_pHead, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        return LinkAfter(position != nullptr ? FromPosition(position) : m_pTail, newElement);
    }

    // The first element equal to searchValue after startAfter (or from the head).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // startAfter itself is not compared, so passing in the last hit finds the next one.
        // Pointers are compared by address, not by what they point to.
        Node* node = startAfter != nullptr ? FromPosition(startAfter)->pNext : m_pHead;
        for (; node != nullptr; node = node->pNext)
            if (node->data == searchValue)
                return ToPosition(node);
        return nullptr;
    }
    // Walks from the head, so the cost grows with nIndex. An index out of range gives null instead
    // of an exception.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* node = m_pHead;
        while (nIndex-- > 0)
            node = node->pNext;
        return ToPosition(node);
    }

private:
    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    // Only null is detected; a position from another list or of a removed element must not be
    // passed in.
    static Node* FromPosition(POSITION position)
    {
        if (position == nullptr)
            AfxThrowInvalidArgException();
        return reinterpret_cast<Node*>(position);
    }
    static Node* NonEmpty(Node* end)
    {
        if (end == nullptr)
            AfxThrowInvalidArgException();
        return end;
    }

    // Links a new node before next (null: at the tail).
    POSITION LinkBefore(Node* next, ARG_TYPE newElement)
    {
        // With next null the new node follows the tail, and in an empty list prev is null as well,
        // so the node becomes both head and tail.
        Node* prev = next != nullptr ? next->pPrev : m_pTail;
        // The node is complete before a link changes, so the list stays as it was if allocating it
        // or copying the element throws.
        Node* node = new Node{next, prev, TYPE(newElement)};
        (prev != nullptr ? prev->pNext : m_pHead) = node;
        (next != nullptr ? next->pPrev : m_pTail) = node;
        ++m_nCount;
        return ToPosition(node);
    }
    // Links a new node after prev (null: at the head).
    POSITION LinkAfter(Node* prev, ARG_TYPE newElement)
    {
        // The tail has no pNext, so a node after it goes through LinkBefore(null) and lands at the
        // end. A null prev in an empty list passes the null head and also works.
        return LinkBefore(prev != nullptr ? prev->pNext : m_pHead, newElement);
    }
    // A neighbour that is missing means the node was at an end, so the head or tail pointer is
    // moved instead. The node is deleted last, as its links are read until then.
    void Unlink(Node* node)
    {
        (node->pPrev != nullptr ? node->pPrev->pNext : m_pHead) = node->pNext;
        (node->pNext != nullptr ? node->pNext->pPrev : m_pTail) = node->pPrev;
        --m_nCount;
        delete node;
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    // Must match the number of linked nodes: FindIndex and the adding of whole lists follow links
    // by this count without testing for null.
    INT_PTR m_nCount = 0;
};

// Iteration order is the hash table's. A POSITION names the next entry; the
// entry just returned by GetNextAssoc may be removed while iterating.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class HASH>
class MapCore : public CObject
{
    using Table = std::unordered_map<KEY, VALUE, HASH>;
    using Entry = typename Table::value_type;

public:
    MapCore() = default;
    MapCore(const MapCore&) = delete;
    MapCore& operator=(const MapCore&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_table.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_table.empty(); }

    // When the key is missing, rValue keeps its old value and nothing is added, unlike with
    // operator[].
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        auto found = m_table.find(KEY(key));
        if (found == m_table.end())
            return FALSE;
        rValue = found->second;
        return TRUE;
    }
    // Adds the key with a value-initialised value when it is missing.
    VALUE& operator[](ARG_KEY key) { return m_table[KEY(key)]; }
    // Adds the key or overwrites the value it already has.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { m_table[KEY(key)] = newValue; }
    BOOL RemoveKey(ARG_KEY key) { return m_table.erase(KEY(key)) != 0; }
    void RemoveAll() { m_table.clear(); }

    // The address of an entry serves as the position because unordered_map keeps entries in place
    // when it rehashes, although iterators become invalid then.
    POSITION GetStartPosition() const { return m_table.empty() ? nullptr : ToPosition(*m_table.begin()); }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (rNextPosition == nullptr)
            AfxThrowInvalidArgException();
        const Entry& entry = *reinterpret_cast<const Entry*>(rNextPosition);
        // The key leads back from the entry to an iterator, whose successor is the next position.
        // The entry at rNextPosition must still be in the map, so remove only entries already
        // returned.
        auto next = ++m_table.find(entry.first);
        rKey = entry.first;
        rValue = entry.second;
        rNextPosition = next == m_table.end() ? nullptr : ToPosition(*next);
    }

    UINT GetHashTableSize() const { return static_cast<UINT>(m_table.bucket_count()); }
    // hashSize is the least number of buckets wanted; the table may take more. Rehashing can
    // change the order of iteration, so do it before a walk begins.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) { m_table.rehash(hashSize); }

private:
    static POSITION ToPosition(const Entry& entry) { return reinterpret_cast<POSITION>(const_cast<Entry*>(&entry)); }

    Table m_table;
};

// Hashes the characters, not an address, so separate CString objects with the same text reach the
// same bucket. Upper and lower case give different keys.
struct StringHash
{
    size_t operator()(const CString& s) const { return std::hash<std::string_view>()(s.str()); }
};

}  // namespace afx_detail
