// The exported functions of "lame_enc.dll": streams are kept in a table under
// small numbers, so that a handle fits the interface's 32 bits on 64-bit
// Windows and a stale or made-up handle is refused.
#include "EncoderStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Guards the table, the handle counter and g_closed. It is not held while a stream encodes or
// writes its tag, so streams can work in parallel.
std::mutex g_lock;
std::map<HBE_STREAM, std::unique_ptr<EncoderStream>> g_streams;
HBE_STREAM g_lastHandle = 0;
// The stream closed last: programs write its VBR frame after closing it.
std::unique_ptr<EncoderStream> g_closed;

// The pointer is only borrowed, as the table keeps ownership. It is valid until Take removes the
// stream, so a program must finish its other calls on a handle before closing it.
EncoderStream* Find(HBE_STREAM handle)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_streams.find(handle);
    return found != g_streams.end() ? found->second.get() : nullptr;
}

// Moves the stream out of the table under the lock, so of two calls closing the same handle only
// one receives it. The caller then owns the stream, and the handle is unknown from that moment.
std::unique_ptr<EncoderStream> Take(HBE_STREAM handle)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_streams.find(handle);
    if (found == g_streams.end())
        return nullptr;
    std::unique_ptr<EncoderStream> stream = std::move(found->second);
    g_streams.erase(found);
    return stream;
}

}  // namespace

