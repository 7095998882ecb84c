/*
 * Supplies the fixed data behind eight choice settings of the video encoder and the resizer. Each
 * table lists one setting's entries, and the setting's Description hands out a constant record
 * that ties the table to its title, help text and default. Records and tables are constexpr with
 * static storage, so there is no start-up order to respect, no lock is needed to read them, and
 * the references stay valid while the program runs. Other code selects entries by number, so the
 * values in the tables must stay in step with it.
 */
#include "BEVideoOptionChoices.h"

namespace {

// The last number inside the braces is the entry's value, and here it equals the position. The
// profile catalogue selects MP4S through kBEFourccMP4S, which is 4, so an entry inserted earlier
// with renumbering would make those profiles pick another FOURCC.
constexpr PSChoiceEntryRow kFourccs[] = {
    {"eFOURCC_QVM2", {"QVM2", 26068, "FOURCC QVM2", 26069, S_OK, 0}, true},
    {"eFOURCC_DX50", {"DX50", 26070, "FOURCC DX50", 26071, S_OK, 1}, true},
    {"eFOURCC_XVID", {"XVID", 26072, "FOURCC XVID", 26073, S_OK, 2}, true},
    {"eFOURCC_MP4V", {"MP4V", 26074, "FOURCC MP4V", 26075, S_OK, 3}, true},
    {"eFOURCC_MP4S", {"MP4S", 26076, "FOURCC MP4S", 26077, S_OK, 4}, true},
};

// Home Theater must keep the value 3, since kBEProfileHomeTheater is 3. All entries carry S_FALSE,
// and ASL5 alone ends in false.
constexpr PSChoiceEntryRow kEncoderProfiles[] = {
    {"ePROFILE_UNRESTRICTED", {"Unrestricted", 25980, "", 25980, S_FALSE, 0}, true},
    {"ePROFILE_HHD", {"Hand-held Device", 25972, "", 25973, S_FALSE, 1}, true},
    {"ePROFILE_PORTABLE", {"Portable Device", 25974, "", 25975, S_FALSE, 2}, true},
    {"ePROFILE_HOMETHEATRE", {"Home Theater", 25976, "", 25977, S_FALSE, 3}, true},
    {"ePROFILE_HIGHDEF", {"High Definition", 25978, "", 25979, S_FALSE, 4}, true},
    {"ePROFILE_ASL5", {"ASL5", 25970, "", 25971, S_FALSE, 5}, false},
};

// The catalogue's kBEQualityHigh, kBEQualityMedium and kBEQualityLow are 1, 2 and 3 and rely on
// these values. The scale runs downwards, so a larger number means lower quality, except that Real
// time follows Lowest as 5.
constexpr PSChoiceEntryRow kQualities[] = {
    {"qQUALITY_HIGHEST", {"Highest", 25998, "", 25999, S_OK, 0}, true},
    {"qQUALITY_HIGH", {"High", 26000, "Indicates high quality encoding at lower performance.", 26001, S_OK, 1}, true},
    {"qQUALITY_MEDIUM", {"Medium", 26002, "Indicates medium quality and performance.", 26003, S_OK, 2}, true},
    {"qQUALITY_LOW", {"Low", 26004, "Indicates low quality/high performance encoding.", 26005, S_OK, 3}, true},
    {"qQUALITY_LOWEST",
     {"Lowest", 26006, "Indicates lowest quality / highest performance encoding.", 26007, S_OK, 4},
     true},
    {"qQUALITY_REALTIME", {"Real time", 26008, "", 26009, S_OK, 5}, true},
};

// kBEQuantizationH263 is 0 and depends on H.263 staying first with that value.
constexpr PSChoiceEntryRow kQuantizationModes[] = {
    {"QUANT_H263", {"H.263 quantization", 26054, "", 26055, S_OK, 0}, true},
    {"QUANT_MPEG", {"MPEG quantization", 26056, "", 26057, S_OK, 1}, true},
};

// Unlike the quality table, this one rises: 0 is Off and the fastest, 4 the most thorough and
// slowest. kBEPsychovisualOff relies on the 0.
constexpr PSChoiceEntryRow kPsychovisualLevels[] = {
    {"ePSYLEVEL_OFF", {"Off", 25984, "For not using psychovisual enhancements at all(fastest).", 25985, S_OK, 0}, true},
    {"ePSYLEVEL_LOW",
     {"Low", 25986, "Indicates employing low complexity algorithms only(fast).", 25987, S_OK, 1},
     true},
    {"ePSYLEVEL_BALANCED",
     {"Balanced", 25988, "Indicates a good compromise between quality and speed.", 25989, S_OK, 2},
     true},
    {"ePSYLEVEL_HIGH", {"High", 25990, "Indicates optimizing for high quality(slow).", 25991, S_OK, 3}, true},
    {"ePSYLEVEL_ULTRA",
     {"Ultra", 25992, "Indicates aiming at highest possible quality(even slower).", 25993, S_OK, 4},
     true},
};

// The cartoon entry differs from its neighbours twice, with S_FALSE in place of S_OK and false at
// the end.
constexpr PSChoiceEntryRow kContentTypes[] = {
    {"eCONTENT_GENERIC", {"Generic", 25950, "For not using any specific optimization.", 25951, S_OK, 0}, true},
    {"eCONTENT_FILM", {"Film", 25948, "Indicates that the input source is film material.", 25949, S_OK, 1}, true},
    {"eCONTENT_CARTOON", {"Carton", 25946, "Indicates a cartoon-like video input.", 25947, S_FALSE, 2}, false},
};

constexpr PSChoiceEntryRow kInterlacings[] = {
    {"eINTERLACED_PROGRESSIVE", {"Progressive", 26060, "Indicates the input is progressive.", 26061, S_OK, 0}, true},
    {"eINTERLACED_TOP",
     {"Top first", 26062, "Indicates the input is interlaced, with top field first.", 26063, S_OK, 1},
     true},
    {"eINTERLACED_BOTTOM",
     {"Bottom first", 26064, "Indicates the input is interlaced, with bottom field first.", 26065, S_OK, 2},
     true},
};

// Position and value differ by one in this table: Off stands at position 0 with the value -1, and
// Normal at position 1 with the value 0. Code must not use one for the other, which would go
// unnoticed with the other tables. Off is also the one entry with a null name, so readers of the
// names have to allow for null.
constexpr PSChoiceEntryRow kResizeMethods[] = {
    {nullptr, {"Off", 26026, "No resize", 26027, S_OK, -1}, true},
    {"eeResizeNormal", {"Normal", 26028, "Normal resize method", 26029, S_OK, 0}, true},
    {"eeResizeSoft", {"Soft", 26022, "Soft resize method", 26023, S_OK, 1}, true},
    {"eeResizeSharp", {"Sharp", 26030, "Sharp resize method", 26031, S_OK, 2}, true},
};

}  // namespace

