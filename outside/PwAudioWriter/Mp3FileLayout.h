// An MP3 (or other MPEG audio) file: an ID3v2 tag, then the frames as they
// come. A preroll sample that holds a Xing or Info frame of the size of the
// stream's first sample is written over it: encoders send the final version
// of their first frame (the info frame with the stream's length, delay and
// padding) that way at the end.
#pragma once

#include "AudioSinkFilter.h"
#include "AudioTags.h"

#include <string>

class CMp3FileLayout : public CAudioFileLayout
{
public:
    explicit CMp3FileLayout(const CAudioTags& tags);

    HRESULT Begin(CPartFile& file) override;
    HRESULT Write(CPartFile& file, IMediaSample* sample) override;
    HRESULT Complete(CPartFile& file) override;

private:
    std::string m_tag;
    LONGLONG m_firstOffset = -1;
    long m_firstSize = 0;
};

// Whether a type carries MPEG audio frames (layer 1, 2 or 3).
bool IsMpegAudioType(const AM_MEDIA_TYPE& type);
