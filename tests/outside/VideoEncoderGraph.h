// A graph of one outside video encoder: a push source of a generated clip,
// the encoder (set up by the test before its pins connect), and behind it a
// collecting sink, or the family's decoder with Wine's sample grabber.
#pragma once

#include "RawPictures.h"
#include "TestPushSource.h"
#include "VideoTestGraph.h"

#include <functional>
#include <string>
#include <vector>

struct EncodedClip
{
    long code = 0;  // the event that ended the stream, or the failure
    CMediaType type;
    std::vector<CollectedSample> samples;
    std::vector<std::string> payloads;
};

using EncoderSetUp = std::function<HRESULT(IBaseFilter* encoder)>;

// The clip through the encoder into a collecting sink.
EncodedClip EncodeClip(REFCLSID encoder, const EncoderSetUp& setUp, const RawClip& clip);
// The clip twice through one encoder, set up anew between the runs, as the
// two passes of a job reuse their chain.
std::vector<EncodedClip> EncodeClipTwice(REFCLSID encoder, const EncoderSetUp& first, const EncoderSetUp& second,
                                         const RawClip& clip);
// The clip through the encoder and the decoder: the grabbed pictures, or
// none when the graph failed.
std::vector<GrabbedPicture> EncodeAndDecode(REFCLSID encoder, const EncoderSetUp& setUp, REFCLSID decoder,
                                            const RawClip& clip);
// The encoder's output type when it connects to a sink; empty when it does not.
CMediaType EncoderOutputType(REFCLSID encoder, const EncoderSetUp& setUp, const RawClip& clip);
