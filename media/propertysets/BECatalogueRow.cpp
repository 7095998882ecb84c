/*
 * Carries the settings of one built-in profile as plain values and writes them onto a profile
 * object. The chained setters just fill fields and return the row, so no profile is touched until
 * Apply runs. Apply writes the header, file and device options, then gives the video settings to
 * ApplyVideo, which passes QVM2 on to ApplyQvm2, and the audio settings to ApplyAudio. A field
 * left at an unset mark such as -1, null or an empty list usually leaves the profile's own value
 * alone, though some fields are written regardless. Apply is const, so one row can be set on
 * several profiles.
 */
#include "BECatalogueRow.h"

#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"
#include "PSIntPropertyInfo.h"

#include <memory>
#include <new>

namespace {

// The texts of profiles loaded from the string table are read into buffers
// of this many characters.
const int kTextBuffer = 260;

// Reads from the string table of the process's executable, not of a DLL this code may be linked
// into.
std::string LoadText(DWORD id)
{
    // Zeroed first, so an id that is not found gives an empty string; a longer text is cut to 259
    // characters plus the terminator.
    char text[kTextBuffer] = {};
    LoadStringA(GetModuleHandleA(nullptr), id, text, kTextBuffer);
    return text;
}

void SetFlags(CPSCommonPropertyHeader& header, BEHeaderFlags flags)
{
    header.hrVisible = flags.hrVisible;
    header.hrChangeable = flags.hrChangeable;
}

// The value lists and modes of an audio encoder's settings that rows set;
// null where the class has none.
struct AudioParts
{
    CDSCDSLibBECmLongVector* bitrates;
    CDSCDSLibBECmLongVector* sampleRates;
    CDSCDSLibBECmAudioBitrateMode* mode;
    CPSTemplProp<int>* quality;
    bool bitrateIsDefault;
};

// Finds an encoder's parts by its run-time class, so callers need not know which encoder they
// hold. A class not tested here gets nulls throughout, and the row's values for it are then
// skipped without an error.
AudioParts PartsOf(CPSDOM* encoder)
{
    // The MP3 settings have bitrates and a mode but no quality, and theirs is the bitrate index
    // that becomes the default as well.
    if (auto* mp3 = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(encoder))
        return {&mp3->vBitrate, &mp3->vSampletrate, &mp3->eBitrateMode, nullptr, true};
    // One test on the shared base class covers both the AAC and the Ogg Vorbis encoder.
    if (auto* coder = dynamic_cast<CDSLibBECmAudioQualityEncoderSettings*>(encoder))
        return {&coder->vBitrate, &coder->vSampletrate, &coder->eBitrateMode, &coder->nQuality, false};
    if (auto* pcm = dynamic_cast<CDSLibBECmAudioSettingsPCMEncoder*>(encoder))
        return {nullptr, &pcm->vSampletrate, nullptr, nullptr, false};
    return {nullptr, nullptr, nullptr, nullptr, false};
}

// Replaces the values when new ones are given (both indexes cleared), then
// chooses the index (and makes it the default).
void ChooseValue(CDSCDSLibBECmLongVector* list, const std::vector<long>& values, long index, bool makeDefault)
{
    // The encoder has no such list, so the row's value is dropped quietly.
    if (!list)
        return;
    // An empty vector means "keep the list the encoder was built with", so a row cannot use it to
    // empty a list.
    if (!values.empty()) {
        list->vlValues = values;
        // The old indexes counted positions in the replaced list. With {64, 96} put in place of
        // eighteen values, an index of 11 would point past the end.
        list->lUserChoice = -1;
        list->lDeafultValue = -1;
    }
    // No index was given: a kept list keeps its choice, a replaced one stays with nothing chosen.
    if (index < 0)
        return;
    list->SetUserChoice(index);
    if (makeDefault)
        list->SetDefaultIndex(index);
}

// Writes the size as both value and default. With ranges, 320 wide from 16 to 720 gives value 320,
// default 320 and those limits; without them, the limits and step already on the property stay.
void SetPictureSize(CPSTemplProp<int>& width, CPSTemplProp<int>& height, const BEPictureSize& size, bool ranges)
{
    if (!ranges) {
        width.value = width.defValue = size.width;
        height.value = height.defValue = size.height;
        return;
    }
    // A negative step stands for "not given", so the property's present step is passed back in and
    // survives the call.
    PSSetIntPropertyRange(width, size.width, size.width, size.widthMin, size.widthMax,
                          size.widthStep < 0 ? width.step : size.widthStep);
    PSSetIntPropertyRange(height, size.height, size.height, size.heightMin, size.heightMax,
                          size.heightStep < 0 ? height.step : size.heightStep);
}

// Selects the codec's settings by class name and returns them as their own type. Null comes back
// when the selection fails, or when the item is not found or is of another type; callers report
// each of these as E_OUTOFMEMORY.
template <class Settings>
Settings* ChooseCodec(CDSLibBECmVideoSettings& video, LPCSTR className)
{
    if (FAILED(video.SelectItem(className, 0, 0)))
        return nullptr;
    return dynamic_cast<Settings*>(video.FindItem(className, 0, 0));
}

}  // namespace

