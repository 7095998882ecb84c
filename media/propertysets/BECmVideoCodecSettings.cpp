/*
 * Builds the option sets of four video encoders and keeps their dependent options in step. The
 * constructors declare texts and ranges, list the options as children and register the object as
 * pOnChange of its master options. When a master changes, OnChange finds it by its display name
 * and enables or disables what depends on it. FLV, MJPEG and WMV share one handler with a single
 * resize switch, while QVM2 handles four masters. The names given in the constructors and those
 * compared in OnChange therefore have to stay equal.
 */
#include "BECmVideoCodecSettings.h"

#include "BEChangeHandling.h"
#include "PSIntPropertyInfo.h"

namespace {

// One id for each concrete settings class; its constructor passes the id down to guidEncoder,
// which is also part of the class's property map.
const GUID kGuidFlv = {0xBF496285, 0x29A0, 0x4F8F, {0x81, 0xDC, 0xA5, 0x40, 0xA8, 0xA5, 0xE3, 0xCD}};
const GUID kGuidMjpeg = {0xADE6ED54, 0x8EB4, 0x4157, {0xBC, 0x77, 0x18, 0xD4, 0xC1, 0xD2, 0x6D, 0x87}};
// The WMV3 media subtype.
const GUID kGuidWmv = {0x33564D57, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kGuidQvm2 = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x11}};

// Shared by the resizing codecs and QVM2, so that they offer the same range: 8 to 8000 kilobits
// per second, starting at 128.
void DeclareBitrate(CPSTemplProp<int>& bitrate)
{
    PSSetIntPropertyInfo(bitrate, "Encoding bitrate", 25954,
                         "Indicates the desired average encoding bitrate in kilobits-per-second.", 25955, S_OK);
    PSSetIntPropertyRange(bitrate, 128, 128, 8, 8000, 1);
}

// Shared by WMV and QVM2: 1 to 4000 frames, starting at 300. At 25 frames per second, 300 frames
// allow at most 12 seconds between key frames.
void DeclareKeyFrameInterval(CPSTemplProp<int>& interval)
{
    PSSetIntPropertyInfo(interval, "Key frames interval", 25956, "Maximum interval between key frames in unit frames.",
                         25957, S_OK);
    PSSetIntPropertyRange(interval, 300, 300, 1, 4000, 1);
}

}  // namespace

CDSLibBECmVideoCodecSettings::CDSLibBECmVideoCodecSettings(LPCSTR sName, DWORD nameSID, DWORD descrSID, long hrVisible,
                                                           const GUID& encoder)
    : guidEncoder(encoder)
{
    // The codec's name also serves as its description text; only the two ids differ.
    PSSetPropertyInfo(*this, sName, nameSID, sName, descrSID, hrVisible, S_OK);
}

void CDSLibBECmVideoCodecSettings::FillChildren(std::initializer_list<CPSDOM*> children)
{
    // The assignment replaces the whole list, so filling it again gives no duplicates. The
    // pointers lead to members of this same object, so the list is of use only together with it.
    ResetItemList(0);
    m_vItemList.assign(children.begin(), children.end());
}

CDSLibBECmVideoResizingSettings::CDSLibBECmVideoResizingSettings(LPCSTR sName, DWORD nameSID, DWORD descrSID,
                                                                 long hrVisible, const GUID& encoder)
    : CDSLibBECmVideoCodecSettings(sName, nameSID, descrSID, hrVisible, encoder)
{
    // FillItemList is not called in this constructor, because a virtual call made here would not
    // reach an override in a derived class. Each concrete class calls it from its own constructor.
    DeclareBitrate(iBitrate);
    PSSetPropertyInfo(bResize, "Resize", 25778, "Save destination video in the new size.", 25779, S_OK, S_OK);
    bResize.SetValues(false, false, 4);
    bResize.AddDependent(&bKeepAspectRatio);
    bResize.AddDependent(&iResize_width);
    bResize.AddDependent(&iResize_height);
    bResize.pOnChange = this;
    // The switch starts as false and got that value before the handler was attached, so the three
    // options are put into the matching disabled state by hand.
    BESetEnabled(bKeepAspectRatio, false);
    BESetEnabled(iResize_width, false);
    BESetEnabled(iResize_height, false);
}

void CDSLibBECmVideoResizingSettings::FillItemList()
{
    FillChildren({&bResize, &bKeepAspectRatio, &iResize_width, &iResize_height, &iBitrate});
}

HRESULT CDSLibBECmVideoResizingSettings::OnChange(CPSDOM* changed, long)
{
    if (!changed)
        return E_POINTER;
    const std::string* name = BEChangedMasterName(*changed);
    if (!name || *name != "Resize")
        return S_FALSE;
    // Reads the member instead of the object passed in, so the type of that object does not matter
    // here.
    const bool resize = bResize.GetValue();
    BESetEnabled(bKeepAspectRatio, resize);
    BESetEnabled(iResize_width, resize);
    BESetEnabled(iResize_height, resize);
    return S_OK;
}

