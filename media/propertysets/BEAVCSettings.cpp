/*
 * Keeps two tables over the encoder's settings: a list of member addresses in each object, which
 * offers the settings, and one class-wide map from property names to member pointers, which
 * reading and writing share. The constructor fills the list at once, while the first call that
 * asks for the map builds it. Neither table holds a value; both lead to the members, so a changed
 * setting needs no refresh. A new setting goes into the map to be read and written by name, and
 * also into the list if it is to be offered.
 */
#include "BEAVCSettings.h"

QVM2x2PropertyAVCProfile::QVM2x2PropertyAVCProfile()
{
    // Both fields take an HRESULT, not a boolean: S_OK is 0, so a plain truth test on either of
    // them yields false.
    hrVisible = S_OK;
    hrChangeable = S_OK;
    // The call is virtual, but during construction it reaches this class's version even in a
    // derived object. A derived class with its own list has to fill it from its own constructor.
    FillItemList();
}

void QVM2x2PropertyAVCProfile::FillItemList()
{
    // The reset runs ahead of the assignment, so that the list below is what stands when the
    // method returns.
    ResetItemList(0);
    // The entries are addresses of this object's own members, so they last no longer than the
    // object, and a copy of the list would still lead here. The order follows the declarations.
    // bMixedRef is listed and bAVCMixedRefs is not: they are separate settings, and the map holds
    // both.
    m_vItemList = {&eAVCProfile,
                   &eAVCLevel,
                   &bNoiseReduction,
                   &iNoiseReduction,
                   &bLossless,
                   &bPSNRCalculation,
                   &bSSIMCalculation,
                   &sFourCC,
                   &eRateControlMode,
                   &iBitrate,
                   &iSecondPassBitrate,
                   &iRFConstant,
                   &iQPConstant,
                   &iMinKeyFrameInterval,
                   &iMaxKeyFrameInterval,
                   &wsIntermeiateFile,
                   &iVBVBufferSize,
                   &iVBVMaxBitrate,
                   &dVBVInitialBuffer,
                   &dBitrateVariance,
                   &dQuantizerCompression,
                   &dTempComplexityBlur,
                   &dTempQuanBlurAfterCC,
                   &bEnableDeblocking,
                   &iDeblockingStrength,
                   &iDeblockingThreshold,
                   &bMEChroma,
                   &iMERange,
                   &eMEType,
                   &iMESceneChangeSensitivity,
                   &eMESubPelRefinement,
                   &bI4x4MV,
                   &bI8x8MV,
                   &bP8x8MV,
                   &bP16x16MV,
                   &bB16x16MV,
                   &bMixedRef,
                   &bAdaptiveDCT,
                   &bUseBFrames,
                   &iNumberOfBFrames,
                   &bBFramePyramid,
                   &bRDOforBFrames,
                   &bWeightedBPrediction,
                   &bBidirectionalME,
                   &eBFramePredictionMode,
                   &iBFrameBias,
                   &iMinimumQuantizer,
                   &iMaximumQuantizer,
                   &iMaximumQuantizerDelta,
                   &iCreditsQuantizer,
                   &dFactorBetweenIandPQuants,
                   &dFactorBetweenPandBQuants,
                   &dChromaQPOffset,
                   &eAVCTrellis,
                   &iAVCNbOfRefFrames,
                   &bNoFastPSkip,
                   &bNoDctDecimate,
                   &bUseCabac,
                   &iCabacInitIDC,
                   &eQuantizationMatrixMode,
                   &bResize,
                   &bKeepAspectRatio,
                   &iResize_width,
                   &iResize_height};
}