// The given ids are used just to load the texts; Apply stores fixed ids in the header instead. The
// last call of StringTexts or Texts decides which kind the row uses.
BECatalogueRow& BECatalogueRow::StringTexts(DWORD nameId, DWORD descrId)
{
    m_stringTexts = true;
    m_nameId = nameId;
    m_descrId = descrId;
    return *this;
}

// Keeps the pointers without copying the characters, so the texts must outlive the row and its
// copies; string literals do.
BECatalogueRow& BECatalogueRow::Texts(LPCSTR name, DWORD nameId, LPCSTR descr, DWORD descrId)
{
    m_stringTexts = false;
    m_name = name;
    m_nameId = nameId;
    m_descr = descr;
    m_descrId = descrId;
    return *this;
}

// In these header flags S_OK (0) means yes and S_FALSE (1) means no, the reverse of a bool.
BECatalogueRow& BECatalogueRow::ProfileHidden()
{
    m_profileVisible = S_FALSE;
    return *this;
}

BECatalogueRow& BECatalogueRow::Unique(DWORD id)
{
    m_unique = id;
    return *this;
}

// Container and ContainerSelectedOnly write the same two fields, so the later call wins, also on a
// copied row.
BECatalogueRow& BECatalogueRow::Container(long value)
{
    m_container = value;
    m_containerShown = true;
    return *this;
}

BECatalogueRow& BECatalogueRow::ContainerSelectedOnly(long value)
{
    m_container = value;
    m_containerShown = false;
    return *this;
}

BECatalogueRow& BECatalogueRow::ContainerFixed()
{
    m_containerFixed = true;
    return *this;
}

// Adds to what the row already holds. A row copied from another keeps the inherited values, and
// there is no setter that removes them.
BECatalogueRow& BECatalogueRow::AlsoVisible(long containerValue)
{
    m_alsoVisible.push_back(containerValue);
    return *this;
}

// The pointer is kept as it is, so the text must live as long as the row.
BECatalogueRow& BECatalogueRow::Extension(LPCSTR extension)
{
    m_extension = extension;
    return *this;
}

BECatalogueRow& BECatalogueRow::Show3gppHeader()
{
    m_show3gppHeader = true;
    return *this;
}

BECatalogueRow& BECatalogueRow::Mp4Options()
{
    m_mp4Options = true;
    return *this;
}

BECatalogueRow& BECatalogueRow::ResizeModeOff()
{
    m_resizeModeOff = true;
    return *this;
}

// Apply writes this pair for every row; one that does not call this gets value off, default on.
BECatalogueRow& BECatalogueRow::ChangeFrameRate(bool value, bool defValue)
{
    m_changeFrameRate = value;
    m_changeFrameRateDefault = defValue;
    return *this;
}

// The array order, value, default, minimum, maximum, step, is the order in which Apply passes the
// elements on.
BECatalogueRow& BECatalogueRow::Fps(double value, double defValue, double min, double max, double step)
{
    m_hasFps = true;
    m_fps[0] = value;
    m_fps[1] = defValue;
    m_fps[2] = min;
    m_fps[3] = max;
    m_fps[4] = step;
    return *this;
}

