/*
 * Holds one span of a source with its texts and bookmarks. Writers walk the bookmarks through
 * GetBookmark until it gives null, and the source adds up the spans from GetSpan. The methods
 * share one lock per segment, which is not part of a copy.
 */
#include "BESourceSegment.h"

#include "PSPropertyImpl.h"

namespace {
typedef std::lock_guard<std::recursive_mutex> Lock;
}

CDSLibBESourceSegment::CDSLibBESourceSegment(const CDSLibBESourceSegment& other) : CPSDOM(other)
{
    *this = other;
}

CDSLibBESourceSegment& CDSLibBESourceSegment::operator=(const CDSLibBESourceSegment& other)
{
    // Copying onto itself ends here, before the lock is taken.
    if (&other == this)
        return *this;
    Lock lock(m_lock);
    cMetaArtist = other.cMetaArtist;
    cMetaTitle = other.cMetaTitle;
    cMetaComment = other.cMetaComment;
    vBookmark = other.vBookmark;
    rtStart = other.rtStart;
    rtStop = other.rtStop;
    dwType = other.dwType;
    return *this;
}

// Null and empty differ: null keeps the old text, while "" clears it.
void CDSLibBESourceSegment::SetMetaInfo(LPCSTR artist, LPCSTR title, LPCSTR comment)
{
    Lock lock(m_lock);
    if (artist)
        cMetaArtist = artist;
    if (title)
        cMetaTitle = title;
    if (comment)
        cMetaComment = comment;
}

void CDSLibBESourceSegment::AddBookmark(REFERENCE_TIME time)
{
    Lock lock(m_lock);
    vBookmark.push_back(time);
}

const REFERENCE_TIME* CDSLibBESourceSegment::GetBookmark(long index)
{
    Lock lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= vBookmark.size())
        return nullptr;
    // The pointer leads into the vector, so an AddBookmark that makes it grow can leave the
    // pointer dangling. Read the time before adding more.
    return &vBookmark[index];
}

REFERENCE_TIME CDSLibBESourceSegment::GetSpan()
{
    Lock lock(m_lock);
    // A start of 0 is valid: 0 to 50,000,000 gives 5 s. Equal times give -1 rather than 0, and so
    // does a span with an unset end, which then makes the whole source's length -1.
    return rtStart >= 0 && rtStop >= 0 && rtStop > rtStart ? rtStop - rtStart : -1;
}

CPSPropertyMap& CDSLibBESourceSegment::ClassPropertyMap()
{
    typedef CDSLibBESourceSegment C;
    // A new field needs a line here to be stored and one in operator= to be copied.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBESourceSegment", [](PSMapBuilder<C>& map) {
        map.Add("cMetaArtist", &C::cMetaArtist)
            .Add("cMetaTitle", &C::cMetaTitle)
            .Add("cMetaComment", &C::cMetaComment)
            .Add("vBookmark", &C::vBookmark)
            .Add("rtStart", &C::rtStart)
            .Add("rtStop", &C::rtStop)
            .Add("dwType", &C::dwType);
    });
    return map;
}