const PSChoiceDescription& CPropQVM2EncoderFOURCCs::Description()
{
    // The fields are filled by position, and the two result codes before the table have the same
    // type, so swapping them would still compile; here they differ, S_FALSE then S_OK. The 1
    // beside dwDefPropIndex is DX50, whether read as a position or as a value.
    static constexpr PSChoiceDescription description = {"CPropQVM2EncoderFOURCCs",
                                                        "QVM2 encoders FOURCCs",
                                                        26066,
                                                        "",
                                                        26067,
                                                        S_FALSE,
                                                        S_OK,
                                                        kFourccs,
                                                        "dwDefPropIndex",
                                                        1,
                                                        false,
                                                        false};
    return description;
}

const PSChoiceDescription& CPropEncoderProfile::Description()
{
    // Both result codes are S_FALSE here, and both closing flags are true, as they are for the
    // resize method; the other six settings have false twice. The default 0 is Unrestricted.
    static constexpr PSChoiceDescription description = {
        "CPropEncoderProfile", "Encoder Profile", 25968, "",   25969, S_FALSE, S_FALSE,
        kEncoderProfiles,      "dwDefPropIndex",  0,     true, true};
    return description;
}

const PSChoiceDescription& CPropVideoQuality::Description()
{
    // The default 2 is Medium, the same entry that kBEQualityMedium selects.
    static constexpr PSChoiceDescription description = {"CPropVideoQuality",
                                                        "Quality",
                                                        25996,
                                                        "The quality indicates the compression/quality level",
                                                        25997,
                                                        S_OK,
                                                        S_OK,
                                                        kQualities,
                                                        "dwDefPropIndex",
                                                        2,
                                                        false,
                                                        false};
    return description;
}

