// Objects in archives. Each class and each object gets an index when first
// seen, counted together from 1 (0 is the null object). A class is written
// in full the first time (0xFFFF, schema, name) and then as 0x8000 | index;
// an object already written is written as its index. From index 0x7FFF on,
// tags are 0x7FFF and a DWORD, with 0x80000000 marking classes.
#include "afxarch.h"

#include <memory>
#include <string>

namespace {

const WORD wNullTag = 0;
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const DWORD dwBigClassTag = 0x80000000;
const WORD wBigObjectTag = 0x7FFF;
// Below 0x80000000, so an index cannot run into the bit that marks classes in a long tag.
const DWORD nMaxMapCount = 0x3FFFFFFE;

}  // namespace

// The cast keeps the low 16 bits of the schema. The name goes out without a terminator; nLen alone
// delimits it.
void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = static_cast<WORD>(strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema;
    WORD nLen;
    ar >> wSchema >> nLen;
    *pwSchemaNum = wSchema;
    std::string name(nLen, '\0');
    if (nLen != 0 && ar.Read(&name[0], nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    return FromName(name.c_str());
}

// An index is not written when it is assigned, so storing and loading must take indexes at the
// same points in the stream; one step out of place shifts the later references.
DWORD CArchive::NextMapIndex()
{
    if (m_nMapCount >= nMaxMapCount)
        Throw(CArchiveException::badIndex);
    return m_nMapCount++;
}

// Gives an index to an object that does not pass through WriteObject or ReadObject, so that
// references to it resolve. Both sides must call it at the same place in the stream.
void CArchive::MapObject(const CObject* pOb)
{
    if (pOb == nullptr)
        return;
    if (IsStoring())
        m_storeMap[pOb] = NextMapIndex();
    else {
        NextMapIndex();
        m_loadArray.push_back(LoadedItem{nullptr, const_cast<CObject*>(pOb)});
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    // A class with index 1 becomes 0x8001. The short form stops at 0x7FFE, because 0x7FFF would
    // give 0xFFFF, the tag for a new class.
    auto seen = m_storeMap.find(pClassRef);
    if (seen == m_storeMap.end()) {
        *this << wNewClassTag;
        pClassRef->Store(*this);
        m_storeMap[pClassRef] = NextMapIndex();
    } else if (seen->second < wBigObjectTag) {
        *this << static_cast<WORD>(wClassTag | seen->second);
    } else {
        *this << wBigObjectTag << (dwBigClassTag | seen->second);
    }
}

// Reads a class or, if pObTag is given, also accepts an object reference: it then returns null and
// leaves the object's index in *pObTag.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();

    WORD wTag;
    DWORD obTag;
    *this >> wTag;
    // Both forms end in one layout with the class bit on top: 0x8003 turns into 0x80000003, while
    // 0x0003 stays an object index. 0xFFFF gets the class bit too and is told apart by wTag below.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object reference where a class was expected.
        if (pObTag == nullptr)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            Throw(CArchiveException::badClass);
        // A versionable class accepts data of another schema. The stored number is kept in
        // m_loadedSchemas, because later short tags for the class do not repeat it.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                Throw(CArchiveException::badSchema);
            m_loadedSchemas[pClassRef] = nSchema;
        }
        NextMapIndex();
        m_loadArray.push_back(LoadedItem{pClassRef, nullptr});
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || m_loadArray[nClassIndex].pClass == nullptr)
            Throw(CArchiveException::badIndex);
        pClassRef = m_loadArray[nClassIndex].pClass;
        auto loaded = m_loadedSchemas.find(pClassRef);
        nSchema = loaded != m_loadedSchemas.end() ? loaded->second : pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);

    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != nullptr)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    auto seen = m_storeMap.find(pOb);
    if (seen != m_storeMap.end()) {
        if (seen->second < wBigObjectTag)
            *this << static_cast<WORD>(seen->second);
        else
            *this << wBigObjectTag << seen->second;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // The index is assigned before Serialize, so a cycle back to this object writes a reference
    // instead of recursing without end. If the objects hold no others, the first one of a first
    // class gives the class 1 and itself 2; the next one writes 0x8001 and becomes 3.
    m_storeMap[pOb] = NextMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema;
    DWORD obTag;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        // Slot 0 is the null object; slots of classes are not objects.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].pClass != nullptr)
            Throw(CArchiveException::badIndex);
        // A repeated reference yields the same pointer, not a copy, so several owners can end up
        // sharing one object.
        CObject* pOb = m_loadArray[obTag].pObject;
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
    if (pOb == nullptr)
        AfxThrowMemoryException();
    // Into the table before loading, so that the object's parts can refer to it.
    size_t slot = m_loadArray.size();
    NextMapIndex();
    m_loadArray.push_back(LoadedItem{nullptr, pOb.get()});
    // Nested objects put their own schema into m_nObjectSchema, so the outer value is restored
    // afterwards.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The slot stays, to keep later indexes aligned, but must lose its pointer because
        // unique_ptr deletes the object during unwinding.
        m_loadArray[slot].pObject = nullptr;
        m_nObjectSchema = nSchemaSave;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb.release();
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    // Null asks for no class check, so the caller must verify the type before casting.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
