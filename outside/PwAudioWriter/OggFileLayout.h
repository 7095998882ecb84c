// An Ogg file of one Vorbis stream: the packets (VorbisPacketType.h) in Ogg
// pages, the identification header alone on the first page and the audio
// from a fresh page on. A packet is held back until the next one comes, so
// that the last one, when the file is completed, ends the stream.
#pragma once

#include "AudioSinkFilter.h"

#include <ogg/ogg.h>

#include <string>

class COggFileLayout : public CAudioFileLayout
{
public:
    COggFileLayout();
    ~COggFileLayout() override;
    COggFileLayout(const COggFileLayout&) = delete;
    COggFileLayout& operator=(const COggFileLayout&) = delete;

    HRESULT Begin(CPartFile& file) override;
    HRESULT Write(CPartFile& file, IMediaSample* sample) override;
    HRESULT Complete(CPartFile& file) override;

private:
    HRESULT Submit(CPartFile& file, bool last);
    HRESULT WritePages(CPartFile& file, bool flush);

    ogg_stream_state m_stream = {};
    bool m_streamReady = false;
    ogg_int64_t m_packets = 0;
    bool m_holding = false;
    std::string m_held;
    ogg_int64_t m_heldGranule = 0;
};

// Whether a type carries Vorbis packets for an Ogg file.
bool IsVorbisPacketType(const AM_MEDIA_TYPE& type);
