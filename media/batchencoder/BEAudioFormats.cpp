/*
 * Derives the PCM format an encoder is to be fed from the chosen settings item and the source's
 * format, and carries the item's choices into the LAME configuration record. The class of the item
 * picks a rule, which names the item's rate list and stereo mode, or a fixed format; whatever the
 * item leaves open is filled from the source or the rule. For LAME the record is first prepared as
 * a request, filled in by the encoder, and then changed by the chosen values.
 */
#include "BEAudioFormats.h"

#include "BECmAudioEncoderSettings.h"

#include <cstring>

namespace {

// Taken from a stereo mode as "nothing chosen"; the rate lists use kNoValue for that.
const long kNoEntry = static_cast<long>(0x80000001);
const long kMono = 3;

// Each of the encoder settings classes: its rate list and stereo mode, or
// a fixed format.
struct TargetRule
{
    // Both pointers lead into the settings item, so a rule may not outlive it. They are null
    // together for the fixed format.
    CDSCDSLibBECmLongVector* rates;
    CDSCDSLibBECmAudioSettingsStereomode* stereo;
    WORD channelsWithoutMode;  // 0: the source's
};

// A cast also matches derived classes and the first match decides, so a class has to be tested
// before any base of it.
bool RuleOf(CPSDOM* item, const WAVEFORMATEX& source, TargetRule& rule)
{
    if (auto* lame = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(item))
        rule = {&lame->vSampletrate, &lame->eStereoMode, 0};
    else if (auto* aac = dynamic_cast<CDSLibBECmAudioSettingsAACEncoder*>(item))
        rule = {&aac->vSampletrate, &aac->eStereoMode, 2};
    else if (auto* quality = dynamic_cast<CDSLibBECmAudioQualityEncoderSettings*>(item))
        rule = {&quality->vSampletrate, &quality->eStereoMode, 0};
    else if (auto* rates = dynamic_cast<CDSLibBECmAudioRatesEncoderSettings*>(item))
        rule = {&rates->vSampletrate, &rates->eStereoMode, 0};
    else if (auto* pcm = dynamic_cast<CDSLibBECmAudioSettingsPCMEncoder*>(item))
        rule = {&pcm->vSampletrate, &pcm->eStereoMode, 0};
    else if (dynamic_cast<CDSLibBECmAudioSpeechEncoderSettings*>(item))
        rule = {nullptr, nullptr, 1};
    else
        return false;
    // AAC keeps its 2, so a mono source becomes stereo there when no mode is chosen.
    if (!rule.channelsWithoutMode)
        rule.channelsWithoutMode = source.nChannels;
    return true;
}

}  // namespace

WAVEFORMATEX BEPcm16Format(WORD channels, DWORD samplesPerSec)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = samplesPerSec;
    format.wBitsPerSample = 16;
    // Two bytes for each channel: stereo at 44100 Hz gives blocks of 4 bytes and 176400 bytes per
    // second.
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = format.nBlockAlign * samplesPerSec;
    return format;
}

bool BESamePcmFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    // The count of extra bytes, cbSize, is left out of the comparison.
    return a.wFormatTag == b.wFormatTag && a.wBitsPerSample == b.wBitsPerSample && a.nChannels == b.nChannels &&
           a.nSamplesPerSec == b.nSamplesPerSec && a.nBlockAlign == b.nBlockAlign &&
           a.nAvgBytesPerSec == b.nAvgBytesPerSec;
}

// The target is written only on success. A 48000 Hz stereo source with 44100 and mono chosen gives
// 44100 Hz, one channel, 16 bits.
HRESULT BEAudioTargetFormat(CPSDOM* item, const WAVEFORMATEX& source, WAVEFORMATEX& target)
{
    TargetRule rule{};
    if (!item || !RuleOf(item, source, rule))
        return E_INVALIDARG;
    // The speech encoders ignore both the source's rate and its channels.
    if (!rule.rates) {
        target = BEPcm16Format(1, 8000);
        return S_OK;
    }
    const long rate = rule.rates->GetSelectedValue(nullptr);
    const long mode = rule.stereo->GetSelectedValue(nullptr);
    const WORD channels = mode == kNoEntry ? rule.channelsWithoutMode : (mode == kMono ? 1 : 2);
    target = BEPcm16Format(channels, rate == CDSCDSLibBECmLongVector::kNoValue || rate <= 0 ? source.nSamplesPerSec
                                                                                            : static_cast<DWORD>(rate));
    return S_OK;
}

LameWrapperConfigBlock BELameConfigRequest()
{
    LameWrapperConfigBlock config;
    // Zeroed as a whole, so the fields after the header hold defined values when the encoder
    // receives the request.
    std::memset(&config, 0, sizeof config);
    const DWORD header[3] = {256, 1, sizeof(LameWrapperConfigBlock)};
    std::memcpy(config.header, header, sizeof header);
    return config;
}

// The record should already hold the encoder's own answer, because the fields not written here go
// back to it as they are.
void BEApplyLameSettings(CDSLibBECmAudioSettingsLameEncoder& item, LameWrapperConfigBlock& config)
{
    const long rate = item.vSampletrate.GetSelectedValue(nullptr);
    if (rate != CDSCDSLibBECmLongVector::kNoValue)
        config.sampleRate = static_cast<DWORD>(rate);
    const long bitrate = item.vBitrate.GetSelectedValue(nullptr);
    if (bitrate != CDSCDSLibBECmLongVector::kNoValue)
        config.bitrate = static_cast<DWORD>(bitrate);
    const long mode = item.eStereoMode.GetSelectedValue(nullptr);
    if (mode != kNoEntry)
        config.mode = mode;
}
