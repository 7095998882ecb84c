/*
 * Rewrites a device profile in place into the settings of one run and hands the same pointer back.
 * The quality choice picks a row of a small table, and the picture size and bit rate then go into
 * whichever MPEG-4, WMV and H.264 items the video list holds, selected or not. For sound, a series
 * of codecs is selected in turn and AAC comes last, so AAC is what the run uses. Selecting has to
 * come before looking up, because the lookup creates nothing.
 */
#include "ConversionJobBuilder.h"

#include "BEAVCSettings.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"

namespace {

// The quality field is a key that LevelOf compares, not an index: the table has no row for 1.
struct QualityLevel
{
    int quality;
    LPCSTR mpeg4Quality;
    bool twoPass;
    double frameRate;
    int videoBitrate;
    long audioBitrate;
};

constexpr QualityLevel kLevels[] = {
    {0, "Highest", true, 30, 12000, 192},
    {2, "Medium", false, 25, 8000, 128},
    {3, "Low", false, 24, 6000, 128},
};

// A quality without a row, such as 1, gets the Medium row. The table has static storage, so the
// returned reference stays valid for the whole run of the program.
const QualityLevel& LevelOf(int quality)
{
    for (const QualityLevel& level : kLevels)
        if (level.quality == quality)
            return level;
    return kLevels[1];
}

// The list's item of that class; none is created.
template <class Settings>
Settings* FindSettings(CBECmEncoderList& list, LPCSTR className)
{
    // The walk ends at the first null item. The first item with the right name decides: if it is
    // not a Settings object the cast gives null, and the search does not go on.
    for (long i = 0; CPSDOM* item = list.GetItem(i); ++i)
        if (item->GetClassName() == className)
            return dynamic_cast<Settings*>(item);
    return nullptr;
}

// Overwrites the H.264 values that the device profile brought along. Only the picture size comes
// from the caller, which must set the two bit rates itself afterwards.
void SetH264(QVM2x2PropertyAVCProfile& avc, int width, int height)
{
    avc.eAVCProfile.lValue = 10;
    avc.eAVCLevel.lValue = 130;
    avc.bNoiseReduction.value = false;
    avc.iNoiseReduction.value = 0;
    avc.bLossless.value = false;
    avc.bPSNRCalculation.value = false;
    avc.bSSIMCalculation.value = false;
    avc.sFourCC.value = "H264";
    avc.eRateControlMode.lValue = 0;
    avc.iRFConstant.value = 0;
    avc.iQPConstant.value = 0;
    avc.iMinKeyFrameInterval.value = 25;
    avc.iMaxKeyFrameInterval.value = 250;
    avc.wsIntermeiateFile.value.clear();
    avc.iVBVBufferSize.value = 0;
    avc.iVBVMaxBitrate.value = 0;
    avc.dVBVInitialBuffer.value = 0.9;
    avc.dBitrateVariance.value = 1.0;
    avc.dQuantizerCompression.value = 0.6;
    avc.dTempComplexityBlur.value = 20;
    avc.dTempQuanBlurAfterCC.value = 0.5;
    avc.bEnableDeblocking.value = true;
    avc.iDeblockingStrength.value = 0;
    avc.iDeblockingThreshold.value = 0;
    avc.bMEChroma.value = true;
    avc.iMERange.value = 16;
    avc.eMEType.lValue = 1;
    avc.iMESceneChangeSensitivity.value = 40;
    avc.eMESubPelRefinement.lValue = 5;
    avc.bI4x4MV.value = false;
    avc.bI8x8MV.value = true;
    // B-frames and the options that build on them go off together, in line with the B-frame count
    // of 0 below.
    for (PROP_BOOL* off :
         {&avc.bP8x8MV, &avc.bP16x16MV, &avc.bB16x16MV, &avc.bMixedRef, &avc.bAdaptiveDCT, &avc.bUseBFrames,
          &avc.bBFramePyramid, &avc.bRDOforBFrames, &avc.bWeightedBPrediction, &avc.bBidirectionalME})
        off->value = false;
    avc.iNumberOfBFrames.value = 0;
    avc.eBFramePredictionMode.lValue = 1;
    avc.iBFrameBias.value = 0;
    avc.iMinimumQuantizer.value = 10;
    avc.iMaximumQuantizer.value = 51;
    avc.iMaximumQuantizerDelta.value = 4;
    avc.iCreditsQuantizer.value = 40;
    avc.dFactorBetweenIandPQuants.value = 1.4;
    avc.dFactorBetweenPandBQuants.value = 1.3;
    avc.dChromaQPOffset.value = 0;
    avc.eAVCTrellis.lValue = 0;
    avc.iAVCNbOfRefFrames.value = 1;
    avc.bAVCMixedRefs.value = false;
    avc.bNoFastPSkip.value = true;
    avc.bNoDctDecimate.value = true;
    avc.bUseCabac.value = false;
    avc.iCabacInitIDC.value = false;
    avc.eQuantizationMatrixMode.lValue = 0;
    // Resizing without keeping the aspect ratio gives exactly width by height, whatever the shape
    // of the source.
    avc.bResize.value = true;
    avc.bKeepAspectRatio.value = false;
    avc.iResize_width.value = width;
    avc.iResize_height.value = height;
}

}  // namespace

