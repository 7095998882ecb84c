#include "ConvertInfo.h"

#include "ConvertInfoArchive.h"

#include <utility>
#include <vector>

namespace {
// The cause of a record that cannot be taken.
const int kBadRecordCause = 42;
}  // namespace

CAvEncConfList::~CAvEncConfList()
{
    RemoveAll();
}

void CAvEncConfList::RemoveAll()
{
    records.clear();
}

void CAvEncConfList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << AvEncConfListMarker << static_cast<LONG>(records.size());
        for (const DSLibAvEncConfig& record : records) {
            ar << AvEncConfListMarker << static_cast<LONG>(sizeof(record));
            ar.Write(&record, sizeof(record));
        }
        return;
    }

    LONG marker = 0;
    LONG count = 0;
    ar >> marker >> count;
    RemoveAll();
    if (count < 0)
        AfxThrowArchiveException(kBadRecordCause, "");
    // Nothing is reserved by the count: a count larger than the records that
    // follow ends at the end of the archive.
    std::vector<DSLibAvEncConfig> loaded;
    for (; count > 0; --count) {
        LONG size = 0;
        ar >> marker >> size;
        if (size < 0 || size > static_cast<LONG>(sizeof(DSLibAvEncConfig)))
            AfxThrowArchiveException(kBadRecordCause, "");
        BYTE stored[sizeof(DSLibAvEncConfig)];
        ConvertReadExactly(ar, stored, static_cast<UINT>(size));
        DSLibAvEncConfig record;
        if (FAILED(DSLibLoadAvEncConfig(&record, stored, static_cast<size_t>(size))))
            AfxThrowArchiveException(kBadRecordCause, "");
        loaded.push_back(record);
    }
    records = std::move(loaded);
}