BECatalogueRow& BECatalogueRow::FrameRateHeaders(BEHeaderFlags flags)
{
    m_frameRateHeaders = flags;
    return *this;
}

BECatalogueRow& BECatalogueRow::Split2GiB()
{
    m_split2GiB = true;
    return *this;
}

// Three states: -1 leaves the profile's setting alone, 0 switches it off and 1 on. The other int
// switches of the row work alike.
BECatalogueRow& BECatalogueRow::TwoPass(bool on)
{
    m_twoPass = on ? 1 : 0;
    return *this;
}

BECatalogueRow& BECatalogueRow::TwoPassHeader(BEHeaderFlags flags)
{
    m_hasTwoPassHeader = true;
    m_twoPassHeader = flags;
    return *this;
}

// The chosen rate is given as a value and takes effect just when the list is not empty.
BECatalogueRow& BECatalogueRow::DeviceFrameRates(std::vector<long> rates, long chosenValue)
{
    m_deviceFrameRates = std::move(rates);
    m_deviceFrameRate = chosenValue;
    return *this;
}

BECatalogueRow& BECatalogueRow::DeviceScreenSizes(std::vector<BEScreenSize> sizes)
{
    m_deviceScreenSizes = std::move(sizes);
    return *this;
}

BECatalogueRow& BECatalogueRow::Video(BEVideoCodec codec)
{
    m_video = codec;
    return *this;
}

// The ranges come as width limits first, then height limits. The step arguments may be left out;
// -1 then lets the codec's branch pick the step.
BECatalogueRow& BECatalogueRow::Size(long width, long height, long widthMin, long widthMax, long heightMin,
                                     long heightMax, long widthStep, long heightStep)
{
    m_hasSize = true;
    m_sizeRanges = true;
    m_size = BEPictureSize{width, height, widthMin, widthMax, heightMin, heightMax, widthStep, heightStep};
    return *this;
}

// The zero limits are placeholders that are not read while m_sizeRanges is false. On a copied row
// this call drops the inherited ranges.
BECatalogueRow& BECatalogueRow::SizeValues(long width, long height)
{
    m_hasSize = true;
    m_sizeRanges = false;
    m_size = BEPictureSize{width, height, 0, 0, 0, 0, -1, -1};
    return *this;
}

BECatalogueRow& BECatalogueRow::SizeHeadersChangeable(long hrChangeable)
{
    m_sizeChangeable = hrChangeable;
    return *this;
}

// Clears the range flag, so a copied row loses an inherited range; the old limits stay in their
// fields unread.
BECatalogueRow& BECatalogueRow::Bitrate(long value)
{
    m_bitrate = value;
    m_bitrateRange = false;
    return *this;
}

// The range flag alone makes Apply write the bitrate, so here a negative value would not count as
// unset.
BECatalogueRow& BECatalogueRow::Bitrate(long value, long min, long max)
{
    m_bitrate = value;
    m_bitrateRange = true;
    m_bitrateMin = min;
    m_bitrateMax = max;
    return *this;
}

// This and the setters for quantizer, fourcc, quantization, B-frames, quarterpel, encoder profile,
// psychovisual level and rate control deviation act in ApplyQvm2 alone. With another codec they
// are stored but have no effect.
BECatalogueRow& BECatalogueRow::Quality(long value)
{
    m_quality = value;
    return *this;
}

BECatalogueRow& BECatalogueRow::QualityFixed()
{
    m_qualityFixed = true;
    return *this;
}

BECatalogueRow& BECatalogueRow::QuantizerHidden(bool hidden)
{
    m_quantizerHidden = hidden;
    return *this;
}

// For QVM2 the aspect setting is written even when this was not called, as value off and default
// off; the other codecs then keep their own.
BECatalogueRow& BECatalogueRow::KeepAspect(bool value, bool defValue)
{
    m_keepAspect = value ? 1 : 0;
    m_keepAspectDefault = defValue;
    return *this;
}

