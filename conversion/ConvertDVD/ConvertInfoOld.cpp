/*
 * Archives the path and flags of an entry, and makes the list the owner of its entries. The list
 * holds raw pointers, which RemoveAll and through it the destructor delete; the list's own archive
 * carries just a marker.
 */
#include "ConvertInfoOld.h"

#include "CutlaneDevices.h"
#include "../DvdTitleReader.h"

namespace {

constexpr LONG kEntryMarker = 40706;
constexpr LONG kListMarker = 31202;

}  // namespace

IMPLEMENT_SERIAL(CConvertInfoOld, CObject, 0)
IMPLEMENT_SERIAL(CConvertInfoListOld, CObject, 0)

CConvertInfoOld::CConvertInfoOld(LPCSTR path, BYTE scanned) : m_strPath(path), m_bScanned(scanned)
{
}

void CConvertInfoOld::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kEntryMarker << static_cast<LONG>(m_bScanned ? 1 : 0) << m_strPath
           << static_cast<BYTE>(m_bSelected ? 1 : 0);
        return;
    }
    // Read completely before anything changes, so that a failed load leaves the entry as it was.
    LONG marker = 0;
    // The types must match the store branch, since the archive holds no type information: scanned
    // travels as a LONG, selected as a BYTE.
    LONG scanned = 0;
    CString path;
    BYTE selected = 0;
    ar >> marker >> scanned >> path >> selected;
    m_bScanned = scanned != 0 ? 1 : 0;
    m_strPath = path;
    m_bSelected = selected != 0 ? 1 : 0;
}

// The default answers come from the real device and reader checks; the std::function members can
// be replaced before ScanDisc calls them.
DiscProtectionProbe::DiscProtectionProbe()
    : isProtected(Cutlane::CheckDvdProtection), titleReaderPresent(IsDvdTitleReaderPresent)
{
}

CConvertInfoListOld::CConvertInfoListOld(BYTE flag) : m_flag(flag)
{
}

CConvertInfoListOld::~CConvertInfoListOld()
{
    RemoveAll();
}

void CConvertInfoListOld::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kListMarker;
        return;
    }
    LONG marker = 0;
    ar >> marker;
}

void CConvertInfoListOld::AddFileEntries(const CStringArray& paths)
{
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        m_entries.AddTail(new CConvertInfoOld(paths[i], 0));
}

void CConvertInfoListOld::RemoveAll()
{
    while (!m_entries.IsEmpty())
        delete m_entries.RemoveHead();
}

CConvertInfoOld* CConvertInfoListOld::GetFirstEntry() const
{
    return m_entries.IsEmpty() ? nullptr : m_entries.GetHead();
}
