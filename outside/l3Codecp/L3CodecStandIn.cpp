// The MP3 ACM codec "l3Codecp.acm": a driver procedure that encodes 16-bit
// PCM into MPEG layer-3 through LAME (it does not decode). Built with
// L3CODEC_REFUSE_OPEN it lets the ACM open it while it is added (Wine opens
// it twice then) and refuses every later open, for the tests of the
// program's clean-up.
#include "AcmDriverTypes.h"
#include "Mp3EncoderStream.h"
#include "Mp3Formats.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// The position is the tag index that the ACM asks by. MP3 must stay last, because the largest-size
// query answers with the last entry.
const DWORD kFormatTags[] = {WAVE_FORMAT_PCM, WAVE_FORMAT_MPEGLAYER3};

// Fills a local record first and copies no more than the caller's cbStruct, so a caller with a
// shorter structure is not overrun. The cbStruct written back is the size really copied.
LRESULT DriverDetails(ACMDRIVERDETAILSW* pDetails)
{
    ACMDRIVERDETAILSW details = {};
    details.cbStruct = std::min<DWORD>(pDetails->cbStruct, sizeof(details));
    details.fccType = ACMDRIVERDETAILS_FCCTYPE_AUDIOCODEC;
    details.wMid = 1;
    details.wPid = 1;
    details.vdwACM = 0x04000000;
    details.vdwDriver = 0x01000000;
    details.fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    details.cFormatTags = static_cast<DWORD>(std::size(kFormatTags));
    wcscpy(details.szShortName, L"MPEG Layer-3");
    wcscpy(details.szLongName, L"MPEG Layer-3 encoder over LAME");
    memcpy(pDetails, &details, details.cbStruct);
    return MMSYSERR_NOERROR;
}

// The index must be below the size of kFormatTags; FormatTagDetails checks it or takes it from its
// own loop.
LRESULT DescribeFormatTag(ACMFORMATTAGDETAILSW* pDetails, DWORD index)
{
    const bool mp3 = kFormatTags[index] == WAVE_FORMAT_MPEGLAYER3;
    pDetails->dwFormatTagIndex = index;
    pDetails->dwFormatTag = kFormatTags[index];
    pDetails->cbFormatSize = mp3 ? sizeof(MPEGLAYER3WAVEFORMAT) : sizeof(PCMWAVEFORMAT);
    pDetails->fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    pDetails->cStandardFormats = mp3 ? l3codec::Mp3FormatCount() : l3codec::PcmFormatCount();
    wcscpy(pDetails->szFormatTag, mp3 ? L"MPEG Layer-3" : L"PCM");
    return MMSYSERR_NOERROR;
}