BECatalogueRow& BECatalogueRow::KeepAspectChangeable(long hrChangeable)
{
    m_hasKeepAspectChangeable = true;
    m_keepAspectChangeable = hrChangeable;
    return *this;
}

BECatalogueRow& BECatalogueRow::Fourcc(long value)
{
    m_fourcc = value;
    return *this;
}

BECatalogueRow& BECatalogueRow::FourccHeaderShown()
{
    m_fourccHeaderShown = true;
    return *this;
}

// Read for QVM2 and Windows Media video; the other codecs ignore it.
BECatalogueRow& BECatalogueRow::KeyFrameInterval(long frames)
{
    m_keyFrameInterval = frames;
    return *this;
}

BECatalogueRow& BECatalogueRow::Quantization(long value)
{
    m_quantization = value;
    return *this;
}

BECatalogueRow& BECatalogueRow::BFrames(bool on)
{
    m_bFrames = on ? 1 : 0;
    return *this;
}

BECatalogueRow& BECatalogueRow::Quarterpel(bool on)
{
    m_quarterpel = on ? 1 : 0;
    return *this;
}

BECatalogueRow& BECatalogueRow::NumBFrames(long count)
{
    m_numBFrames = count;
    return *this;
}

BECatalogueRow& BECatalogueRow::EncoderProfile(long value)
{
    m_encoderProfile = value;
    return *this;
}

BECatalogueRow& BECatalogueRow::Psychovisual(long value)
{
    m_psychovisual = value;
    return *this;
}

// Puts the field back to unset, which a row copied from one with a level needs in order to get the
// encoder's own level back.
BECatalogueRow& BECatalogueRow::NoPsychovisual()
{
    m_psychovisual = -1;
    return *this;
}

BECatalogueRow& BECatalogueRow::RateControlDeviation(double deviation)
{
    m_rcDeviation = deviation;
    return *this;
}

BECatalogueRow& BECatalogueRow::NoRateControlDeviation()
{
    m_rcDeviation = -1;
    return *this;
}

BECatalogueRow& BECatalogueRow::ResizeOffHidden()
{
    m_resizeOffHidden = true;
    return *this;
}

// Has no effect on QVM2, which ApplyQvm2 gives a resize method instead of this switch.
BECatalogueRow& BECatalogueRow::Resize(bool value, bool defValue, long hrChangeable)
{
    m_resize = value ? 1 : 0;
    m_resizeDefault = defValue;
    m_resizeChangeable = hrChangeable;
    return *this;
}

BECatalogueRow& BECatalogueRow::AudioHeader(BEHeaderFlags flags)
{
    m_hasAudioHeader = true;
    m_audioHeader = flags;
    return *this;
}

// Steps are applied in the order they were added.
BECatalogueRow& BECatalogueRow::Audio(BEAudioStep step)
{
    m_audio.push_back(std::move(step));
    return *this;
}

// Lets a copied row list its encoders afresh. The audio header flags are kept.
BECatalogueRow& BECatalogueRow::ClearAudio()
{
    m_audio.clear();
    return *this;
}

