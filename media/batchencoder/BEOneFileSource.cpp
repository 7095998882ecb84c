/*
 * Holds one source of a job and the list of its segments, and answers what kind of source it is
 * and how long it runs. The public methods take the object's lock for a single lookup or change.
 * Segments go in as copies, so later changes to the caller's segment do not reach the list.
 */
#include "BEOneFileSource.h"

#include "PSPropertyImpl.h"

const GUID BE_SOURCE_DVD_VIDEO = {0xBD40C5F0, 0xDD12, 0x49E6, {0x93, 0xB4, 0x55, 0x3F, 0x02, 0x5E, 0x4A, 0xE1}};
const GUID BE_SOURCE_DVD_VR = {0xA01568C0, 0x0E4C, 0x4859, {0xAC, 0x97, 0xA9, 0x21, 0x23, 0x9A, 0x99, 0x92}};
const GUID BE_SOURCE_AUDIO_CD = {0x754DBBCE, 0xB312, 0x4E0D, {0x9A, 0x78, 0x37, 0x2C, 0x9F, 0x67, 0x36, 0xA6}};

namespace {
typedef std::lock_guard<std::recursive_mutex> Lock;
}

// Written by hand because the mutex cannot be copied: the new source gets a lock of its own. A
// field added to the class has to be added here and in ClassPropertyMap as well.
CDSLibBEOneFileSource::CDSLibBEOneFileSource(CDSLibBEOneFileSource& other) : CPSDOM(other)
{
    Lock lock(m_lock);
    sFileName = other.sFileName;
    guidFileType = other.guidFileType;
    lTitle = other.lTitle;
    lChapter = other.lChapter;
    vInpSegments.CopyItemsFrom(other.vInpSegments);
}

HRESULT CDSLibBEOneFileSource::AddSegment(CDSLibBESourceSegment& segment)
{
    Lock lock(m_lock);
    return BEAppendCopy(vInpSegments, segment);
}

void CDSLibBEOneFileSource::RemoveAllSegments()
{
    Lock lock(m_lock);
    vInpSegments.RemoveAll();
}

long CDSLibBEOneFileSource::GetSegmentCount()
{
    Lock lock(m_lock);
    return vInpSegments.GetCount();
}

// The lock covers the lookup alone, so the segments must not be removed while the caller still
// uses the pointer.
CDSLibBESourceSegment* CDSLibBEOneFileSource::GetSegment(long index)
{
    Lock lock(m_lock);
    return BEItemAt<CDSLibBESourceSegment>(vInpSegments, index);
}

void CDSLibBEOneFileSource::SetFileType(const GUID& type)
{
    Lock lock(m_lock);
    guidFileType = type;
}

LPCSTR CDSLibBEOneFileSource::GetFileName()
{
    Lock lock(m_lock);
    // The pointer leads into sFileName and holds until the name changes or the source goes away.
    return sFileName.empty() ? nullptr : sFileName.c_str();
}

long CDSLibBEOneFileSource::GetTitle()
{
    Lock lock(m_lock);
    return lTitle;
}

long CDSLibBEOneFileSource::GetChapter()
{
    Lock lock(m_lock);
    return lChapter;
}

bool CDSLibBEOneFileSource::IsKind(const GUID& kind)
{
    Lock lock(m_lock);
    return IsEqualGUID(guidFileType, kind) != FALSE;
}

bool CDSLibBEOneFileSource::IsDvdVideo()
{
    return IsKind(BE_SOURCE_DVD_VIDEO);
}

bool CDSLibBEOneFileSource::IsDvdVr()
{
    return IsKind(BE_SOURCE_DVD_VR);
}

bool CDSLibBEOneFileSource::IsAudioCD()
{
    return IsKind(BE_SOURCE_AUDIO_CD);
}

bool CDSLibBEOneFileSource::IsMediaFile()
{
    // Defined by exclusion, so a source whose kind was never set counts as a media file.
    return !IsDvdVideo() && !IsDvdVr() && !IsAudioCD();
}

REFERENCE_TIME CDSLibBEOneFileSource::GetLength()
{
    Lock lock(m_lock);
    // Segments of 10 s and 5 s give 150,000,000, in units of 100 ns. The source's lock is held
    // while GetSpan takes each segment's lock, so code that needs both should take them in that
    // order.
    return BESumLengths<CDSLibBESourceSegment>(vInpSegments,
                                               [](CDSLibBESourceSegment& segment) { return segment.GetSpan(); });
}

CPSPropertyMap& CDSLibBEOneFileSource::ClassPropertyMap()
{
    typedef CDSLibBEOneFileSource C;
    // Built once, on the first call, and shared by all sources for reading and writing. The texts
    // are the names the properties are stored under, so renaming one breaks the match with saved
    // jobs.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBEOneFileSource", [](PSMapBuilder<C>& map) {
        map.Add("sFileName", &C::sFileName)
            .Add("guidFileType", &C::guidFileType)
            .Add("lTitle", &C::lTitle)
            .Add("lChapter", &C::lChapter)
            .Add("vInpSegments", &C::vInpSegments);
    });
    return map;
}
