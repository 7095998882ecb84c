// Choosing decoders for the output pins of a splitter, and the discovery
// graph: letting the system render a file into test renderers to learn which
// filters read and parse it, then rebuilding the graph from those filters and
// decoders of the library's own choice.
#pragma once

#include "DShowComPtr.h"

#include <dshow.h>

class CDSLibCnManager;
class DSLibFilterList;

// The decoder for an audio or video output pin, created and in no graph:
// S_OK with the decoder; S_FALSE (null decoder) when the pin feeds a test
// renderer without one; E_POINTER for a null argument; E_INVALIDARG for an
// input pin; a failure of the test-renderer probe as it comes. The graph is
// used for the probes and is left as it was: whatever a probe inserted goes.
HRESULT DSLibSelectAudioDecoder(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder);
HRESULT DSLibSelectVideoDecoder(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder);

// Sets the two options of the "QVM2 Video Decoder" through its configuration
// interface; the recipes of the file source also clear the second field.
HRESULT DSLibSetupQvm2Decoder(IBaseFilter* decoder, bool clearSecondField);

// What the test renderers learnt of a file: its source filter, already
// loaded with the file and in no graph, and the class ids of the source and
// of the parser (GUID_NULL when the source parses by itself).
struct DSLibDiscoveredSource
{
    ComPtr<IBaseFilter> source;
    CLSID sourceClsid = GUID_NULL;
    CLSID parserClsid = GUID_NULL;
};

// Renders the file into 50 test renderers on a private graph. E_INVALIDARG
// when no renderer received a stream; else the first failure on the way.
HRESULT DSLibDiscoverSource(LPCWSTR path, DSLibDiscoveredSource& found);
// Adds the discovered source to the graph as "FileSource" and, when another
// filter parses, the parser as "Splitter" connected to it; both go into the
// list when one is given. The parser (or the source) comes back.
HRESULT DSLibAddDiscoveredSource(const DSLibDiscoveredSource& found, IFilterGraph2* graph, DSLibFilterList* filters,
                                 ComPtr<IBaseFilter>& parser);

// Builds the file's source graph into the caller's graph: the discovered
// source and parser, a decoder for the first video and the first audio
// stream, and registers the decoded pins with the pin manager. Every filter
// added is also put into the list when one is given. S_OK; VFW_S_PARTIAL_RENDER
// when a stream was left out because no decoder could be connected for it (its
// filters are taken out again); E_POINTER for a null path or graph;
// E_INVALIDARG when the test renderers received no stream; else the first
// failure, also when no stream could be published.
HRESULT BuildDiscoveryGraph(CDSLibCnManager* pins, LPCWSTR path, IFilterGraph2* graph, DSLibFilterList* filters);
