/*
 * Ties the text names of three configuration documents to their members, so that the walks
 * declared in PSXml.h can write and read the objects as XML. Each class hands out one map for both
 * reading and writing, so the order of the Add calls sets the order of the written text and the
 * order in which it is read back. A member that is not added here takes no part in either walk.
 * The profiles document nests seven option sets, while the other two are flat.
 */
#include "QVM2CodecDocuments.h"

CPSPropertyMap& CDSLibQVM2EncoderProperty::ClassPropertyMap()
{
    typedef CDSLibQVM2EncoderProperty C;
    // The static is built on the first call, once even when threads race for it, and later calls
    // return the same object by reference. The lambda's parameter hides the static of the same
    // name, so the Add calls reach the builder and not the map still being initialized.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibQVM2EncoderProperty", [](PSMapBuilder<C>& map) {
        map.Add("version", &C::version)
            .Add("profile", &C::profile)
            .Add("quant_type", &C::quant_type)
            .Add("interlacing", &C::interlacing)
            .Add("bframes", &C::bframes)
            .Add("num_bframes", &C::num_bframes)
            .Add("rcmode", &C::rcmode)
            .Add("use_quant", &C::use_quant)
            .Add("bitrate", &C::bitrate)
            .Add("quant", &C::quant)
            .Add("twopass_path", &C::twopass_path)
            .Add("quality", &C::quality)
            .Add("kfinterval", &C::kfinterval)
            .Add("colorspace", &C::colorspace)
            .Add("debug_level", &C::debug_level)
            .Add("anl_debug_level", &C::anl_debug_level)
            .Add("quarterpel", &C::quarterpel)
            .Add("update_status", &C::update_status)
            .Add("update_graph", &C::update_graph)
            .Add("debug_console", &C::debug_console)
            .Add("twopass_debug_level", &C::twopass_debug_level)
            .Add("inputinterlaced", &C::inputinterlaced)
            .Add("crop", &C::crop)
            .Add("crop_top", &C::crop_top)
            .Add("crop_bottom", &C::crop_bottom)
            .Add("crop_left", &C::crop_left)
            .Add("crop_right", &C::crop_right)
            .Add("resize", &C::resize)
            .Add("resize_method", &C::resize_method)
            .Add("resize_width", &C::resize_width)
            .Add("resize_height", &C::resize_height)
            .Add("filter", &C::filter)
            .Add("fourcc", &C::fourcc)
            .Add("language", &C::language)
            .Add("rcdeviation", &C::rcdeviation)
            .Add("psylevel", &C::psylevel)
            .Add("par_x", &C::par_x)
            .Add("par_y", &C::par_y)
            .Add("vfw_flags", &C::vfw_flags)
            .Add("content_type", &C::content_type)
            .Add("discard_1pass", &C::discard_1pass);
    });
    return map;
}

CPSPropertyMap& CDSLibQVM2EncoderProfiles::ClassPropertyMap()
{
    typedef CDSLibQVM2EncoderProfiles C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibQVM2EncoderProfiles", [](PSMapBuilder<C>& map) {
        // The seven members share one class, so only the name given here tells their elements
        // apart.
        map.Add("m_profUser", &C::m_profUser)
            .Add("m_profUnrestricted", &C::m_profUnrestricted)
            .Add("m_profHandheld", &C::m_profHandheld)
            .Add("m_profPortable", &C::m_profPortable)
            .Add("m_profHomeTheatre", &C::m_profHomeTheatre)
            .Add("m_profHighDefinition", &C::m_profHighDefinition)
            .Add("m_UsersChoice", &C::m_UsersChoice);
    });
    return map;
}

CPSPropertyMap& QVM2x2FLVEncoderDoc::ClassPropertyMap()
{
    typedef QVM2x2FLVEncoderDoc C;
    static CPSPropertyMap map = PSBuildClassMap<C>("QVM2x2FLVEncoderDoc", [](PSMapBuilder<C>& map) {
        // These members are plain values without the CPSTemplProp wrapper, and Add takes their
        // types from the member pointers: int, double, narrow and wide strings.
        map.Add("sTempFileName", &C::sTempFileName)
            .Add("iMinGOPInterval", &C::iMinGOPInterval)
            .Add("iMaxGOPInterval", &C::iMaxGOPInterval)
            .Add("dBitrateVariance", &C::dBitrateVariance)
            .Add("iVBVMinBitrate", &C::iVBVMinBitrate)
            .Add("iVBVMaxBitrate", &C::iVBVMaxBitrate)
            .Add("iQuality", &C::iQuality)
            .Add("iBitrate", &C::iBitrate)
            .Add("sEncodingMode", &C::sEncodingMode)
            .Add("sMotionEstimationMethod", &C::sMotionEstimationMethod);
    });
    return map;
}