CPSPropertyMap& QVM2x2PropertyAVCProfile::ClassPropertyMap()
{
    typedef QVM2x2PropertyAVCProfile C;
    // Built once, on the first call, and then shared by all objects of the class; the language
    // makes concurrent first calls wait for the builder. The lambda's parameter hides the static
    // of the same name, which is still under construction, so nothing in the lambda may call
    // ClassPropertyMap again.
    static CPSPropertyMap map = PSBuildClassMap<C>("QVM2x2PropertyAVCProfile", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        // The compiler checks the member pointer but not the text beside it. Renaming the member
        // wsIntermeiateFile, for instance, changes only its pointer here, while the quoted name
        // has to stay for existing XML to match. A member pointer names no object, which is why
        // one map can serve them all.
        map.Add("eAVCProfile", &C::eAVCProfile)
            .Add("eAVCLevel", &C::eAVCLevel)
            .Add("bNoiseReduction", &C::bNoiseReduction)
            .Add("iNoiseReduction", &C::iNoiseReduction)
            .Add("bLossless", &C::bLossless)
            .Add("bPSNRCalculation", &C::bPSNRCalculation)
            .Add("bSSIMCalculation", &C::bSSIMCalculation)
            .Add("sFourCC", &C::sFourCC)
            .Add("eRateControlMode", &C::eRateControlMode)
            .Add("iBitrate", &C::iBitrate)
            .Add("iSecondPassBitrate", &C::iSecondPassBitrate)
            .Add("iRFConstant", &C::iRFConstant)
            .Add("iQPConstant", &C::iQPConstant)
            .Add("iMinKeyFrameInterval", &C::iMinKeyFrameInterval)
            .Add("iMaxKeyFrameInterval", &C::iMaxKeyFrameInterval)
            .Add("wsIntermeiateFile", &C::wsIntermeiateFile)
            .Add("iVBVBufferSize", &C::iVBVBufferSize)
            .Add("iVBVMaxBitrate", &C::iVBVMaxBitrate)
            .Add("dVBVInitialBuffer", &C::dVBVInitialBuffer)
            .Add("dBitrateVariance", &C::dBitrateVariance)
            .Add("dQuantizerCompression", &C::dQuantizerCompression)
            .Add("dTempComplexityBlur", &C::dTempComplexityBlur)
            .Add("dTempQuanBlurAfterCC", &C::dTempQuanBlurAfterCC)
            .Add("bEnableDeblocking", &C::bEnableDeblocking)
            .Add("iDeblockingStrength", &C::iDeblockingStrength)
            .Add("iDeblockingThreshold", &C::iDeblockingThreshold)
            .Add("bMEChroma", &C::bMEChroma)
            .Add("iMERange", &C::iMERange)
            .Add("eMEType", &C::eMEType)
            .Add("iMESceneChangeSensitivity", &C::iMESceneChangeSensitivity)
            .Add("eMESubPelRefinement", &C::eMESubPelRefinement)
            .Add("bI4x4MV", &C::bI4x4MV)
            .Add("bI8x8MV", &C::bI8x8MV)
            .Add("bP8x8MV", &C::bP8x8MV)
            .Add("bP16x16MV", &C::bP16x16MV)
            .Add("bB16x16MV", &C::bB16x16MV)
            .Add("bMixedRef", &C::bMixedRef)
            .Add("bAdaptiveDCT", &C::bAdaptiveDCT)
            .Add("bUseBFrames", &C::bUseBFrames)
            .Add("iNumberOfBFrames", &C::iNumberOfBFrames)
            .Add("bBFramePyramid", &C::bBFramePyramid)
            .Add("bRDOforBFrames", &C::bRDOforBFrames)
            .Add("bWeightedBPrediction", &C::bWeightedBPrediction)
            .Add("bBidirectionalME", &C::bBidirectionalME)
            .Add("eBFramePredictionMode", &C::eBFramePredictionMode)
            .Add("iBFrameBias", &C::iBFrameBias)
            .Add("iMinimumQuantizer", &C::iMinimumQuantizer)
            .Add("iMaximumQuantizer", &C::iMaximumQuantizer)
            .Add("iMaximumQuantizerDelta", &C::iMaximumQuantizerDelta)
            .Add("iCreditsQuantizer", &C::iCreditsQuantizer)
            .Add("dFactorBetweenIandPQuants", &C::dFactorBetweenIandPQuants)
            .Add("dFactorBetweenPandBQuants", &C::dFactorBetweenPandBQuants)
            .Add("dChromaQPOffset", &C::dChromaQPOffset)
            .Add("eAVCTrellis", &C::eAVCTrellis)
            .Add("iAVCNbOfRefFrames", &C::iAVCNbOfRefFrames)
            .Add("bAVCMixedRefs", &C::bAVCMixedRefs)
            .Add("bNoFastPSkip", &C::bNoFastPSkip)
            .Add("bNoDctDecimate", &C::bNoDctDecimate)
            .Add("bUseCabac", &C::bUseCabac)
            .Add("iCabacInitIDC", &C::iCabacInitIDC)
            .Add("eQuantizationMatrixMode", &C::eQuantizationMatrixMode)
            .Add("bbCustomMatrix", &C::bbCustomMatrix)
            .Add("bResize", &C::bResize)
            .Add("bKeepAspectRatio", &C::bKeepAspectRatio)
            .Add("iResize_width", &C::iResize_width)
            .Add("iResize_height", &C::iResize_height);
    });
    return map;
}