CDSLibBECmVideoSettingFLV::CDSLibBECmVideoSettingFLV()
    : CDSLibBECmVideoResizingSettings("FLV Compressor", 26132, 26133, S_OK, kGuidFlv)
{
    FillItemList();
}

CPSPropertyMap& CDSLibBECmVideoSettingFLV::ClassPropertyMap()
{
    typedef CDSLibBECmVideoSettingFLV C;
    // Built once, on the first call, and then shared by all objects of the class. AddProperties is
    // a template so that the member pointers are taken for the concrete class.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmVideoSettingFLV", AddProperties<C>);
    return map;
}

CDSLibBECmVideoSettingMJPEG::CDSLibBECmVideoSettingMJPEG()
    : CDSLibBECmVideoResizingSettings("Windows MJPEG Compressor", 26150, 26151, S_OK, kGuidMjpeg)
{
    FillItemList();
}

CPSPropertyMap& CDSLibBECmVideoSettingMJPEG::ClassPropertyMap()
{
    typedef CDSLibBECmVideoSettingMJPEG C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmVideoSettingMJPEG", AddProperties<C>);
    return map;
}

// Passes S_FALSE for hrVisible, where the FLV and MJPEG settings pass S_OK.
CDSLibBECmVideoSettingWMV::CDSLibBECmVideoSettingWMV()
    : CDSLibBECmVideoResizingSettings("Windows media video encoder", 25934, 25935, S_FALSE, kGuidWmv)
{
    DeclareKeyFrameInterval(iKFInterval);
    // Called from the concrete class, so the call resolves to the list that includes iKFInterval.
    FillItemList();
}

void CDSLibBECmVideoSettingWMV::FillItemList()
{
    // bUseExternalEncoder is a plain bool and not a property object, so it is in the property map
    // but cannot be offered as a child.
    FillChildren({&bResize, &bKeepAspectRatio, &iResize_width, &iResize_height, &iKFInterval, &iBitrate});
}

CPSPropertyMap& CDSLibBECmVideoSettingWMV::ClassPropertyMap()
{
    typedef CDSLibBECmVideoSettingWMV C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmVideoSettingWMV", [](PSMapBuilder<C>& map) {
        AddProperties(map);
        map.Add("bUseExternalEncoder", &C::bUseExternalEncoder).Add("iKFInterval", &C::iKFInterval);
    });
    return map;
}

CDSLibBECmVideoSettingQVM2::CDSLibBECmVideoSettingQVM2()
    : CDSLibBECmVideoCodecSettings("QVM2 video encoder", 25932, 25933, S_OK, kGuidQvm2)
{
    PSSetPropertyInfo(bUseQuant, "Use Quantizer", 25940, "", 25941, S_OK, S_OK);
    bUseQuant.SetValues(false, false, 3);
    PSSetPropertyInfo(dwQuant, "Average encoding quantizer", 25942,
                      "The quant field indicates the desired average encoding quantizer, in the range 1.0 to 31.0.",
                      25943, S_OK, S_OK);
    PSSetPropertyRange<unsigned long>(dwQuant, 90, 90, 1, 100, 1);
    DeclareBitrate(iBitrate);
    DeclareKeyFrameInterval(iKFInterval);
    PSSetPropertyInfo(dRCDeviation, "Rate control deviation", 25952, "", 25953, S_OK, S_OK);
    PSSetPropertyRange(dRCDeviation, 0.5, 0.0, 0.0, 1.0, 0.01);
    PSSetPropertyInfo(bBFrames, "Bidirectional encoding", 25936, "", 25936, S_OK, S_OK);
    bBFrames.SetValues(false, false, 3);
    PSSetIntPropertyInfo(iNumBFrames, "Number of B-frames", 25958,
                         "Indicates the maximum number of consecutive B-frames that may be encoded.", 25959, S_OK);
    PSSetIntPropertyRange(iNumBFrames, 1, 1, 1, 5, 1);
    PSSetPropertyInfo(bQuarterpel, "Quarterpixel interpolation", 25938, "", 25939, S_OK, S_OK);
    bQuarterpel.SetValues(false, false, 3);
    FillItemList();

    // The masters form a chain: profile governs bUseQuant, which in turn governs iBitrate and
    // dwQuant.
    bBFrames.AddDependent(&iNumBFrames);
    bUseQuant.AddDependent(&iBitrate);
    bUseQuant.AddDependent(&dwQuant);
    profile.AddDependent(&bUseQuant);
    eResize_method.AddDependent(&bKeepAspectRatio);
    eResize_method.AddDependent(&iResize_width);
    eResize_method.AddDependent(&iResize_height);
    bBFrames.pOnChange = this;
    bUseQuant.pOnChange = this;
    profile.pOnChange = this;
    eResize_method.pOnChange = this;
    // -1 is the method for which OnChange disables the aspect, width and height options. It is
    // selected last, when the dependents and the handler are already in place.
    eResize_method.SelectValue(-1);
}

