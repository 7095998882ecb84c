// A filter that takes uncompressed pictures (VideoFrame.h) and delivers
// uncompressed pictures of the same subtype in a VIDEOINFOHEADER, one for one
// unless the filter delivers on its own: a derived filter says the output
// format for the input and fills each output picture.
#pragma once

#include "DShowTransform.h"
#include "VideoFrame.h"

class CVideoTransformFilter : public CTransformFilter
{
public:
    CVideoTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    // A type whose subtype and picture size are the offered ones.
    HRESULT CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) override;
    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* input, IMediaSample* output) override;

protected:
    // Whether the filter takes an input format; by default every one.
    virtual HRESULT CheckInputFormat(const VideoFrameFormat&) { return S_OK; }
    // The output's subtype, size and frame time for the input (its layout
    // is made packed).
    virtual HRESULT OutputFormatOf(const VideoFrameFormat& input, VideoFrameFormat& output) = 0;
    // Fills the output picture from the input picture.
    virtual HRESULT TransformPicture(const VideoFrameFormat& inputFormat, const BYTE* input,
                                     const VideoFrameFormat& outputFormat, BYTE* output) = 0;

    // The connected formats; false while a pin is not connected.
    bool ConnectedFormats(VideoFrameFormat& input, VideoFrameFormat& output);
};
