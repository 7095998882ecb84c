// One job of the batch encoder ("CDSLibBEJobEntry"): the destination file, a
// copy of its file format settings, its sources in order and its video,
// audio and sub-picture destination streams. Its media comment (the tags the
// audio writer writes) is copied with the job but not saved.
#pragma once

#include "BEDestStream.h"
#include "BEOneFileSource.h"
#include "DSLibMediaComment.h"

class CDSLibBEJobEntry : public CPSDOM
{
public:
    CDSLibBEJobEntry() = default;
    // Copies the sources, the file name, the format settings, the three
    // stream lists and the media comment, in that order.
    CDSLibBEJobEntry(CDSLibBEJobEntry& other);
    CDSLibBEJobEntry& operator=(const CDSLibBEJobEntry&) = delete;

    std::string m_sFileName;
    // A CDSLibBECmFileFormatSettings copy.
    CKOBPSObjectContainer m_FormatSettings;
    // The sources (CDSLibBEOneFileSource), in order.
    CPSPropertiesVectorImpl m_vSegments;
    CPSPropertiesVectorImpl m_vVideoStreams;
    CPSPropertiesVectorImpl m_vAudioStreams;
    CPSPropertiesVectorImpl m_vSubpictureStreams;

    // Clears the name, then sets it; E_POINTER for null.
    HRESULT SetFileName(LPCSTR fileName);
    // Null when the name is empty.
    LPCSTR GetFileName();
    // Holds a copy, with the results of CDSLibBEDestStream::SetStreamSettings.
    HRESULT SetFormatSettings(CPSDOM* settings);
    CPSDOM* GetFormatSettings();

    // Each appends a copy.
    HRESULT AddSource(CDSLibBEOneFileSource& source);
    HRESULT AddVideoStream(CDSLibBEDestStream& stream);
    HRESULT AddAudioStream(CDSLibBEDestStream& stream);
    HRESULT AddSubpictureStream(CDSLibBEDestStream& stream);
    void RemoveAllSources();
    void RemoveAllAudioStreams();
    void RemoveAllSubpictureStreams();

    long GetSourceCount();
    // Null beyond the count.
    CDSLibBEOneFileSource* GetSource(long index);
    CDSLibBEDestStream* GetVideoStream(long index);
    CDSLibBEDestStream* GetAudioStream(long index);
    CDSLibBEDestStream* GetSubpictureStream(long index);
    // Copies of the media comment, taken and replaced under the job's lock.
    CDSLibMediaComment GetMediaComment();
    void SetMediaComment(const CDSLibMediaComment& comment);
    // The sum of the sources' lengths; -1 without sources or when one is -1.
    REFERENCE_TIME GetLength();

    std::string GetClassName() const override { return "CDSLibBEJobEntry"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();

private:
    template <class Item>
    HRESULT AddCopy(CPSPropertiesVectorImpl& items, Item& item)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return BEAppendCopy(items, item);
    }
    CDSLibBEDestStream* GetStream(CPSPropertiesVectorImpl& streams, long index);

    std::recursive_mutex m_lock;
    CDSLibMediaComment m_mediaComment;
};
