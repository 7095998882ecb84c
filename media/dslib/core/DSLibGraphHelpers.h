// Free functions that the media library's graph builders share: creating
// filters, finding pins, reading the media types that pins offer, FOURCC
// families, text conversion and decoder set-up. They hold no state; every
// interface handed out carries one reference for the caller, and every media
// type copied out is a deep copy that the caller frees. Format blocks are read
// only within their stated size.
#pragma once

#include <dshow.h>

// --- Filters ---

// CoCreateInstance of an in-process filter.
HRESULT DSLibCreateFilter(IBaseFilter** filter, REFCLSID clsid);
// Creates a filter through the known-filters table and adds it to the graph
// under the name; a filter that cannot be added is released.
HRESULT DSLibAddFilter(IFilterGraph* graph, IBaseFilter** filter, REFCLSID clsid, LPCWSTR name);
// Loads the file into a source filter through its IFileSourceFilter.
HRESULT DSLibLoadSourceFile(IBaseFilter* filter, LPCWSTR path);
// The system's DMO wrapper initialised with the DMO.
HRESULT DSLibCreateDmoFilter(IBaseFilter** filter, REFCLSID dmoClsid, REFGUID dmoCategory);
// The Microsoft MPEG-4 decoder DMO for a FOURCC; E_INVALIDARG for another FOURCC.
HRESULT DSLibCreateMpeg4DmoDecoder(IBaseFilter** filter, DWORD fourcc);
// 0 when the filter is in that graph, 1 when in none, 2 when in another;
// E_POINTER for a null argument, or the failure of QueryFilterInfo.
HRESULT DSLibIsFilterInGraph(IBaseFilter* filter, IFilterGraph* graph);
// The first filter without input pins and with an output pin: S_OK, S_FALSE
// when there is none; either out may be null, not both (E_INVALIDARG).
HRESULT DSLibFindSourceFilter(IFilterGraph* graph, IBaseFilter** filter, CLSID* clsid);
// The class id of the filter that parses the file: the source itself when
// its first output pin is no IAsyncReader, else the filter connected to it
// (S_FALSE when it is not connected).
HRESULT DSLibGetSourceParserClsid(IFilterGraph* graph, CLSID* clsid);

// --- Pins ---

HRESULT DSLibCountPinsByDirection(IBaseFilter* filter, int* inputs, int* outputs);
// The index-th pin of a direction in enumeration order; E_FAIL when there is none.
HRESULT DSLibGetPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction, int index, IPin** pin);
HRESULT DSLibGetInputPin(IBaseFilter* filter, int index, IPin** pin);
HRESULT DSLibGetOutputPin(IBaseFilter* filter, int index, IPin** pin);
// Kind -1 counts every output pin, 1 those whose first type is audio; any
// other kind gives S_FALSE and 0 at the first output pin.
HRESULT DSLibCountOutputPins(int* count, IBaseFilter* filter, int kind);
// S_OK when any type of the pin has the major type (and the subtype, when
// given); E_FAIL when none; E_INVALIDARG for GUID_NULL as major type.
HRESULT DSLibPinOffersType(IPin* pin, REFGUID majorType, const GUID* subtype);
// The index-th output pin that offers the type; E_FAIL when there is none.
HRESULT DSLibFindOutputPinByType(IPin** pin, IBaseFilter* filter, int index, GUID majorType, const GUID* subtype);
// Kind 2 for a DV video pin, 1 for interleaved DV, else 0 (S_FALSE); the
// 32-byte DV format block is copied when the type has one of exactly 32 bytes.
HRESULT DSLibGetDvStreamKind(IPin* pin, int* kind, DVINFO* dvInfo);

// --- Media types ---

// A deep copy of the first type an output pin offers; S_FALSE for an input
// pin or a pin without types.
HRESULT DSLibGetFirstOutputMediaType(IPin* pin, AM_MEDIA_TYPE* type);
// The 18-byte wave format of the first audio type with a wave format block
// (a shorter block gives its bytes and zeros); S_FALSE when there is none.
HRESULT DSLibGetPinWaveFormat(IPin* pin, WAVEFORMATEX* format);

// Flags of DSLibCheckVideoType.
enum : DWORD {
    DSLIB_VIDEO_ANY_FORMAT = 0x1,
    DSLIB_VIDEO_VIDEOINFO = 0x2,
    DSLIB_VIDEO_VIDEOINFO2_PROGRESSIVE = 0x4,
};
// Whether a video type fits the flags and one of the subtypes (a list that
// ends with GUID_NULL; null means RGB24, RGB32, YUY2 or YV12): S_OK or E_INVALIDARG.
HRESULT DSLibCheckVideoType(const AM_MEDIA_TYPE* type, DWORD flags, const GUID* subtypes);
// The first type of an output pin that DSLibCheckVideoType accepts, deep-copied
// into the in/out type (freed first); E_FAIL when none fits.
HRESULT DSLibSelectOutputMediaType(IPin* pin, AM_MEDIA_TYPE* type, DWORD flags, const GUID* subtypes);
// The compression FOURCC of a video type: S_OK when the MPEG-4 decoder family
// has it, S_FALSE when not, E_FAIL without a whole video format block.
HRESULT DSLibGetMpeg4DecoderFourcc(const AM_MEDIA_TYPE* type, DWORD* fourcc);

// --- FOURCC families: 0 for a member, 1 otherwise ---

int DSLibIsDivxFourcc(DWORD fourcc);
int DSLibIsMsMpeg4Fourcc(DWORD fourcc);
int DSLibIsMpeg4DecoderFourcc(DWORD fourcc);
bool DSLibIsUncompressedSubtype(REFGUID subtype);

// --- Text ---

// The whole text with its terminator, in the code page of the file functions;
// E_FAIL when it does not fit.
HRESULT DSLibWideToAnsi(LPSTR buffer, int capacity, LPCWSTR text);
HRESULT DSLibAnsiToWide(LPWSTR buffer, int capacity, LPCSTR text);
// Replaces the extension of a path of at most MAX_PATH characters with
// ".wav"; E_FAIL (path unchanged) when the result would not fit.
HRESULT DSLibSetWavExtension(LPWSTR path);

// --- Decoders and branches ---

// Sets the options of the outside AC-3 decoder; S_FALSE when the filter has
// no IAc3DecoderControl.
HRESULT DSLibConfigureAc3Decoder(IBaseFilter* filter);
// Removes the filters downstream of a pin (every branch) from the graph.
HRESULT DSLibRemoveBranch(IFilterGraph* graph, IPin* pin);
// Lets the graph connect an audio pin to a test renderer that takes PCM,
// takes everything it inserted out again and hands out the filter that it
// connected to the pin: S_OK with the decoder; S_FALSE when the pin gives PCM
// itself; a failure when the graph found no way.
HRESULT DSLibBuildAudioBranch(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder);
// The same with a test renderer that takes the given types (major type,
// subtype and format type set, no format block).
HRESULT DSLibProbeDecoder(IGraphBuilder* graph, IPin* pin, const AM_MEDIA_TYPE* accepted, int acceptedCount,
                          IBaseFilter** decoder);
