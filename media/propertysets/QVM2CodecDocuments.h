// The configuration documents of the QVM2 codec family's encoders, handed to
// them as property-set XML text; their property names are the encoders' own.
#pragma once

#include "PSStringProps.h"
#include "PSTemplProp.h"

// The options of the QVM2 MPEG-4 encoder, as constructed: every number 0,
// hidden and fixed, the path empty.
class CDSLibQVM2EncoderProperty : public CPSDOM
{
public:
    CPSTemplProp<int> version;
    CPSTemplProp<int> profile;
    CPSTemplProp<int> quant_type;
    CPSTemplProp<int> interlacing;
    CPSTemplProp<int> bframes;
    CPSTemplProp<int> num_bframes;
    CPSTemplProp<int> rcmode;
    CPSTemplProp<int> use_quant;
    CPSTemplProp<int> bitrate;
    CPSTemplProp<double> quant;
    PROP_STRING twopass_path;
    CPSTemplProp<int> quality;
    CPSTemplProp<int> kfinterval;
    CPSTemplProp<int> colorspace;
    CPSTemplProp<int> debug_level;
    CPSTemplProp<int> anl_debug_level;
    CPSTemplProp<int> quarterpel;
    CPSTemplProp<int> update_status;
    CPSTemplProp<int> update_graph;
    CPSTemplProp<int> debug_console;
    CPSTemplProp<int> twopass_debug_level;
    CPSTemplProp<int> inputinterlaced;
    CPSTemplProp<int> crop;
    CPSTemplProp<int> crop_top;
    CPSTemplProp<int> crop_bottom;
    CPSTemplProp<int> crop_left;
    CPSTemplProp<int> crop_right;
    CPSTemplProp<int> resize;
    CPSTemplProp<int> resize_method;
    CPSTemplProp<int> resize_width;
    CPSTemplProp<int> resize_height;
    CPSTemplProp<int> filter;
    CPSTemplProp<int> fourcc;
    CPSTemplProp<int> language;
    CPSTemplProp<double> rcdeviation;
    CPSTemplProp<int> psylevel;
    CPSTemplProp<int> par_x;
    CPSTemplProp<int> par_y;
    CPSTemplProp<int> vfw_flags;
    CPSTemplProp<int> content_type;
    CPSTemplProp<int> discard_1pass;

    std::string GetClassName() const override { return "CDSLibQVM2EncoderProperty"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// The user's configuration, one per interoperability profile, and the user's
// choice: the configuration template of the QVM2 MPEG-4 encoder.
class CDSLibQVM2EncoderProfiles : public CPSDOM
{
public:
    CDSLibQVM2EncoderProperty m_profUser;
    CDSLibQVM2EncoderProperty m_profUnrestricted;
    CDSLibQVM2EncoderProperty m_profHandheld;
    CDSLibQVM2EncoderProperty m_profPortable;
    CDSLibQVM2EncoderProperty m_profHomeTheatre;
    CDSLibQVM2EncoderProperty m_profHighDefinition;
    CDSLibQVM2EncoderProperty m_UsersChoice;

    std::string GetClassName() const override { return "CDSLibQVM2EncoderProfiles"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// The configuration of the Flash video encoder for one pass; every member is
// an attribute of the root element.
class QVM2x2FLVEncoderDoc : public CPSDOM
{
public:
    // The two-pass statistics file of the stream.
    std::wstring sTempFileName;
    int iMinGOPInterval = 0;
    int iMaxGOPInterval = 0;
    double dBitrateVariance = 0;
    int iVBVMinBitrate = 0;
    int iVBVMaxBitrate = 0;
    int iQuality = 0;
    int iBitrate = 0;
    // "onepass_abr", "twopass_abr_first_pass" or "twopass_abr_second_pass".
    std::string sEncodingMode;
    std::string sMotionEstimationMethod;

    std::string GetClassName() const override { return "QVM2x2FLVEncoderDoc"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};