const PSChoiceDescription& CPropQuantizationMode::Description()
{
    // The help text is one string made of adjacent literals, which the language joins with nothing
    // between them, so each piece but the last has to end in a space. The default 0 is H.263.
    static constexpr PSChoiceDescription description = {
        "CPropQuantizationMode",
        "Quantization mode",
        26052,
        "The quant_type field indicates the quantization mode, and shall be set to one of the following "
        "constants. If the interoperability profile does not support MPEG quantization, the encoder will "
        "default to H.263 quantization.",
        26053,
        S_OK,
        S_OK,
        kQuantizationModes,
        "dwDefPropIndex",
        0,
        false,
        false};
    return description;
}

const PSChoiceDescription& CPropPsychovisualLevel::Description()
{
    // The default 1 is Low, so psychovisual enhancement is on unless a profile selects
    // kBEPsychovisualOff.
    static constexpr PSChoiceDescription description = {
        "CPropPsychovisualLevel",
        "Psychovisual Level",
        25982,
        "The Psychovisual Level indicates the complexity level of the psychovisual enhancement algorithms "
        "employed by the encoder. The psychovisual enhancements aim at specifically improving the perceived "
        "quality of a coded video stream.",
        25983,
        S_OK,
        S_OK,
        kPsychovisualLevels,
        "dwDefPropIndex",
        1,
        false,
        false};
    return description;
}

const PSChoiceDescription& CPropContentType::Description()
{
    // The default 0 is Generic, the entry without any content-specific optimization.
    static constexpr PSChoiceDescription description = {
        "CPropContentType",
        "Content Type",
        25944,
        "The Content Type indicates the content-specific optimizations that are used by the encoder. Content "
        "specific optimizations aim at improving the picture quality of the coded video for specific content "
        "types.",
        25945,
        S_FALSE,
        S_OK,
        kContentTypes,
        "dwDefPropIndex",
        0,
        false,
        false};
    return description;
}

const PSChoiceDescription& CPropInterlaced::Description()
{
    // The default 0 is Progressive, so interlaced input has to be selected explicitly with its
    // field order.
    static constexpr PSChoiceDescription description = {
        "CPropInterlaced", "Input interlace", 26058, "",    26059, S_OK, S_OK,
        kInterlacings,     "dwDefPropIndex",  0,     false, false};
    return description;
}

const PSChoiceDescription& CDSLibBECmResizeMethod::Description()
{
    // The default goes under m_dwDefaultMethod here, where the other settings use dwDefPropIndex.
    // Because values start at -1 in this table, check whether a number is a position or a value
    // before changing the 0.
    static constexpr PSChoiceDescription description = {"CDSLibBECmResizeMethod",
                                                        "Resize Method",
                                                        26024,
                                                        "Resize method type",
                                                        26025,
                                                        S_OK,
                                                        S_OK,
                                                        kResizeMethods,
                                                        "m_dwDefaultMethod",
                                                        0,
                                                        true,
                                                        true};
    return description;
}
