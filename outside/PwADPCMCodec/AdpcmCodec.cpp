// "PW G726 codec": 16-bit PCM into IMA ADPCM blocks (tag 0x0011; one or two
// channels, any rate) or G.726 (tag 0x0045; 8000 Hz mono, 32 kbit/s unless
// IAudioEncoderParams asks for 16, 24 or 40), one block or codec frame to a
// sample.
#include "AdpcmFormats.h"
#include "FfmpegAudioEncoder.h"
#include "FilterModule.h"
#include "FilterWithInterface.h"
#include "IAdpcmCodecControl.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <atomic>
#include <cstring>

namespace {

// Both codecs share one class, and each encoder hook branches on m_tag. Encoder name, options and
// output type must therefore see the same tag, which is why SetFormatTag refuses a change while
// the output is connected. The G.726 code size travels separately in m_g726Bits, set by
// ApplyParameters.
class CAdpcmCodec : public CFilterWithInterface<CFfmpegAudioEncoder, IAdpcmCodecControl, IID_IAdpcmCodecControl>
{
public:
    explicit CAdpcmCodec(IUnknown* outer) : CFilterWithInterface(L"PW G726 codec", outer, CLSID_PwG726Codec) {}

    // IAdpcmCodecControl
    HRESULT STDMETHODCALLTYPE SetFormatTag(WORD tag) override
    {
        if (tag != ADPCM_CODEC_TAG_IMA && tag != ADPCM_CODEC_TAG_G726)
            return E_INVALIDARG;
        CAutoLock lock(m_lock);
        // The output type and the stream follow the tag.
        if (OutputConnected())
            return VFW_E_WRONG_STATE;
        // Stored atomically because GetFormatTag, CompleteFormat and the encoder hooks read it
        // without taking m_lock.
        m_tag = tag;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetFormatTag(WORD* tag) override
    {
        if (!tag)
            return E_POINTER;
        *tag = m_tag;
        return S_OK;
    }

    // Fills in a format that the caller left partly zero: a zero tag means the codec's current
    // one, zero channels or rate mean the input's. All wanted fields are read before the structure
    // is overwritten.
    HRESULT STDMETHODCALLTYPE CompleteFormat(const WAVEFORMATEX* input, WAVEFORMATEX* output) override
    {
        if (!input || !output)
            return E_POINTER;
        WORD tag = output->wFormatTag;
        if (tag == 0)
            tag = m_tag;
        const WORD channels = output->nChannels ? output->nChannels : input->nChannels;
        const DWORD rate = output->nSamplesPerSec ? output->nSamplesPerSec : input->nSamplesPerSec;
        if (tag == ADPCM_CODEC_TAG_G726) {
            // Bits left at zero become 4, whatever ApplyParameters last chose.
            const WORD bits = output->wBitsPerSample ? output->wBitsPerSample : 4;
            if (!G726Fits(rate, channels) || !G726BitsFit(bits))
                return E_INVALIDARG;
            *output = G726Format(bits);
            return S_OK;
        }
        // IMA needs two extra bytes behind the structure, and cbSize on entry is the caller's word
        // that the room is there; G.726 needs none. For 44100 Hz stereo the result is a block of
        // 2048 bytes with 2041 sample frames.
        if (tag != ADPCM_CODEC_TAG_IMA || channels < 1 || channels > 2 || rate < 1000 || rate > 96000 ||
            output->cbSize < 2)
            return E_INVALIDARG;
        const int block = ImaBlockBytes(rate, channels);
        const int samples = ImaSamplesPerBlock(block, channels);
        *output = ImaFormat(rate, channels, block, samples);
        const std::vector<BYTE> extra = ImaExtraBytes(samples);
        std::memcpy(reinterpret_cast<BYTE*>(output) + sizeof(WAVEFORMATEX), extra.data(), extra.size());
        return S_OK;
    }

protected:
    const char* EncoderName() const override { return m_tag == ADPCM_CODEC_TAG_G726 ? "g726" : "adpcm_ima_wav"; }

    HRESULT CheckInputFormat(const PcmFormat& input) override
    {
        const HRESULT hr = CFfmpegAudioEncoder::CheckInputFormat(input);
        if (FAILED(hr))
            return hr;
        // The condition covers the whole "or": IMA takes whatever the base class accepted, G.726
        // only 8000 Hz mono.
        return m_tag != ADPCM_CODEC_TAG_G726 || G726Fits(input.sampleRate, input.channels) ? S_OK
                                                                                           : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT Configure(AVCodecContext& context, const PcmFormat& input) override
    {
        if (m_tag == ADPCM_CODEC_TAG_G726) {
            // At 8000 samples a second the bit rate carries the code size: 4 bits give 32000
            // bit/s.
            context.bit_rate = m_g726Bits * 8000;
            return S_OK;
        }
        // The same function sizes the block in CompleteFormat, so the format promised there and
        // the stream agree. The option belongs to the encoder's private data, and a refusal fails
        // the configuration.
        const int block = ImaBlockBytes(input.sampleRate, input.channels);
        return av_opt_set_int(context.priv_data, "block_size", block, 0) < 0 ? E_FAIL : S_OK;
    }

    HRESULT OutputTypeOf(const AVCodecContext& context, const PcmFormat& input, CMediaType& output) override
    {
        if (m_tag == ADPCM_CODEC_TAG_G726) {
            output = MakeAudioType(BaseSubtype(ADPCM_CODEC_TAG_G726), G726Format(m_g726Bits));
            return S_OK;
        }
        // Block size and samples per block are read back from the encoder's context, not computed
        // again, so the type describes the blocks that the encoder makes.
        const WAVEFORMATEX format = ImaFormat(input.sampleRate, input.channels, context.block_align,
                                              context.frame_size);
        output = MakeAudioType(BaseSubtype(ADPCM_CODEC_TAG_IMA), format, ImaExtraBytes(context.frame_size));
        return S_OK;
    }

    // Rewrites the parameters to what will be encoded and answers S_FALSE when that differs from
    // what was asked.
    HRESULT ApplyParameters(AudioEncoderParams& params) override
    {
        if (m_tag == ADPCM_CODEC_TAG_IMA) {
            // 4 bits a sample: the bit rate follows from rate and channels.
            const LONG asked = params.bitrate;
            // For 44100 Hz stereo this is 352800 bit/s; the headers of the blocks are not counted.
            params.bitrate = params.sampleRate * params.channels * 4;
            return asked == params.bitrate ? S_OK : S_FALSE;
        }
        // The division alone would let uneven rates through: 20000 gives 2 bits with 4000 left
        // over, so the remainder is tested as well. 24000 gives exactly 3 bits.
        const WORD bits = static_cast<WORD>(params.bitrate / 8000);
        if (!G726BitsFit(bits) || params.bitrate % 8000 != 0)
            return E_INVALIDARG;
        m_g726Bits = bits;
        // Compared before the two fields are overwritten with the only values G.726 takes here.
        const bool asked = G726Fits(static_cast<DWORD>(params.sampleRate), static_cast<WORD>(params.channels));
        params.sampleRate = 8000;
        params.channels = 1;
        return asked ? S_OK : S_FALSE;
    }

private:
    // Changed only while no stream is encoded.
    std::atomic<WORD> m_tag{ADPCM_CODEC_TAG_IMA};
    // 4 bits a sample, thus 32 kbit/s, until ApplyParameters stores another size.
    std::atomic<WORD> m_g726Bits{4};
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwG726Codec, &CreateModuleObject<CAdpcmCodec>},
};
// The count is kept by hand and must match the rows of the table above.
const int g_FilterModuleClassCount = 1;
