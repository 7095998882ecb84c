/*
 * Turns the encoder settings of a job into the video and audio stream records that a Windows Media
 * profile takes. A video record is a plain value filled in one go. An audio record points to a
 * wave format block that the same object owns, so each From method calls Begin to reset both,
 * fills in the format and ends with Seal, which ties the record to the finished block. Calling
 * another From method on the object replaces the earlier contents.
 */
#include "BEWmStreamRecords.h"

#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"
#include "IAdpcmCodecControl.h"

#include <cstring>
#include <cwchar>

namespace {

const DWORD kBufferWindowMs = 3000;
const DWORD kVideoQuality = 100;

void SetName(WCHAR (&field)[80], LPCWSTR name)
{
    // Copies at most 79 characters and relies on the caller having zeroed the field, so the last
    // element stays as the terminator. A null name leaves the field empty.
    if (name)
        wcsncpy(field, name, 79);
}

BEWmVideoStreamInfo VideoRecord(bool ownEncoder, const GUID& subtype, int bitrateKbps, double frameRate, long width,
                                long height, int keyFrameInterval, LPCWSTR name)
{
    BEWmVideoStreamInfo record;
    // Clears the record before anything is set, which also gives SetName its zeroed name field.
    std::memset(&record, 0, sizeof(record));
    record.size = sizeof(record);
    record.ownEncoder = ownEncoder ? 1 : 0;
    record.subtype = subtype;
    SetName(record.name, name);
    record.bitrate = static_cast<DWORD>(bitrateKbps) * 1000;
    record.bufferWindowMs = kBufferWindowMs;
    record.quality = kVideoQuality;
    record.frameRate = frameRate;
    record.width = width;
    record.height = height;
    record.keyFrameInterval = static_cast<DWORD>(keyFrameInterval);
    return record;
}

WORD Channels(CDSCDSLibBECmAudioSettingsStereomode& mode)
{
    // Only this selected value gives one channel; any other selection counts as stereo.
    const long mono = 3;
    return mode.GetSelectedValue(nullptr) == mono ? 1 : 2;
}

DWORD Selected(CDSCDSLibBECmLongVector& values)
{
    return static_cast<DWORD>(values.GetSelectedValue(nullptr));
}

}  // namespace

BEWmVideoStreamInfo BEWmVideoRecord(CDSLibBECmVideoSettingWMV& settings, double frameRate, long width, long height)
{
    return VideoRecord(!settings.bUseExternalEncoder, settings.guidEncoder, settings.iBitrate.GetValue(), frameRate,
                       width, height, settings.iKFInterval.GetValue(), nullptr);
}

BEWmVideoStreamInfo BEMpeg4VideoRecord(CDSLibBECmVideoSettingQVM2& settings, double frameRate, long width, long height,
                                       LPCWSTR name)
{
    return VideoRecord(false, WM_SUBTYPE_MP4S, settings.iBitrate.GetValue(), frameRate, width, height,
                       settings.iKFInterval.GetValue(), name);
}

BEWmAudioRecord::BEWmAudioRecord()
{
    // Starts as an empty PCM format, so Record and Format have a block to refer to before any From
    // method has run.
    Begin(WAVE_FORMAT_PCM, 0, nullptr, false, nullptr);
    Seal();
}

// The returned reference points into m_format and is valid only until the next Begin, which may
// reallocate the block. The extra bytes follow the WAVEFORMATEX directly and start as zeros.
WAVEFORMATEX& BEWmAudioRecord::Begin(WORD tag, WORD extraBytes, const GUID* subtype, bool ownEncoder, LPCWSTR name)
{
    m_format.assign(sizeof(WAVEFORMATEX) + extraBytes, 0);
    WAVEFORMATEX& format = *reinterpret_cast<WAVEFORMATEX*>(m_format.data());
    format.wFormatTag = tag;
    format.cbSize = extraBytes;
    std::memset(&m_record, 0, sizeof(m_record));
    m_record.size = sizeof(m_record);
    m_record.ownEncoder = ownEncoder ? 1 : 0;
    if (subtype) {
        m_record.subtype = *subtype;
    } else {
        // The wave subtypes share all but their first 32 bits with PCM's.
        m_record.subtype = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
        // The tag becomes the first field: MP3's 0x0055 gives
        // 00000055-0000-0010-8000-00AA00389B71.
        m_record.subtype.Data1 = tag;
    }
    SetName(m_record.name, name);
    m_record.bufferWindowMs = kBufferWindowMs;
    return format;
}