void CDSLibBECmVideoSettingQVM2::FillItemList()
{
    FillChildren({&profile, &quality, &eResize_method, &bKeepAspectRatio, &iResize_width, &iResize_height, &bUseQuant,
                  &dwQuant, &iBitrate, &iKFInterval, &dRCDeviation, &bBFrames, &iNumBFrames, &psychovisualLevel,
                  &contentType, &interlaced, &bQuarterpel, &quantizationMode, &fourcc});
}

HRESULT CDSLibBECmVideoSettingQVM2::OnChange(CPSDOM* changed, long)
{
    if (!changed)
        return E_POINTER;
    const std::string* name = BEChangedMasterName(*changed);
    if (!name)
        return S_FALSE;
    // The names come from data that XML may have replaced: the master's type is
    // checked before its value is read.
    PROP_BOOL* flag = dynamic_cast<PROP_BOOL*>(changed);
    CPSEnumChoice* choice = dynamic_cast<CPSEnumChoice*>(changed);
    // A master with a known name but the wrong type has a null pointer here, passes by all the
    // branches and ends at S_FALSE with nothing changed.
    if (*name == "Bidirectional encoding" && flag) {
        const bool bFrames = flag->GetValue();
        BESetEnabled(iNumBFrames, bFrames);
        // The range declared for iNumBFrames begins at 1, so a held 0 becomes 1 when B-frames are
        // switched on, while a 3 stays 3.
        if (bFrames && iNumBFrames.GetValue() < 1)
            iNumBFrames.SetValue(1);
        return S_OK;
    }
    if (*name == "Use Quantizer" && flag) {
        const bool useQuant = flag->GetValue();
        // Bitrate and quantizer exclude each other: switch on enables dwQuant and disables
        // iBitrate, switch off does the reverse.
        BESetEnabled(iBitrate, !useQuant);
        BESetEnabled(dwQuant, useQuant);
        return S_OK;
    }
    if (*name == "Resize Method" && choice) {
        const long method = choice->GetSelectedValue(nullptr);
        // The same number as CDSCDSLibBECmLongVector::kNoValue. It is tested before the comparison
        // with -1, which would otherwise take it for a real method and enable the three options.
        if (method == static_cast<long>(0x80000001))
            return S_FALSE;
        BESetEnabled(bKeepAspectRatio, method != -1);
        BESetEnabled(iResize_width, method != -1);
        BESetEnabled(iResize_height, method != -1);
        return S_OK;
    }
    if (*name == "Encoder Profile" && choice) {
        // Only the profile with value 0 leaves the quantizer switch enabled. The switch then
        // reports a change of its own so that its dependents are worked out again; that branch
        // triggers no further change, so the chain ends there.
        BESetEnabled(bUseQuant, choice->GetSelectedValue(nullptr) == 0);
        bUseQuant.OnSelfChanged();
        return S_OK;
    }
    return S_FALSE;
}

CPSPropertyMap& CDSLibBECmVideoSettingQVM2::ClassPropertyMap()
{
    typedef CDSLibBECmVideoSettingQVM2 C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmVideoSettingQVM2", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        // A new option needs an entry here to be part of the property map and one in FillItemList
        // to be offered; guidEncoder has only the first.
        map.Add("guidEncoder", &C::guidEncoder)
            .Add("profile", &C::profile)
            .Add("quality", &C::quality)
            .Add("eResize_method", &C::eResize_method)
            .Add("bKeepAspectRatio", &C::bKeepAspectRatio)
            .Add("iResize_width", &C::iResize_width)
            .Add("iResize_height", &C::iResize_height)
            .Add("bUseQuant", &C::bUseQuant)
            .Add("dwQuant", &C::dwQuant)
            .Add("iBitrate", &C::iBitrate)
            .Add("iKFInterval", &C::iKFInterval)
            .Add("dRCDeviation", &C::dRCDeviation)
            .Add("bBFrames", &C::bBFrames)
            .Add("iNumBFrames", &C::iNumBFrames)
            .Add("psychovisualLevel", &C::psychovisualLevel)
            .Add("contentType", &C::contentType)
            .Add("interlaced", &C::interlaced)
            .Add("bQuarterpel", &C::bQuarterpel)
            .Add("quantizationMode", &C::quantizationMode)
            .Add("fourcc", &C::fourcc);
    });
    return map;
}
