// One row of the built-in profile catalogue: what the row sets on a new
// profile, told in the catalogue's own words. Apply sets it in a fixed order:
// header, container (whose reaction runs), frame rate, splitting, two-pass,
// extension and the other file options, device lists, video, audio, and the
// unique number last. Rows are values, so a level that is "as the one before,
// but" starts as a copy of it.
#pragma once

#include "BEProfile.h"

#include <vector>

// hrVisible and hrChangeable as a row stores them.
struct BEHeaderFlags
{
    long hrVisible;
    long hrChangeable;
};

const BEHeaderFlags kShownChangeable = {S_OK, S_OK};
const BEHeaderFlags kShownFixed = {S_OK, S_FALSE};
const BEHeaderFlags kHiddenFixed = {S_FALSE, S_FALSE};
const BEHeaderFlags kShownChangeableMinusOne = {S_OK, -1};
const BEHeaderFlags kHiddenChangeable = {S_FALSE, S_OK};

// Width and height of the picture, value = default, with their ranges and
// steps; a step of -1 keeps the class's step (4 for QVM2 video).
struct BEPictureSize
{
    long width;
    long height;
    long widthMin;
    long widthMax;
    long heightMin;
    long heightMax;
    long widthStep;
    long heightStep;
};

// A screen size of a device.
struct BEScreenSize
{
    DWORD width;
    DWORD height;
};

// How an audio encoder joins the audio settings' list.
enum class BEAudioJoin {
    Chosen,        // made visible and chosen
    AlsoVisible,   // made visible
    ChosenHidden,  // chosen without being made visible
};

// An audio encoder of a row and the values set on it. The MP3 encoder's
// bitrate index is made its default index too.
struct BEAudioStep
{
    BEAudioStep(LPCSTR className, BEAudioJoin join) : className(className), join(join) {}
    BEAudioStep& Bitrate(long index)
    {
        bitrateIndex = index;
        return *this;
    }
    BEAudioStep& SampleRate(long index)
    {
        sampleRateIndex = index;
        return *this;
    }
    // The list is replaced before the index is chosen.
    BEAudioStep& Bitrates(std::vector<long> values, long index)
    {
        bitrates = std::move(values);
        return Bitrate(index);
    }
    BEAudioStep& SampleRates(std::vector<long> values, long index)
    {
        sampleRates = std::move(values);
        return SampleRate(index);
    }
    BEAudioStep& ModeAndQualityHeaders(long hrVisible)
    {
        modeAndQualityVisible = hrVisible;
        return *this;
    }
    BEAudioStep& SampleRateHeader(BEHeaderFlags flags)
    {
        sampleRateHeader = flags;
        hasSampleRateHeader = true;
        return *this;
    }
    BEAudioStep& ShowMode(long value)
    {
        shownModes.push_back(value);
        return *this;
    }

    LPCSTR className;
    BEAudioJoin join;
    long bitrateIndex = -1;
    long sampleRateIndex = -1;
    std::vector<long> bitrates;
    std::vector<long> sampleRates;
    long modeAndQualityVisible = -1;
    BEHeaderFlags sampleRateHeader = kShownChangeable;
    bool hasSampleRateHeader = false;
    std::vector<long> shownModes;
};

enum class BEVideoCodec { None, Qvm2, Wmv, Mjpeg, Flv };

class BECatalogueRow
{
public:
    // Texts loaded from the program's string table (ids 25700 and 25701 stored).
    BECatalogueRow& StringTexts(DWORD nameId, DWORD descrId);
    BECatalogueRow& Texts(LPCSTR name, DWORD nameId, LPCSTR descr, DWORD descrId);
    BECatalogueRow& ProfileHidden();
    BECatalogueRow& Unique(DWORD id);

    // The container choice's header shown, the value visible and selected.
    BECatalogueRow& Container(long value);
    // The value selected, nothing shown.
    BECatalogueRow& ContainerSelectedOnly(long value);
    BECatalogueRow& ContainerFixed();
    BECatalogueRow& AlsoVisible(long containerValue);
    BECatalogueRow& Extension(LPCSTR extension);
    BECatalogueRow& Show3gppHeader();
    // Hint tracks off and chapters on, both headers shown and changeable.
    BECatalogueRow& Mp4Options();
    BECatalogueRow& ResizeModeOff();

    // "change on" 1/1, "change off" 0/0, "change 0/1" value 0 default 1.
    BECatalogueRow& ChangeFrameRate(bool value, bool defValue);
    BECatalogueRow& Fps(double value, double defValue, double min, double max, double step = 0.01);
    // The headers of the frame-rate switch and the frame rate.
    BECatalogueRow& FrameRateHeaders(BEHeaderFlags flags);
    BECatalogueRow& Split2GiB();
    BECatalogueRow& TwoPass(bool on);
    BECatalogueRow& TwoPassHeader(BEHeaderFlags flags);
    BECatalogueRow& DeviceFrameRates(std::vector<long> rates, long chosenValue);
    // The sizes, the first chosen.
    BECatalogueRow& DeviceScreenSizes(std::vector<BEScreenSize> sizes);

