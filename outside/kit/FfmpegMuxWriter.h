// A file writer whose container libavformat lays out: each sample of the
// connected input becomes a packet of the container's one stream, timed by
// the sample's times. The subclass names the container ("mp4", "adts",
// "mp3" ...) and may narrow the input types; the stream's codec comes from
// the input type (MPEG audio, AAC with its AudioSpecificConfig, AC-3,
// 16-bit PCM). The file's header is written at the first sample, its
// trailer when the file is completed, all through the sink's part file.
#pragma once

#include "AudioSinkFilter.h"

class CFfmpegMuxWriter : public CAudioSinkFilter
{
public:
    CFfmpegMuxWriter(LPCWSTR name, IUnknown* outer, REFCLSID clsid, std::initializer_list<LPCWSTR> pinNames,
                     const char* format);

protected:
    // Any type whose codec the writer knows.
    HRESULT CheckInputType(int pin, const AM_MEDIA_TYPE& type) override;
    HRESULT CreateLayout(const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout) override;

private:
    const char* m_format;
};
