// The settings of the QVM2 H.264 encoder ("QVM2x2PropertyAVCProfile"). The
// whole object, written as property-set XML, is the encoder's configuration,
// so its property names are a wire format ("wsIntermeiateFile" included). The
// class gives its members no texts and no values; changing one changes no
// other.
#pragma once

#include "PSBoolProp.h"
#include "PSByteBuffer.h"
#include "PSEnumEntry.h"
#include "PSFixedChildList.h"
#include "PSStringProps.h"
#include "PSTemplProp.h"

class QVM2x2PropertyAVCProfile : public CPSDOM, public CPSCommonPropertyHeader, public CPSFixedChildList
{
public:
    QVM2x2PropertyAVCProfile();

    // Each enumeration entry holds one long value in its lValue.
    PROP_ENUM_ENTRY eAVCProfile;
    PROP_ENUM_ENTRY eAVCLevel;
    PROP_BOOL bNoiseReduction;
    CPSTemplProp<int> iNoiseReduction;
    PROP_BOOL bLossless;
    PROP_BOOL bPSNRCalculation;
    PROP_BOOL bSSIMCalculation;
    PROP_STRING sFourCC;
    // 0, 100 and 200 one pass; 300 first and 400 second pass of two.
    PROP_ENUM_ENTRY eRateControlMode;
    CPSTemplProp<int> iBitrate;
    CPSTemplProp<int> iSecondPassBitrate;
    CPSTemplProp<int> iRFConstant;
    CPSTemplProp<int> iQPConstant;
    CPSTemplProp<int> iMinKeyFrameInterval;
    CPSTemplProp<int> iMaxKeyFrameInterval;
    // The two-pass statistics file.
    PROP_WSTRING wsIntermeiateFile;
    CPSTemplProp<int> iVBVBufferSize;
    CPSTemplProp<int> iVBVMaxBitrate;
    CPSTemplProp<double> dVBVInitialBuffer;
    CPSTemplProp<double> dBitrateVariance;
    CPSTemplProp<double> dQuantizerCompression;
    CPSTemplProp<double> dTempComplexityBlur;
    CPSTemplProp<double> dTempQuanBlurAfterCC;
    PROP_BOOL bEnableDeblocking;
    CPSTemplProp<int> iDeblockingStrength;
    CPSTemplProp<int> iDeblockingThreshold;
    PROP_BOOL bMEChroma;
    CPSTemplProp<int> iMERange;
    PROP_ENUM_ENTRY eMEType;
    CPSTemplProp<int> iMESceneChangeSensitivity;
    PROP_ENUM_ENTRY eMESubPelRefinement;
    PROP_BOOL bI4x4MV;
    PROP_BOOL bI8x8MV;
    PROP_BOOL bP8x8MV;
    PROP_BOOL bP16x16MV;
    PROP_BOOL bB16x16MV;
    PROP_BOOL bMixedRef;
    PROP_BOOL bAdaptiveDCT;
    PROP_BOOL bUseBFrames;
    CPSTemplProp<int> iNumberOfBFrames;
    PROP_BOOL bBFramePyramid;
    PROP_BOOL bRDOforBFrames;
    PROP_BOOL bWeightedBPrediction;
    PROP_BOOL bBidirectionalME;
    PROP_ENUM_ENTRY eBFramePredictionMode;
    CPSTemplProp<int> iBFrameBias;
    CPSTemplProp<int> iMinimumQuantizer;
    CPSTemplProp<int> iMaximumQuantizer;
    CPSTemplProp<int> iMaximumQuantizerDelta;
    CPSTemplProp<int> iCreditsQuantizer;
    CPSTemplProp<double> dFactorBetweenIandPQuants;
    CPSTemplProp<double> dFactorBetweenPandBQuants;
    CPSTemplProp<double> dChromaQPOffset;
    PROP_ENUM_ENTRY eAVCTrellis;
    CPSTemplProp<int> iAVCNbOfRefFrames;
    PROP_BOOL bAVCMixedRefs;
    PROP_BOOL bNoFastPSkip;
    PROP_BOOL bNoDctDecimate;
    PROP_BOOL bUseCabac;
    // A boolean despite its name.
    PROP_BOOL iCabacInitIDC;
    PROP_ENUM_ENTRY eQuantizationMatrixMode;
    CPSByteBuffer bbCustomMatrix;
    PROP_BOOL bResize;
    PROP_BOOL bKeepAspectRatio;
    // The destination picture size.
    CPSTemplProp<int> iResize_width;
    CPSTemplProp<int> iResize_height;

    // Offers every member but bAVCMixedRefs and bbCustomMatrix.
    void FillItemList() override;

    std::string GetClassName() const override { return "QVM2x2PropertyAVCProfile"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }

    static CPSPropertyMap& ClassPropertyMap();
};