LRESULT FormatTagDetails(ACMFORMATTAGDETAILSW* pDetails, DWORD dwQuery)
{
    const DWORD count = static_cast<DWORD>(std::size(kFormatTags));
    switch (dwQuery) {
    case ACM_FORMATTAGDETAILSF_INDEX:
        return pDetails->dwFormatTagIndex < count ? DescribeFormatTag(pDetails, pDetails->dwFormatTagIndex)
                                                  : ACMERR_NOTPOSSIBLE;
    case ACM_FORMATTAGDETAILSF_LARGESTSIZE:
        // With no tag named, the largest format of all is wanted: MPEGLAYER3WAVEFORMAT is larger
        // than PCMWAVEFORMAT. With a tag named, the answer is that tag's own entry, hence the fall
        // through.
        if (pDetails->dwFormatTag == WAVE_FORMAT_UNKNOWN)
            return DescribeFormatTag(pDetails, count - 1);
        [[fallthrough]];
    case ACM_FORMATTAGDETAILSF_FORMATTAG:
        for (DWORD i = 0; i < count; ++i) {
            if (kFormatTags[i] == pDetails->dwFormatTag)
                return DescribeFormatTag(pDetails, i);
        }
        return ACMERR_NOTPOSSIBLE;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}

// Copies a format of a list into the caller's buffer, which must hold at
// least its fixed part.
LRESULT CopyFormat(const void* format, size_t size, size_t required, ACMFORMATDETAILSW* pDetails)
{
    // A PCM caller may pass only the 16 bytes of a PCMWAVEFORMAT. The 18-byte WAVEFORMATEX is then
    // cut short, which loses just cbSize.
    if (pDetails->pwfx == nullptr || pDetails->cbwfx < required)
        return MMSYSERR_INVALPARAM;
    memcpy(pDetails->pwfx, format, std::min<size_t>(size, pDetails->cbwfx));
    return MMSYSERR_NOERROR;
}

// By index, the format is looked up and copied into pwfx; by format, the one already in pwfx is
// checked. Both ways end with a usable format in pwfx, from which the shared tail writes the
// description.
LRESULT FormatDetails(ACMFORMATDETAILSW* pDetails, DWORD dwQuery)
{
    if (dwQuery == ACM_FORMATDETAILSF_INDEX) {
        LRESULT result = ACMERR_NOTPOSSIBLE;
        if (pDetails->dwFormatTag == WAVE_FORMAT_PCM) {
            WAVEFORMATEX pcm;
            if (l3codec::PcmFormatAt(pDetails->dwFormatIndex, pcm))
                result = CopyFormat(&pcm, sizeof(pcm), sizeof(PCMWAVEFORMAT), pDetails);
        } else if (pDetails->dwFormatTag == WAVE_FORMAT_MPEGLAYER3) {
            MPEGLAYER3WAVEFORMAT mp3;
            if (l3codec::Mp3FormatAt(pDetails->dwFormatIndex, mp3))
                result = CopyFormat(&mp3, sizeof(mp3), sizeof(mp3), pDetails);
        }
        if (result != MMSYSERR_NOERROR)
            return result;
    } else if (dwQuery == ACM_FORMATDETAILSF_FORMAT) {
        // The null test has to come first, as the other conditions read through pwfx. The tag in
        // the record and the tag in the format must agree.
        if (pDetails->pwfx == nullptr || pDetails->pwfx->wFormatTag != pDetails->dwFormatTag ||
            !(l3codec::IsEncodablePcm(*pDetails->pwfx) || l3codec::IsProducibleMp3(*pDetails->pwfx)))
            return ACMERR_NOTPOSSIBLE;
    } else {
        return MMSYSERR_NOTSUPPORTED;
    }
    pDetails->fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    const std::wstring text = l3codec::DescribeFormat(*pDetails->pwfx);
    wcsncpy(pDetails->szFormat, text.c_str(), ACMFORMATDETAILS_FORMAT_CHARS - 1);
    return MMSYSERR_NOERROR;
}

// Suggests the MP3 format for a PCM source, within the restrictions given.
LRESULT FormatSuggest(ACMDRVFORMATSUGGEST* pSuggest)
{
    const WAVEFORMATEX& source = *pSuggest->pwfxSrc;
    WAVEFORMATEX& wanted = *pSuggest->pwfxDst;
    const DWORD flags = pSuggest->fdwSuggest;
    // Each flag marks a field of the wanted format that the caller has fixed. The codec keeps the
    // source's rate and channels, so any other fixed value cannot be met; bits per sample must be
    // 0, as a compressed format has no fixed sample size.
    if (!l3codec::IsEncodablePcm(source) || pSuggest->cbwfxDst < sizeof(MPEGLAYER3WAVEFORMAT) ||
        ((flags & ACM_FORMATSUGGESTF_WFORMATTAG) != 0 && wanted.wFormatTag != WAVE_FORMAT_MPEGLAYER3) ||
        ((flags & ACM_FORMATSUGGESTF_NCHANNELS) != 0 && wanted.nChannels != source.nChannels) ||
        ((flags & ACM_FORMATSUGGESTF_NSAMPLESPERSEC) != 0 && wanted.nSamplesPerSec != source.nSamplesPerSec) ||
        ((flags & ACM_FORMATSUGGESTF_WBITSPERSAMPLE) != 0 && wanted.wBitsPerSample != 0))
        return ACMERR_NOTPOSSIBLE;
    const MPEGLAYER3WAVEFORMAT mp3 = l3codec::MakeMp3Format(
        source.nSamplesPerSec, source.nChannels, l3codec::SuggestedKbps(source.nSamplesPerSec, source.nChannels));
    // wanted is both the restrictions and the result, so it is overwritten only after the checks
    // above have read it.
    memcpy(&wanted, &mp3, sizeof(mp3));
    return MMSYSERR_NOERROR;
}

// The codec neither resamples nor mixes: 44100 Hz stereo PCM goes only to 44100 Hz stereo MP3. A
// wave filter is refused too.
bool Encodes(const ACMDRVSTREAMINSTANCE& instance)
{
    const WAVEFORMATEX& source = *instance.pwfxSrc;
    const WAVEFORMATEX& target = *instance.pwfxDst;
    return instance.pwfltr == nullptr && l3codec::IsEncodablePcm(source) && l3codec::IsProducibleMp3(target) &&
           source.nSamplesPerSec == target.nSamplesPerSec && source.nChannels == target.nChannels;
}

// Asynchronous opens are refused because conversion is done within the call. A query checks the
// formats and returns before any encoder is made, so it needs no matching close.
LRESULT StreamOpen(ACMDRVSTREAMINSTANCE* pInstance)
{
    if (!Encodes(*pInstance) || (pInstance->fdwOpen & ACM_STREAMOPENF_ASYNC) != 0)
        return ACMERR_NOTPOSSIBLE;
    if ((pInstance->fdwOpen & ACM_STREAMOPENF_QUERY) != 0)
        return MMSYSERR_NOERROR;
    std::unique_ptr<CMp3EncoderStream> stream = CMp3EncoderStream::Open(*pInstance->pwfxSrc, *pInstance->pwfxDst);
    if (stream == nullptr)
        return ACMERR_NOTPOSSIBLE;
    // The instance record now owns the encoder, until StreamClose deletes it.
    pInstance->dwDriver = reinterpret_cast<DWORD_PTR>(stream.release());
    return MMSYSERR_NOERROR;
}

LRESULT StreamClose(ACMDRVSTREAMINSTANCE* pInstance)
{
    delete reinterpret_cast<CMp3EncoderStream*>(pInstance->dwDriver);
    // Clearing the pointer makes a later convert on this record return MMSYSERR_INVALHANDLE, and a
    // second close deletes null, which does nothing.
    pInstance->dwDriver = 0;
    return MMSYSERR_NOERROR;
}

// Sizes depend on the PCM format alone, so this does not touch the encoder object.
LRESULT StreamSize(const ACMDRVSTREAMINSTANCE* pInstance, ACMDRVSTREAMSIZE* pSize)
{
    const WAVEFORMATEX& pcm = *pInstance->pwfxSrc;
    switch (pSize->fdwSize & ACM_STREAMSIZEF_QUERYMASK) {
    case ACM_STREAMSIZEF_SOURCE:
        // Less than one block, such as 3 bytes of 16-bit stereo with its 4-byte blocks, holds no
        // complete sample to encode.
        if (pSize->cbSrcLength < pcm.nBlockAlign)
            return ACMERR_NOTPOSSIBLE;
        pSize->cbDstLength = CMp3EncoderStream::OutputBound(pcm, pSize->cbSrcLength);
        return MMSYSERR_NOERROR;
    case ACM_STREAMSIZEF_DESTINATION:
        pSize->cbSrcLength = CMp3EncoderStream::InputFitting(pcm, pSize->cbDstLength);
        // 0 means that the destination is too small for any input.
        return pSize->cbSrcLength == 0 ? ACMERR_NOTPOSSIBLE : MMSYSERR_NOERROR;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}

LRESULT StreamConvert(const ACMDRVSTREAMINSTANCE* pInstance, ACMDRVSTREAMHEADER* pHeader)
{
    auto* stream = reinterpret_cast<CMp3EncoderStream*>(pInstance->dwDriver);
    return stream == nullptr ? MMSYSERR_INVALHANDLE : stream->Convert(*pHeader);
}

}  // namespace

// The ACM's single entry point. The DRV_ messages answer nonzero for success, whereas the ACMDM_
// messages answer an MMSYSERR code, where 0 is success; keep the two apart when adding a case.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    DriverProc(DWORD_PTR dwDriverId, HDRVR hDriver, UINT uMsg, LPARAM lParam1, LPARAM lParam2)
{
    switch (uMsg) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_CLOSE:
        return 1;
    case DRV_OPEN:
#ifdef L3CODEC_REFUSE_OPEN
    {
        const LONG kOpensWhileAdded = 2;
        static LONG s_nOpens = 0;
        // The increment returns the new count, so opens 1 and 2 succeed and the third gets 0,
        // which fails it. Closing does not lower the count, which lasts as long as the module is
        // loaded.
        return InterlockedIncrement(&s_nOpens) <= kOpensWhileAdded ? 1 : 0;
    }
#else
        // The result is only a nonzero mark, as no state is kept per open driver; state belongs to
        // the streams.
        return 1;
#endif
    case ACMDM_DRIVER_DETAILS:
        return DriverDetails(reinterpret_cast<ACMDRIVERDETAILSW*>(lParam1));
    case ACMDM_FORMATTAG_DETAILS:
        return FormatTagDetails(reinterpret_cast<ACMFORMATTAGDETAILSW*>(lParam1), static_cast<DWORD>(lParam2));
    case ACMDM_FORMAT_DETAILS:
        return FormatDetails(reinterpret_cast<ACMFORMATDETAILSW*>(lParam1), static_cast<DWORD>(lParam2));
    case ACMDM_FORMAT_SUGGEST:
        return FormatSuggest(reinterpret_cast<ACMDRVFORMATSUGGEST*>(lParam1));
    case ACMDM_STREAM_OPEN:
        return StreamOpen(reinterpret_cast<ACMDRVSTREAMINSTANCE*>(lParam1));
    case ACMDM_STREAM_CLOSE:
        return StreamClose(reinterpret_cast<ACMDRVSTREAMINSTANCE*>(lParam1));
    case ACMDM_STREAM_SIZE:
        return StreamSize(reinterpret_cast<ACMDRVSTREAMINSTANCE*>(lParam1),
                          reinterpret_cast<ACMDRVSTREAMSIZE*>(lParam2));
    case ACMDM_STREAM_CONVERT:
        return StreamConvert(reinterpret_cast<ACMDRVSTREAMINSTANCE*>(lParam1),
                             reinterpret_cast<ACMDRVSTREAMHEADER*>(lParam2));
    case ACMDM_STREAM_PREPARE:
    case ACMDM_STREAM_UNPREPARE:
        // The buffers need nothing of the codec.
        return MMSYSERR_NOERROR;
    default:
        // Unhandled ACM messages must be reported as unsupported so that the ACM can tell; the
        // remaining system messages get the default handling of Windows.
        if (uMsg >= ACMDM_BASE)
            return MMSYSERR_NOTSUPPORTED;
        return DefDriverProc(dwDriverId, hDriver, uMsg, lParam1, lParam2);
    }
}
