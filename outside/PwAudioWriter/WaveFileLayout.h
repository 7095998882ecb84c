// A RIFF WAVE file of integer PCM: the format (extensible beyond two
// channels or 16 bits), the tags that INFO holds in a LIST chunk, and the data,
// whose size and the RIFF size are set when the file is completed.
#pragma once

#include "AudioSinkFilter.h"
#include "AudioTags.h"
#include "PcmFormat.h"

#include <string>

class CWaveFileLayout : public CAudioFileLayout
{
public:
    CWaveFileLayout(const PcmFormat& format, const CAudioTags& tags);

    HRESULT Begin(CPartFile& file) override;
    HRESULT Write(CPartFile& file, IMediaSample* sample) override;
    HRESULT Complete(CPartFile& file) override;

private:
    std::string m_header;
    LONGLONG m_dataStart = 0;
};