// Has to run after the last change to the format, because the size is taken from cbSize as it
// stands now: a block with 2 extra bytes gives sizeof(WAVEFORMATEX) + 2.
void BEWmAudioRecord::Seal()
{
    m_record.formatSize = static_cast<DWORD>(sizeof(WAVEFORMATEX) + Format().cbSize);
    m_record.format = &Format();
}

HRESULT BEWmAudioRecord::FromWma(CDSLibBECmAudioSettingsWMAEncoder& settings)
{
    WAVEFORMATEX& format = Begin(0x0162, 0, &settings.guidEncoder, !settings.bUseExternalEncoder, nullptr);
    format.nChannels = Channels(settings.eStereoMode);
    format.nSamplesPerSec = Selected(settings.vSampletrate);
    // The bit rate is selected in kbit/s: 128 gives 128 * 1000 / 8 = 16000 bytes per second.
    format.nAvgBytesPerSec = Selected(settings.vBitrate) * 1000 / 8;
    format.nBlockAlign = 5945;
    format.wBitsPerSample = 16;
    Seal();
    return S_OK;
}

HRESULT BEWmAudioRecord::FromMp3(CDSLibBECmAudioSettingsLameEncoder& settings)
{
    WAVEFORMATEX& format = Begin(WAVE_FORMAT_MPEGLAYER3, 0, nullptr, false, nullptr);
    format.nChannels = Channels(settings.eStereoMode);
    format.nSamplesPerSec = Selected(settings.vSampletrate);
    format.nAvgBytesPerSec = Selected(settings.vBitrate) * 1000 / 8;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 16;
    Seal();
    return S_OK;
}

HRESULT BEWmAudioRecord::FromImaAdpcm(CDSLibBECmAudioSettingsIMAADPCMEncoder& settings, IAdpcmCodecControl* codec)
{
    if (!codec)
        return E_POINTER;
    // Reserves the 2 extra bytes before the codec is asked to complete the block, since the block
    // does not grow afterwards.
    WAVEFORMATEX& format = Begin(ADPCM_CODEC_TAG_IMA, 2, nullptr, false, nullptr);
    format.nChannels = Channels(settings.eStereoMode);
    format.nSamplesPerSec = Selected(settings.vSampletrate);
    format.nAvgBytesPerSec = Selected(settings.vBitrate);
    format.wBitsPerSample = 4;
    // The codec encodes 16-bit PCM of the same channels and rate.
    WAVEFORMATEX pcm = {};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = format.nChannels;
    pcm.nSamplesPerSec = format.nSamplesPerSec;
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(pcm.nChannels * 2);
    pcm.nAvgBytesPerSec = pcm.nBlockAlign * pcm.nSamplesPerSec;
    const HRESULT hr = codec->CompleteFormat(&pcm, &format);
    // Sealed even when the codec fails, so the record still matches its block; the caller gets the
    // codec's error.
    Seal();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT BEWmAudioRecord::FromG726(CDSLibBECmAudioSettingsG726Encoder& settings)
{
    const DWORD bytesPerSecond = Selected(settings.vBitrate) * 1000 / 8;
    // Checked before Begin, so a rejected rate leaves the earlier record as it was. 24 kbit/s
    // gives 3000 and passes; 20 kbit/s gives 2500 and fails the last test.
    if (bytesPerSecond < 2000 || bytesPerSecond > 5000 || bytesPerSecond % 1000 != 0)
        return E_INVALIDARG;
    WAVEFORMATEX& format = Begin(ADPCM_CODEC_TAG_G726, 0, nullptr, false, L"g726");
    format.nChannels = 1;
    format.nSamplesPerSec = 8000;
    format.nAvgBytesPerSec = bytesPerSecond;
    format.nBlockAlign = 1;
    // At 8000 samples per second, each 1000 bytes per second are one bit per sample: 32 kbit/s is
    // 4000 bytes per second, hence 4 bits.
    format.wBitsPerSample = static_cast<WORD>(bytesPerSecond / 1000);
    Seal();
    return S_OK;
}
