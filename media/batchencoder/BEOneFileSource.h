// One source of a job ("CDSLibBEOneFileSource"): a media file, DVD folder or
// disc, its title and chapter, and the spans of it to encode in order.
#pragma once

#include "BESourceSegment.h"
#include "BEVectorItems.h"

// Source kinds of guidFileType; any other value, the zero GUID included, is a
// media file.
extern const GUID BE_SOURCE_DVD_VIDEO;
extern const GUID BE_SOURCE_DVD_VR;
extern const GUID BE_SOURCE_AUDIO_CD;

class CDSLibBEOneFileSource : public CPSDOM
{
public:
    CDSLibBEOneFileSource() = default;
    // Copies name, kind, title, chapter and copies of the segments.
    CDSLibBEOneFileSource(CDSLibBEOneFileSource& other);
    CDSLibBEOneFileSource& operator=(const CDSLibBEOneFileSource&) = delete;

    std::string sFileName;
    GUID guidFileType = GUID();
    // DVD title or audio-CD title; -1 unset.
    long lTitle = -1;
    // DVD chapter or audio-CD track; -1 unset.
    long lChapter = -1;
    CPSPropertiesVectorImpl vInpSegments;

    // Appends a copy of the segment.
    HRESULT AddSegment(CDSLibBESourceSegment& segment);
    void RemoveAllSegments();
    long GetSegmentCount();
    // Null beyond the segments.
    CDSLibBESourceSegment* GetSegment(long index);

    void SetFileType(const GUID& type);
    // Null when the name is empty.
    LPCSTR GetFileName();
    long GetTitle();
    long GetChapter();
    bool IsDvdVideo();
    bool IsDvdVr();
    bool IsAudioCD();
    bool IsMediaFile();
    // The sum of the segments' spans; -1 without segments or when a span is -1.
    REFERENCE_TIME GetLength();

    std::string GetClassName() const override { return "CDSLibBEOneFileSource"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();

private:
    bool IsKind(const GUID& kind);

    std::recursive_mutex m_lock;
};
