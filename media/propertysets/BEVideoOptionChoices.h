// The option choices of the QVM2 MPEG-4 video encoder settings. The batch
// encoder hands the chosen entry's value to the codec.
#pragma once

#include "PSEnumChoice.h"

// QVM2 0, DX50 1 (chosen), XVID 2, MP4V 3, MP4S 4.
class CPropQVM2EncoderFOURCCs : public CPSEnumChoiceOf<CPropQVM2EncoderFOURCCs>
{
public:
    static const PSChoiceDescription& Description();
};

// Unrestricted 0 (chosen), Hand-held Device 1, Portable Device 2, Home Theater
// 3, High Definition 4; ASL5 (5) is persisted but not offered. Announces a
// new choice.
class CPropEncoderProfile : public CPSEnumChoiceOf<CPropEncoderProfile>
{
public:
    static const PSChoiceDescription& Description();
};

// Highest 0, High 1, Medium 2 (chosen), Low 3, Lowest 4, Real time 5.
class CPropVideoQuality : public CPSEnumChoiceOf<CPropVideoQuality>
{
public:
    static const PSChoiceDescription& Description();
};

// H.263 0 (chosen), MPEG 1.
class CPropQuantizationMode : public CPSEnumChoiceOf<CPropQuantizationMode>
{
public:
    static const PSChoiceDescription& Description();
};

// Off 0, Low 1 (chosen), Balanced 2, High 3, Ultra 4.
class CPropPsychovisualLevel : public CPSEnumChoiceOf<CPropPsychovisualLevel>
{
public:
    static const PSChoiceDescription& Description();
};

// Generic 0 (chosen), Film 1; "Carton" (2) is persisted but not offered.
class CPropContentType : public CPSEnumChoiceOf<CPropContentType>
{
public:
    static const PSChoiceDescription& Description();
};

// Progressive 0 (chosen), Top first 1, Bottom first 2.
class CPropInterlaced : public CPSEnumChoiceOf<CPropInterlaced>
{
public:
    static const PSChoiceDescription& Description();
};

// Off -1 (chosen; offered but not persisted), Normal 0, Soft 1, Sharp 2.
// Announces a new choice.
class CDSLibBECmResizeMethod : public CPSEnumChoiceOf<CDSLibBECmResizeMethod>
{
public:
    static const PSChoiceDescription& Description();
};