// Stops at the first failure and undoes nothing, so after an error the profile is partly set and
// should not be used as a finished one.
HRESULT BECatalogueRow::Apply(CDSLibBEProfile& profile) const
{
    // The flag alone picks the source of the texts.
    if (m_stringTexts)
        PSSetPropertyInfo(profile, LoadText(m_nameId), 25700, LoadText(m_descrId), 25701, m_profileVisible, S_OK);
    else
        PSSetPropertyInfo(profile, m_name, m_nameId, m_descr, m_descrId, m_profileVisible, S_OK);

    CDSLibBECmFileFormatSettings& file = profile.m_CmFile;
    if (m_containerShown) {
        file.eContainerFormat.SetVisible(true);
        file.eContainerFormat.SetValueVisible(m_container, true);
    }
    // Selected before the other file options, so that the values set below have the last word over
    // what the selection itself changes.
    if (m_container >= 0)
        file.eContainerFormat.SelectValue(m_container);
    for (long value : m_alsoVisible)
        file.eContainerFormat.SetValueVisible(value, true);
    if (m_containerFixed)
        file.eContainerFormat.SetChangeable(false);
    if (m_show3gppHeader)
        file.e3GPPSpecification.SetVisible(true);

    // The switch and the rate share one pair of header flags, so they are shown or hidden
    // together.
    PSSetPropertyInfo(file.bChangeFrameRate, "Change frame rate", 25772,
                      "Use input(source) video stream frame rate or change it.", 25773, m_frameRateHeaders.hrVisible,
                      m_frameRateHeaders.hrChangeable);
    file.bChangeFrameRate.SetValues(m_changeFrameRate, m_changeFrameRateDefault, 4);
    PSSetPropertyInfo(file.dFrameRate, "Frame rate", 25774, "Destination frame rate.", 25775,
                      m_frameRateHeaders.hrVisible, m_frameRateHeaders.hrChangeable);
    if (m_hasFps)
        PSSetPropertyRange(file.dFrameRate, m_fps[0], m_fps[1], m_fps[2], m_fps[3], m_fps[4]);
    PSSetPropertyInfo(file.llSplittingSize, "File splitting size", 25776, "File splitting size.", 25777, S_OK, S_OK);
    // The arguments run value, default, minimum, maximum, step. The upper limit is 2^31 bytes (2
    // GiB) or 2^40 bytes (1 TiB); even the smaller is one more than a signed 32-bit number holds.
    PSSetPropertyRange<__int64>(file.llSplittingSize, 0, 0, 0, m_split2GiB ? 2147483648LL : 1099511627776LL, 1);
    if (m_twoPass >= 0)
        file.bTwoPassEncoding.SetValue(m_twoPass == 1);
    if (m_hasTwoPassHeader) {
        PSSetPropertyInfo(file.bTwoPassEncoding, "Two pass encoding", 25770, "Two pass encoding mode", 25771,
                          m_twoPassHeader.hrVisible, m_twoPassHeader.hrChangeable);
        file.bTwoPassEncoding.lType = 3;
    }
    if (m_extension)
        file.sFileExt.SetValue(m_extension);
    if (m_mp4Options) {
        file.bMP4UseHintTracks.SetValue(false);
        file.bMP4UseChapterSupport.SetValue(true);
        // Works on pointers, so the profile's own options are changed and not copies.
        for (PROP_BOOL* option : {&file.bMP4UseHintTracks, &file.bMP4UseChapterSupport}) {
            option->SetVisible(true);
            option->SetChangeable(true);
        }
    }
    // Here -1 is one of the choice's values, not the row's mark for unset.
    if (m_resizeModeOff)
        file.eResizeMode.SelectValue(-1);

    if (!m_deviceFrameRates.empty())
        profile.m_CmDevice.vDeviceFrameRate.SetValues(m_deviceFrameRate, m_deviceFrameRates);
    for (const BEScreenSize& size : m_deviceScreenSizes) {
        // The pointer owns the new size until the list has taken it, so a failed Add does not leak
        // it.
        std::unique_ptr<CDSLibBECmDeviceScreenSize> screen(new (std::nothrow) CDSLibBECmDeviceScreenSize);
        if (!screen)
            return E_OUTOFMEMORY;
        screen->dwWidth = size.width;
        screen->dwHeight = size.height;
        const HRESULT hr = profile.m_CmDevice.vDeviceScreenSizes.Add(screen.get());
        if (FAILED(hr))
            return hr;
        // The list has the object now; without this the pointer would delete it at the end of the
        // pass and leave the list with a dangling address.
        screen.release();
    }
    // Index 0 exists once a size has been added, hence the test.
    if (!m_deviceScreenSizes.empty())
        profile.m_CmDevice.vDeviceScreenSizes.SetChoice(0);

    HRESULT hr = ApplyVideo(file.m_CmVideo);
    if (SUCCEEDED(hr))
        hr = ApplyAudio(file.m_CmAudio);
    if (FAILED(hr))
        return hr;
    // Written last, so a profile that failed on the way does not get the row's number.
    profile.m_dwUniqueID = m_unique;
    return S_OK;
}