    BECatalogueRow& Video(BEVideoCodec codec);
    BECatalogueRow& Size(long width, long height, long widthMin, long widthMax, long heightMin, long heightMax,
                         long widthStep = -1, long heightStep = -1);
    // Width and height set as value and default only.
    BECatalogueRow& SizeValues(long width, long height);
    BECatalogueRow& SizeHeadersChangeable(long hrChangeable);
    BECatalogueRow& Bitrate(long value);
    BECatalogueRow& Bitrate(long value, long min, long max);
    BECatalogueRow& Quality(long value);
    BECatalogueRow& QualityFixed();
    BECatalogueRow& QuantizerHidden(bool hidden = true);
    BECatalogueRow& KeepAspect(bool value, bool defValue);
    BECatalogueRow& KeepAspectChangeable(long hrChangeable);
    BECatalogueRow& Fourcc(long value);
    BECatalogueRow& FourccHeaderShown();
    BECatalogueRow& KeyFrameInterval(long frames);
    BECatalogueRow& Quantization(long value);
    BECatalogueRow& BFrames(bool on);
    BECatalogueRow& Quarterpel(bool on);
    BECatalogueRow& NumBFrames(long count);
    BECatalogueRow& EncoderProfile(long value);
    BECatalogueRow& Psychovisual(long value);
    BECatalogueRow& NoPsychovisual();
    BECatalogueRow& RateControlDeviation(double deviation);
    BECatalogueRow& NoRateControlDeviation();
    BECatalogueRow& ResizeOffHidden();
    // Windows Media video: resize on, default off, its header's changeable flag.
    BECatalogueRow& Resize(bool value, bool defValue, long hrChangeable);

    BECatalogueRow& AudioHeader(BEHeaderFlags flags);
    BECatalogueRow& Audio(BEAudioStep step);
    BECatalogueRow& ClearAudio();

    // Sets the row on a default-constructed profile: S_OK, or E_OUTOFMEMORY
    // when an encoder's settings cannot be had.
    HRESULT Apply(CDSLibBEProfile& profile) const;

private:
    HRESULT ApplyVideo(CDSLibBECmVideoSettings& video) const;
    HRESULT ApplyQvm2(CDSLibBECmVideoSettings& video) const;
    HRESULT ApplyAudio(CDSLibBECmAudioSettings& audio) const;

    // Texts: null names are loaded from the string table by id.
    LPCSTR m_name = nullptr;
    DWORD m_nameId = 0;
    LPCSTR m_descr = nullptr;
    DWORD m_descrId = 0;
    bool m_stringTexts = false;
    long m_profileVisible = S_OK;
    DWORD m_unique = 0;

    long m_container = -1;
    bool m_containerShown = false;
    bool m_containerFixed = false;
    std::vector<long> m_alsoVisible;
    LPCSTR m_extension = nullptr;
    bool m_show3gppHeader = false;
    bool m_mp4Options = false;
    bool m_resizeModeOff = false;

    bool m_changeFrameRate = false;
    bool m_changeFrameRateDefault = true;
    bool m_hasFps = false;
    double m_fps[5] = {};
    BEHeaderFlags m_frameRateHeaders = kShownChangeable;
    bool m_split2GiB = false;
    int m_twoPass = -1;
    bool m_hasTwoPassHeader = false;
    BEHeaderFlags m_twoPassHeader = kShownChangeable;
    std::vector<long> m_deviceFrameRates;
    long m_deviceFrameRate = 0;
    std::vector<BEScreenSize> m_deviceScreenSizes;

    BEVideoCodec m_video = BEVideoCodec::None;
    bool m_hasSize = false;
    bool m_sizeRanges = false;
    BEPictureSize m_size = {};
    long m_sizeChangeable = S_OK;
    long m_bitrate = -1;
    bool m_bitrateRange = false;
    long m_bitrateMin = 0;
    long m_bitrateMax = 0;
    long m_quality = -1;
    bool m_qualityFixed = false;
    bool m_quantizerHidden = false;
    int m_keepAspect = -1;
    bool m_keepAspectDefault = false;
    bool m_hasKeepAspectChangeable = false;
    long m_keepAspectChangeable = S_OK;
    long m_fourcc = -1;
    bool m_fourccHeaderShown = false;
    long m_keyFrameInterval = -1;
    long m_quantization = -1;
    int m_bFrames = -1;
    int m_quarterpel = -1;
    long m_numBFrames = -1;
    long m_encoderProfile = -1;
    long m_psychovisual = -1;
    double m_rcDeviation = -1;
    bool m_resizeOffHidden = false;
    int m_resize = -1;
    bool m_resizeDefault = false;
    long m_resizeChangeable = S_OK;

    bool m_hasAudioHeader = false;
    BEHeaderFlags m_audioHeader = kShownChangeable;
    std::vector<BEAudioStep> m_audio;
};