CDSLibBEProfile* BuildFormatSettings(CDSLibBEProfile* profile, const ConversionChoices& choices)
{
    if (!profile)
        return nullptr;
    CDSLibBECmFileFormatSettings& format = profile->m_CmFile;
    // The size is packed as height over width: 0xF00140 gives 0x140 = 320 for the width and 0xF0 =
    // 240 for the height.
    const int width = LOWORD(choices.screenSize);
    const int height = HIWORD(choices.screenSize);
    const QualityLevel& level = LevelOf(choices.quality);

    CDSLibBECmVideoSettings& video = format.m_CmVideo;
    // Only the value 1 selects H.264; every other value ends up with the MPEG-4 settings.
    video.SelectItem(choices.videoCodec == 1 ? "QVM2x2PropertyAVCProfile" : "CDSLibBECmVideoSettingQVM2", 0, 0);
    format.llSplittingSize.value = 0;
    if (auto* mpeg4 = FindSettings<CDSLibBECmVideoSettingQVM2>(video, "CDSLibBECmVideoSettingQVM2")) {
        mpeg4->eResize_method.SelectValue(0);
        mpeg4->bKeepAspectRatio.SetValue(false);
        mpeg4->iResize_width.value = width;
        mpeg4->iResize_height.value = height;
        // The named preset is chosen only when MPEG-4 is the run's codec. The bit rate is written
        // after it, so the level's figure stands whatever the preset brings along.
        if (choices.videoCodec == 0)
            mpeg4->quality.SelectItem(level.mpeg4Quality, 0, 1);
        mpeg4->iBitrate.value = level.videoBitrate;
    }
    // WMV is never selected here; its item is only kept in step with the choices if the list
    // already has one.
    if (auto* wmv = FindSettings<CDSLibBECmVideoSettingWMV>(video, "CDSLibBECmVideoSettingWMV")) {
        wmv->bResize.SetValue(true);
        wmv->bKeepAspectRatio.SetValue(false);
        wmv->iResize_width.value = width;
        wmv->iResize_height.value = height;
        wmv->iBitrate.value = level.videoBitrate;
    }
    if (auto* avc = FindSettings<QVM2x2PropertyAVCProfile>(video, "QVM2x2PropertyAVCProfile")) {
        SetH264(*avc, width, height);
        avc->iBitrate.value = level.videoBitrate;
        avc->iSecondPassBitrate.value = level.videoBitrate;
    }

    // Choosing each codec once makes its settings and lets each choice set
    // the settings that depend on it.
    CDSLibBECmAudioSettings& audio = format.m_CmAudio;
    for (LPCSTR codec : {"CDSLibBECmAudioSettingsLameEncoder", "CDSLibBECmAudioSettingsAMREncoder",
                         "CDSLibBECmAudioSettingsOGGEncoder", "CDSLibBECmAudioSettingsAACEncoder",
                         "CDSLibBECmAudioSettingsG726Encoder", "CDSLibBECmAudioSettingsWMAEncoder",
                         "CDSLibBECmAudioSettingsLameEncoder"})
        audio.SelectItem(codec, 0, 0);

    format.eResizeMode.SelectValue(choices.stretchBorders ? 2 : -1);
    format.bChangeFrameRate.SetValue(true);
    // Must follow the loop, which leaves the Lame encoder selected.
    audio.SelectItem("CDSLibBECmAudioSettingsAACEncoder", 0, 0);
    // This holds for the run as a whole; AddJob switches it off again in the settings copy of a
    // job made from an audio file.
    format.bTwoPassEncoding.SetValue(level.twoPass);
    format.dFrameRate.value = level.frameRate;
    if (auto* aac = FindSettings<CDSLibBECmAudioSettingsAACEncoder>(audio, "CDSLibBECmAudioSettingsAACEncoder")) {
        // Each list holds just the chosen value before its end mark kNoValue, so quality 0 leaves
        // 192 as the single bit rate.
        aac->vSampletrate.SetValues(44100, {44100, CDSCDSLibBECmLongVector::kNoValue});
        aac->vBitrate.SetValues(level.audioBitrate, {level.audioBitrate, CDSCDSLibBECmLongVector::kNoValue});
        aac->eStereoMode.SelectItem("Stereo", 0, 1);
    }
    return profile;
}
