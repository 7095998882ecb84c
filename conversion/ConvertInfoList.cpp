#include "ConvertInfo.h"

#include "ConvertInfoArchive.h"

#include <algorithm>
#include <memory>
#include <vector>

CConvertInfoList::~CConvertInfoList()
{
    RemoveAll();
}

void CConvertInfoList::RemoveAll()
{
    while (!entries.IsEmpty())
        delete entries.RemoveHead();
}

void CConvertInfoList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << ConvertInfoListMarker;
        entries.Serialize(ar);
        return;
    }

    LONG marker = 0;
    ar >> marker;
    // The count only bounds the loop: a count larger than the entries that
    // follow ends at the end of the archive.
    DWORD_PTR count = ar.ReadCount();
    std::vector<std::unique_ptr<CConvertInfo>> loaded;
    for (; count > 0; --count) {
        auto* entry = static_cast<CConvertInfo*>(ar.ReadObject(RUNTIME_CLASS(CConvertInfo)));
        // A null entry, or one the list holds already (a reference back), would be used or deleted twice.
        const bool held = std::any_of(loaded.begin(), loaded.end(),
                                      [entry](const auto& e) { return e.get() == entry; }) ||
                          entries.Find(entry) != nullptr;
        if (entry == nullptr || held)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        loaded.emplace_back(entry);
    }
    for (auto& entry : loaded)
        entries.AddTail(entry.release());
}
