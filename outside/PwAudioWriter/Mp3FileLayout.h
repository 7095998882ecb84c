// An MP3 (or other MPEG audio) file: an ID3v2 tag, then the frames as they come.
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
};

// Whether a type carries MPEG audio frames (layer 1, 2 or 3).
bool IsMpegAudioType(const AM_MEDIA_TYPE& type);