extern "C" {

BE_ERR __cdecl beInitStream(PBE_CONFIG pbeConfig, PDWORD dwSamples, PDWORD dwBufferSize, PHBE_STREAM phbeStream)
{
    if (pbeConfig == nullptr || dwSamples == nullptr || dwBufferSize == nullptr || phbeStream == nullptr)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    BE_ERR error = BE_ERR_SUCCESSFUL;
    std::unique_ptr<EncoderStream> stream = EncoderStream::Open(*pbeConfig, error);
    // On failure none of the three output values has been written.
    if (!stream)
        return error;
    *dwSamples = stream->ChunkSamples();
    *dwBufferSize = stream->OutputBufferSize();
    std::lock_guard<std::mutex> guard(g_lock);
    // When the counter wraps around, it skips 0 and handles that are still open, so a new stream
    // cannot replace an existing one in the table.
    do {
        ++g_lastHandle;
    } while (g_lastHandle == 0 || g_streams.count(g_lastHandle) != 0);
    g_streams[g_lastHandle] = std::move(stream);
    *phbeStream = g_lastHandle;
    return BE_ERR_SUCCESSFUL;
}

BE_ERR __cdecl beEncodeChunk(HBE_STREAM hbeStream, DWORD nSamples, PSHORT pSamples, PBYTE pOutput, PDWORD pdwOutput)
{
    EncoderStream* stream = Find(hbeStream);
    if (stream == nullptr)
        return BE_ERR_INVALID_HANDLE;
    if (pSamples == nullptr || pOutput == nullptr || pdwOutput == nullptr)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    // nSamples counts the values of all channels here, 2304 for an MPEG-1 stereo frame, whereas
    // beEncodeChunkFloatS16NI takes the count per channel, 1152.
    return stream->Encode(nSamples, pSamples, pOutput, *pdwOutput);
}

BE_ERR __cdecl beEncodeChunkFloatS16NI(HBE_STREAM hbeStream, DWORD nSamples, PFLOAT buffer_l, PFLOAT buffer_r,
                                       PBYTE pOutput, PDWORD pdwOutput)
{
    EncoderStream* stream = Find(hbeStream);
    if (stream == nullptr)
        return BE_ERR_INVALID_HANDLE;
    // buffer_r may be null, because EncodeFloat then uses the left buffer for both channels.
    if (buffer_l == nullptr || pOutput == nullptr || pdwOutput == nullptr)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    return stream->EncodeFloat(nSamples, buffer_l, buffer_r, pOutput, *pdwOutput);
}

BE_ERR __cdecl beDeinitStream(HBE_STREAM hbeStream, PBYTE pOutput, PDWORD pdwOutput)
{
    EncoderStream* stream = Find(hbeStream);
    if (stream == nullptr)
        return BE_ERR_INVALID_HANDLE;
    if (pOutput == nullptr || pdwOutput == nullptr)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    // The stream stays in the table after the flush; beCloseStream or beWriteInfoTag has to remove
    // it.
    return stream->Flush(pOutput, *pdwOutput);
}

BE_ERR __cdecl beCloseStream(HBE_STREAM hbeStream)
{
    std::unique_ptr<EncoderStream> stream = Take(hbeStream);
    if (!stream)
        return BE_ERR_INVALID_HANDLE;
    // Take has released the lock by now; std::mutex is not recursive, so holding it across that
    // call would not work.
    std::lock_guard<std::mutex> guard(g_lock);
    // This destroys the stream kept from the previous close, so only the latest closed one can
    // still have its VBR frame written.
    g_closed = std::move(stream);
    return BE_ERR_SUCCESSFUL;
}

VOID __cdecl beVersion(PBE_VERSION pbeVersion)
{
    if (pbeVersion == nullptr)
        return;
    // Fields that are not filled in below stay zero.
    memset(pbeVersion, 0, sizeof(*pbeVersion));
    pbeVersion->byDLLMajorVersion = 1;
    pbeVersion->byDLLMinorVersion = 32;
    lame_version_t version = {};
    get_lame_version_numerical(&version);
    pbeVersion->byMajorVersion = static_cast<BYTE>(version.major);
    pbeVersion->byMinorVersion = static_cast<BYTE>(version.minor);
    pbeVersion->byAlphaLevel = static_cast<BYTE>(version.alpha);
    pbeVersion->byBetaLevel = static_cast<BYTE>(version.beta);
    // The build date, from "Mmm dd yyyy".
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    char month[4] = {date[0], date[1], date[2], '\0'};
    // The position in the list gives the number: "Jun" starts at 15, and 15 / 3 + 1 = 6.
    pbeVersion->byMonth = static_cast<BYTE>((strstr(kMonths, month) - kMonths) / 3 + 1);
    // __DATE__ pads a one-digit day with a space, which atoi skips; the year starts at offset 7.
    pbeVersion->byDay = static_cast<BYTE>(atoi(date + 4));
    pbeVersion->wYear = static_cast<WORD>(atoi(date + 7));
    snprintf(pbeVersion->zHomepage, sizeof(pbeVersion->zHomepage), "%s", get_lame_url());
}

BE_ERR __cdecl beWriteVBRHeader(LPCSTR lpszFileName)
{
    std::unique_ptr<EncoderStream> stream;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // Taking the stream out means that it serves one call: a second one gets
        // BE_ERR_INVALID_HANDLE, even if the first failed. The inner block ends the lock before
        // the file is written.
        stream = std::move(g_closed);
    }
    if (!stream)
        return BE_ERR_INVALID_HANDLE;
    return lpszFileName != nullptr ? stream->WriteInfoTag(lpszFileName) : BE_ERR_INVALID_FORMAT_PARAMETERS;
}

BE_ERR __cdecl beWriteInfoTag(HBE_STREAM hbeStream, LPCSTR lpszFileName)
{
    // This call also closes the stream, whatever its result, so beCloseStream must not follow and
    // would refuse the handle.
    std::unique_ptr<EncoderStream> stream = Take(hbeStream);
    if (!stream)
        return BE_ERR_INVALID_HANDLE;
    // Without a file name the call merely closes the stream and succeeds, while beWriteVBRHeader
    // reports an error.
    return lpszFileName != nullptr ? stream->WriteInfoTag(lpszFileName) : BE_ERR_SUCCESSFUL;
}

// regsvr32 is run on the library when it is installed: there is nothing to register.
STDAPI DllRegisterServer()
{
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    return S_OK;
}

}  // extern "C"
