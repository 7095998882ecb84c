// The stand-in video decoders: each takes the compressed types of its codec
// and delivers, for every sample it receives, a blank picture in YUY2 of the
// input's picture size, with the input's times. They do not really decode.
#pragma once

#include "DShowTransform.h"
#include "StandInTypes.h"

struct StandInDecoderKind
{
    const CLSID* clsid;
    LPCWSTR name;
    // Whether the decoder takes a compressed type.
    bool (*accepts)(const AM_MEDIA_TYPE& type);
};

class CStandInDecoder : public CTransformFilter
{
public:
    CStandInDecoder(IUnknown* outer, const StandInDecoderKind& kind);

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* input, IMediaSample* output) override;

private:
    const StandInDecoderKind& m_kind;
};

// A module's class for one kind: constructed with the outer unknown only.
template <const StandInDecoderKind& Kind>
class CStandInDecoderOf : public CStandInDecoder
{
public:
    explicit CStandInDecoderOf(IUnknown* outer) : CStandInDecoder(outer, Kind) {}
};