// Chooses the row's codec and sets its values. With None it returns at once, so a size or bitrate
// in such a row goes unused.
HRESULT BECatalogueRow::ApplyVideo(CDSLibBECmVideoSettings& video) const
{
    CDSLibBECmVideoResizingSettings* settings = nullptr;
    switch (m_video) {
    case BEVideoCodec::None:
        return S_OK;
    case BEVideoCodec::Qvm2:
        return ApplyQvm2(video);
    case BEVideoCodec::Wmv: {
        auto* wmv = ChooseCodec<CDSLibBECmVideoSettingWMV>(video, "CDSLibBECmVideoSettingWMV");
        // The codec may be null here; the common test after the switch reports it.
        if (wmv && m_keyFrameInterval >= 0)
            wmv->iKFInterval.SetValue(m_keyFrameInterval);
        settings = wmv;
        break;
    }
    case BEVideoCodec::Mjpeg:
        settings = ChooseCodec<CDSLibBECmVideoSettingMJPEG>(video, "CDSLibBECmVideoSettingMJPEG");
        break;
    case BEVideoCodec::Flv:
        settings = ChooseCodec<CDSLibBECmVideoSettingFLV>(video, "CDSLibBECmVideoSettingFLV");
        break;
    }
    // The codecs meet in their common base class, so one null test and one block of settings serve
    // all three.
    if (!settings)
        return E_OUTOFMEMORY;
    // With a range the value becomes the default too; without one, just the value is set and the
    // default and limits stay.
    if (m_bitrateRange)
        PSSetIntPropertyRange(settings->iBitrate, m_bitrate, m_bitrate, m_bitrateMin, m_bitrateMax, 1);
    else if (m_bitrate >= 0)
        settings->iBitrate.SetValue(m_bitrate);
    if (m_resize >= 0) {
        PSSetPropertyInfo(settings->bResize, "Resize", 25778, "Save destination video in the new size.", 25779, S_OK,
                          m_resizeChangeable);
        settings->bResize.SetValue(m_resize == 1);
        settings->bResize.defValue = m_resizeDefault;
        settings->bResize.lType = 4;
    }
    if (m_keepAspect >= 0) {
        settings->bKeepAspectRatio.value = m_keepAspect == 1;
        settings->bKeepAspectRatio.defValue = m_keepAspectDefault;
    }
    // Kept apart from the value, so a row can lock the aspect setting without changing it.
    if (m_hasKeepAspectChangeable)
        settings->bKeepAspectRatio.hrChangeable = m_keepAspectChangeable;
    if (m_hasSize)
        SetPictureSize(settings->iResize_width, settings->iResize_height, m_size, m_sizeRanges);
    return S_OK;
}

