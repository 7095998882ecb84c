/*
 * Stores everything that describes one output file and hands it out piece by piece. Sources,
 * streams and settings are copied on the way in, so the caller's objects can change or go away
 * afterwards without affecting the job. The getters for these return pointers to the job's own
 * items, and their lock ends with the call: such a pointer must not be used after the item is
 * removed or replaced. Only the media comment is handed out by value.
 */
#include "BEJobEntry.h"

#include "PSPropertyImpl.h"

namespace {
typedef std::lock_guard<std::recursive_mutex> Lock;
}

CDSLibBEJobEntry::CDSLibBEJobEntry(CDSLibBEJobEntry& other) : CPSDOM(other)
{
    Lock lock(m_lock);
    m_vSegments.CopyItemsFrom(other.m_vSegments);
    m_sFileName = other.m_sFileName;
    m_FormatSettings.CopyFrom(other.m_FormatSettings);
    m_vVideoStreams.CopyItemsFrom(other.m_vVideoStreams);
    m_vAudioStreams.CopyItemsFrom(other.m_vAudioStreams);
    m_vSubpictureStreams.CopyItemsFrom(other.m_vSubpictureStreams);
    m_mediaComment = other.GetMediaComment();
}

CDSLibMediaComment CDSLibBEJobEntry::GetMediaComment()
{
    Lock lock(m_lock);
    return m_mediaComment;
}

void CDSLibBEJobEntry::SetMediaComment(const CDSLibMediaComment& comment)
{
    Lock lock(m_lock);
    m_mediaComment = comment;
}

HRESULT CDSLibBEJobEntry::SetFileName(LPCSTR fileName)
{
    Lock lock(m_lock);
    // Cleared before the null check, so a call with null also removes the earlier name and
    // GetFileName then returns null.
    m_sFileName.clear();
    if (!fileName)
        return E_POINTER;
    m_sFileName = fileName;
    return S_OK;
}

LPCSTR CDSLibBEJobEntry::GetFileName()
{
    Lock lock(m_lock);
    // The pointer leads into m_sFileName and lasts only until the name is next changed or the job
    // is destroyed.
    return m_sFileName.empty() ? nullptr : m_sFileName.c_str();
}

HRESULT CDSLibBEJobEntry::SetFormatSettings(CPSDOM* settings)
{
    Lock lock(m_lock);
    // A failed call does not keep the earlier settings, since the container is emptied before the
    // copy is made.
    return BEHoldSettingsCopy(m_FormatSettings, settings);
}

CPSDOM* CDSLibBEJobEntry::GetFormatSettings()
{
    Lock lock(m_lock);
    return m_FormatSettings.GetHeldObject();
}

HRESULT CDSLibBEJobEntry::AddSource(CDSLibBEOneFileSource& source)
{
    return AddCopy(m_vSegments, source);
}

HRESULT CDSLibBEJobEntry::AddVideoStream(CDSLibBEDestStream& stream)
{
    return AddCopy(m_vVideoStreams, stream);
}

HRESULT CDSLibBEJobEntry::AddAudioStream(CDSLibBEDestStream& stream)
{
    return AddCopy(m_vAudioStreams, stream);
}

HRESULT CDSLibBEJobEntry::AddSubpictureStream(CDSLibBEDestStream& stream)
{
    return AddCopy(m_vSubpictureStreams, stream);
}

void CDSLibBEJobEntry::RemoveAllSources()
{
    Lock lock(m_lock);
    m_vSegments.RemoveAll();
}

void CDSLibBEJobEntry::RemoveAllAudioStreams()
{
    Lock lock(m_lock);
    m_vAudioStreams.RemoveAll();
}

void CDSLibBEJobEntry::RemoveAllSubpictureStreams()
{
    Lock lock(m_lock);
    m_vSubpictureStreams.RemoveAll();
}

long CDSLibBEJobEntry::GetSourceCount()
{
    Lock lock(m_lock);
    return m_vSegments.GetCount();
}

CDSLibBEOneFileSource* CDSLibBEJobEntry::GetSource(long index)
{
    Lock lock(m_lock);
    return BEItemAt<CDSLibBEOneFileSource>(m_vSegments, index);
}

CDSLibBEDestStream* CDSLibBEJobEntry::GetStream(CPSPropertiesVectorImpl& streams, long index)
{
    // The public stream getters take no lock themselves and rely on this one for the lookup.
    Lock lock(m_lock);
    return BEItemAt<CDSLibBEDestStream>(streams, index);
}

CDSLibBEDestStream* CDSLibBEJobEntry::GetVideoStream(long index)
{
    return GetStream(m_vVideoStreams, index);
}

CDSLibBEDestStream* CDSLibBEJobEntry::GetAudioStream(long index)
{
    return GetStream(m_vAudioStreams, index);
}

CDSLibBEDestStream* CDSLibBEJobEntry::GetSubpictureStream(long index)
{
    return GetStream(m_vSubpictureStreams, index);
}

REFERENCE_TIME CDSLibBEJobEntry::GetLength()
{
    Lock lock(m_lock);
    // The lock is held over the whole sum, so sources cannot be added or removed through the job's
    // methods halfway.
    return BESumLengths<CDSLibBEOneFileSource>(m_vSegments,
                                               [](CDSLibBEOneFileSource& source) { return source.GetLength(); });
}

CPSPropertyMap& CDSLibBEJobEntry::ClassPropertyMap()
{
    typedef CDSLibBEJobEntry C;
    // Built once, on the first call, and shared by all jobs. The strings are the names the
    // properties are known by, so renaming a member does not require changing its string.
    // m_mediaComment is left out on purpose of saving: it travels only with copies of the job.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBEJobEntry", [](PSMapBuilder<C>& map) {
        map.Add("m_sFileName", &C::m_sFileName)
            .Add("m_FormatSettings", &C::m_FormatSettings)
            .Add("m_vSegments", &C::m_vSegments)
            .Add("m_vVideoStreams", &C::m_vVideoStreams)
            .Add("m_vAudioStreams", &C::m_vAudioStreams)
            .Add("m_vSubpictureStreams", &C::m_vSubpictureStreams);
    });
    return map;
}
