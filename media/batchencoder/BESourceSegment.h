// One time span of a job's source ("CDSLibBESourceSegment"), with the texts of
// the output's metadata and the chapter marks inside it. Times are counts of
// 100 ns; -1 is unset.
#pragma once

#include "PSDOM.h"

#include <strmif.h>

#include <mutex>
#include <string>
#include <vector>

class CDSLibBESourceSegment : public CPSDOM
{
public:
    CDSLibBESourceSegment() = default;
    CDSLibBESourceSegment(const CDSLibBESourceSegment& other);
    // Copies texts, bookmarks, times and type under this segment's lock.
    CDSLibBESourceSegment& operator=(const CDSLibBESourceSegment& other);

    std::string cMetaArtist;
    std::string cMetaTitle;
    std::string cMetaComment;
    std::vector<__int64> vBookmark;
    REFERENCE_TIME rtStart = -1;
    REFERENCE_TIME rtStop = -1;
    // Carried and saved; the batch encoder does not read it.
    DWORD dwType = 0;

    // Each text that is not null replaces its field.
    void SetMetaInfo(LPCSTR artist, LPCSTR title, LPCSTR comment);
    void AddBookmark(REFERENCE_TIME time);
    // The bookmark's time, valid while the bookmarks are unchanged; null
    // beyond them.
    const REFERENCE_TIME* GetBookmark(long index);
    // rtStop - rtStart when both are set and the stop lies after the start; else -1.
    REFERENCE_TIME GetSpan();

    std::string GetClassName() const override { return "CDSLibBESourceSegment"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();

private:
    std::recursive_mutex m_lock;
};