// Sets the QVM2 codec, whose settings include many that the other codecs lack. Some are written
// for each row: quantizer visibility, resize method, aspect setting and the size headers.
HRESULT BECatalogueRow::ApplyQvm2(CDSLibBECmVideoSettings& video) const
{
    auto* qvm2 = ChooseCodec<CDSLibBECmVideoSettingQVM2>(video, "CDSLibBECmVideoSettingQVM2");
    if (!qvm2)
        return E_OUTOFMEMORY;
    qvm2->bUseQuant.SetVisible(!m_quantizerHidden);
    if (m_encoderProfile >= 0)
        qvm2->profile.SelectValue(m_encoderProfile);
    if (m_quality >= 0)
        qvm2->quality.SelectValue(m_quality);
    if (m_qualityFixed)
        qvm2->quality.SetChangeable(false);
    if (m_psychovisual >= 0)
        qvm2->psychovisualLevel.SelectValue(m_psychovisual);
    if (m_rcDeviation >= 0)
        qvm2->dRCDeviation.SetValue(m_rcDeviation);
    // Chosen before -1 may be hidden below, so the hidden value is not the selected one.
    qvm2->eResize_method.SelectValue(0);
    if (m_resizeOffHidden)
        qvm2->eResize_method.SetValueVisible(-1, false);

    PSSetPropertyInfo(qvm2->bKeepAspectRatio, "Keep aspect ratio", 25786, "Keep aspect ratio from the source file.",
                      25787, S_OK, m_hasKeepAspectChangeable ? m_keepAspectChangeable : S_OK);
    // An unset -1 compares unequal to 1 and so gives false, the same as an explicit 0.
    qvm2->bKeepAspectRatio.SetValues(m_keepAspect == 1, m_keepAspectDefault, 4);
    PSSetIntPropertyInfo(qvm2->iResize_height, "Height", 25788, "Destination height.", 25789, m_sizeChangeable);
    PSSetIntPropertyInfo(qvm2->iResize_width, "Width", 25790, "Destination width.", 25791, m_sizeChangeable);
    if (m_hasSize) {
        // A copy, because the method is const and the row must keep its -1 steps. Steps of -1 and
        // 8 become 4 and 8, so SetPictureSize does not fall back on the property's own step.
        BEPictureSize size = m_size;
        size.widthStep = size.widthStep < 0 ? 4 : size.widthStep;
        size.heightStep = size.heightStep < 0 ? 4 : size.heightStep;
        SetPictureSize(qvm2->iResize_width, qvm2->iResize_height, size, m_sizeRanges);
    }
    if (m_bitrateRange)
        PSSetIntPropertyRange(qvm2->iBitrate, m_bitrate, m_bitrate, m_bitrateMin, m_bitrateMax, 1);
    else if (m_bitrate >= 0)
        qvm2->iBitrate.SetValue(m_bitrate);
    if (m_keyFrameInterval >= 0)
        qvm2->iKFInterval.SetValue(m_keyFrameInterval);
    if (m_fourcc >= 0)
        qvm2->fourcc.SelectValue(m_fourcc);
    if (m_fourccHeaderShown)
        qvm2->fourcc.SetVisible(true);
    if (m_quantization >= 0)
        qvm2->quantizationMode.SelectValue(m_quantization);
    if (m_bFrames >= 0)
        qvm2->bBFrames.SetValue(m_bFrames == 1);
    if (m_quarterpel >= 0)
        qvm2->bQuarterpel.SetValue(m_quarterpel == 1);
    if (m_numBFrames >= 0)
        qvm2->iNumBFrames.SetValue(m_numBFrames);
    return S_OK;
}

// Adds or selects each encoder in turn, looks it up again and sets its values. Encoders already
// handled keep their settings when a later one fails.
HRESULT BECatalogueRow::ApplyAudio(CDSLibBECmAudioSettings& audio) const
{
    if (m_hasAudioHeader)
        SetFlags(audio, m_audioHeader);
    CPSStaticListBase& list = *audio.GetStaticList();
    for (const BEAudioStep& step : m_audio) {
        // AddEncoder is left out for this kind because it would also make the encoder visible.
        if (step.join == BEAudioJoin::ChosenHidden)
            list.SelectItem(step.className, 0, 0);
        else
            CDSLibBECmAudioSettings::AddEncoder(audio, step.className, step.join == BEAudioJoin::Chosen);
        // The calls above are not checked; an encoder that is missing from the list shows up here
        // as null.
        CPSDOM* encoder = list.FindItem(step.className, 0, 0);
        if (!encoder)
            return E_OUTOFMEMORY;
        const AudioParts parts = PartsOf(encoder);
        ChooseValue(parts.bitrates, step.bitrates, step.bitrateIndex, parts.bitrateIsDefault);
        ChooseValue(parts.sampleRates, step.sampleRates, step.sampleRateIndex, false);
        // Needs both parts, so it does nothing for the MP3 encoder, which has a mode but no
        // quality.
        if (step.modeAndQualityVisible >= 0 && parts.mode && parts.quality) {
            parts.mode->hrVisible = step.modeAndQualityVisible;
            parts.quality->hrVisible = step.modeAndQualityVisible;
        }
        if (step.hasSampleRateHeader && parts.sampleRates)
            SetFlags(*parts.sampleRates, step.sampleRateHeader);
        // Makes further modes visible without selecting one; for encoders without a mode the
        // values are skipped.
        for (long mode : step.shownModes) {
            if (parts.mode)
                parts.mode->SetValueVisible(mode, true);
        }
    }
    return S_OK;
}
