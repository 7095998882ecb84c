/*
 * Supplies the fixed choices for container format, 3GPP variant, resize mode and image
 * enhancement. Each Description returns one constant record that joins the property's own texts
 * and states to a table of its entries. A table row holds a key, the entry's texts with their ids,
 * a state and the value that stands for the entry. Nothing is computed or changed here at run
 * time, so a choice is altered by editing its row. Row position and value are separate things and
 * differ in several tables.
 */
#include "BEContainerChoices.h"

namespace {

// The values come from the enumeration, so moving a row changes its position but not its value.
// All the rows carry S_FALSE as their state, unlike the 3GPP variants below, which carry S_OK. The
// six audio containers at the end have 0 for both text ids and repeat the label as the
// description, so their texts come without an id of their own.
constexpr PSChoiceEntryRow kContainerFormats[] = {
    {"eCONTAINERFORMAT_AVI", {"AVI", 25806, "Sets container to AVI", 25807, S_FALSE, eCONTAINERFORMAT_AVI}, true},
    {"eCONTAINERFORMAT_WMV", {"WMV", 25810, "Sets container to WMV", 25811, S_FALSE, eCONTAINERFORMAT_WMV}, true},
    {"eCONTAINERFORMAT_MPEG1",
     {"MPEG1", 25812, "Sets container to MPEG1", 25813, S_FALSE, eCONTAINERFORMAT_MPEG1},
     true},
    {"eCONTAINERFORMAT_MPEG2",
     {"MPEG2", 25814, "Sets container to MPEG2", 25815, S_FALSE, eCONTAINERFORMAT_MPEG2},
     true},
    {"eCONTAINERFORMAT_MP4", {"MP4", 25816, "Sets container to MP4", 25817, S_FALSE, eCONTAINERFORMAT_MP4}, true},
    {"eCONTAINERFORMAT_3GPP", {"3GPP", 25818, "Sets container to 3GPP", 25819, S_FALSE, eCONTAINERFORMAT_3GPP}, true},
    {"eCONTAINERFORMAT_PSP", {"PSP", 25822, "Sets container to PSP", 25823, S_FALSE, eCONTAINERFORMAT_PSP}, true},
    {"eCONTAINERFORMAT_NINTENDO",
     {"Nintendo", 25824, "Sets container to Nintendo", 25825, S_FALSE, eCONTAINERFORMAT_NINTENDO},
     true},
    {"eCONTAINERFORMAT_ASF", {"ASF", 25808, "Sets container to ASF", 25809, S_FALSE, eCONTAINERFORMAT_ASF}, true},
    {"eCONTAINERFORMAT_FLV",
     {"Flash Video", 26158, "Sets container to Flash Video", 26159, S_FALSE, eCONTAINERFORMAT_FLV},
     true},
    {"eCONTAINERFORMAT_AUDIO_MP3", {"Mp3", 0, "Mp3", 0, S_FALSE, eCONTAINERFORMAT_AUDIO_MP3}, true},
    {"eCONTAINERFORMAT_AUDIO_MPA", {"MPA", 0, "MPA", 0, S_FALSE, eCONTAINERFORMAT_AUDIO_MPA}, true},
    {"eCONTAINERFORMAT_AUDIO_OGG", {"OGG", 0, "OGG", 0, S_FALSE, eCONTAINERFORMAT_AUDIO_OGG}, true},
    {"eCONTAINERFORMAT_AUDIO_WMA", {"WMA", 0, "WMA", 0, S_FALSE, eCONTAINERFORMAT_AUDIO_WMA}, true},
    {"eCONTAINERFORMAT_AUDIO_WAVE", {"Wave", 0, "Wave", 0, S_FALSE, eCONTAINERFORMAT_AUDIO_WAVE}, true},
    {"eCONTAINERFORMAT_AUDIO_MP4", {"Mp4 Audio", 0, "Mp4 Audio", 0, S_FALSE, eCONTAINERFORMAT_AUDIO_MP4}, true},
};

// The values follow neither the row order nor a gapless sequence: they run 2, 6, 4, 4, 5. The
// 3GPP2 and the au/KDDI rows share the value 4, so the value alone does not tell these two apart;
// the key or the row position does. A search by value that stops at the first match ends at the
// plain 3GPP2 row.
constexpr PSChoiceEntryRow k3GPPSpecifications[] = {
    {"eSPECIFICATION_3GPP", {"3GPP", 25794, "Container Type 3GPP", 25795, S_OK, 2}, true},
    {"eSPECIFICATION_3GPP_DOCO",
     {"3GPP (DoCoMo/NTT)", 25796, "Container Type 3GPP for DoCoMo (NTT)", 25797, S_OK, 6},
     true},
    {"eSPECIFICATION_3GPP2", {"3GPP2", 25798, "Container Type 3GPP2", 25799, S_OK, 4}, true},
    {"eSPECIFICATION_3GPP2_KDDI",
     {"3GPP2 (au/KDDI)", 25800, "Container Type 3GPP2 for au (KDDI)", 25801, S_OK, 4},
     true},
    {"eSPECIFICATION_3GPP2_VODA",
     {"3GPP2 (Vodafone)", 25802, "Container Type 3GPP2 for Vodafone", 25803, S_OK, 5},
     true},
};

// Each value is the row position less one: OFF is row 0 with -1, Stretch is row 1 with 0, and Pan
// and Scan is row 5 with 4. Code that holds a position must not use it as the mode, or Stretch
// would be taken for Letterbox.
constexpr PSChoiceEntryRow kResizeModes[] = {
    {"eRESIZEMODE_OFF", {"OFF", 26026, "Sets resize mode off", 26027, S_OK, -1}, true},
    {"eRESIZEMODE_STRETCH", {"Stretch", 26102, "Sets resize mode to stretch", 26103, S_OK, 0}, true},
    {"eRESIZEMODE_LETTERBOX", {"Letterbox", 26104, "Sets resize mode to letterbox", 26105, S_OK, 1}, true},
    {"eRESIZEMODE_NONLINSTRETCH",
     {"Stretch Borders", 26100, "Sets resize mode to stretch borders", 26101, S_OK, 2},
     true},
    {"eRESIZEMODE_CUT", {"Cut", 26106, "Sets resize mode to cut", 26107, S_OK, 3}, true},
    {"eRESIZEMODE_PAN_SCAN", {"Pan and Scan", 26108, "Sets resize mode to Pan and Scan", 26109, S_OK, 4}, true},
};

// OFF is -1 and no row has the value 0. From the second row on, value and position agree, so Fast
// is 1 in row 1 and Best is 8 in row 8. The six rows with S_FALSE and text ids of 0 keep this
// agreement; removing one of them would shift the positions of the rows behind it. Off, Fast,
// Balanced and Best are the four rows with S_OK.
constexpr PSChoiceEntryRow kImageEnhanceModes[] = {
    {"eIMAGEENHANCEMODE_OFF", {"Off", 26112, "Sets enhance mode to of", 26113, S_OK, -1}, true},
    {"eIMAGEENHANCEMODE_FAST", {"Fast", 26114, "Sets resize mode to fast", 26115, S_OK, 1}, true},
    {"eIMAGEENHANCEMODE_BICUBIC", {"", 0, "", 0, S_FALSE, 2}, true},
    {"eIMAGEENHANCEMODE_NN", {"", 0, "", 0, S_FALSE, 3}, true},
    {"eIMAGEENHANCEMODE_SPLINE16", {"", 0, "", 0, S_FALSE, 4}, true},
    {"eIMAGEENHANCEMODE_SPLINE32", {"", 0, "", 0, S_FALSE, 5}, true},
    {"eIMAGEENHANCEMODE_LANC3", {"", 0, "", 0, S_FALSE, 6}, true},
    {"eIMAGEENHANCEMODE_BALANCED", {"Balanced", 26116, "Sets resize mode to balanced", 26117, S_OK, 7}, true},
    {"eIMAGEENHANCEMODE_BEST", {"Best", 26118, "Sets resize mode to best", 26119, S_OK, 8}, true},
    {"eIMAGEENHANCEMODE_ODU", {"", 0, "", 0, S_FALSE, 9}, true},
};

}  // namespace

const PSChoiceDescription& CPropContainerFormat::Description()
{
    // CDSLibBECmFileFormatSettings recognises a change of container by the display name given
    // here, so a new name has to be made known to its OnChange as well. The reference returned
    // stays valid for the whole run, because the record is static.
    static constexpr PSChoiceDescription description = {"CPropContainerFormat",
                                                        "Container Format",
                                                        25804,
                                                        "Sets the used container format.",
                                                        25805,
                                                        S_FALSE,
                                                        S_OK,
                                                        kContainerFormats,
                                                        "dwDefPropIndex",
                                                        0,
                                                        true,
                                                        true};
    return description;
}

const PSChoiceDescription& CPropContainer3GPPSpecification::Description()
{
    // This display name, too, is what the file format settings look for when the variant changes
    // and the file extension has to follow. The last flag is false here, while the other three
    // descriptions have true, so this record is no pattern to copy without a look at that flag.
    static constexpr PSChoiceDescription description = {"CPropContainer3GPPSpecification",
                                                        "3GPP Specification",
                                                        25792,
                                                        "3GPP Specification: 3GPP or 3GPP2",
                                                        25793,
                                                        S_FALSE,
                                                        S_OK,
                                                        k3GPPSpecifications,
                                                        "dwDefPropIndex",
                                                        0,
                                                        true,
                                                        false};
    return description;
}

const PSChoiceDescription& CPropResizeMode::Description()
{
    // As a constexpr record, this can refer only to a table with static storage, which is why the
    // rows stand at namespace scope and not in a local array.
    static constexpr PSChoiceDescription description = {"CPropResizeMode",
                                                        "Resize Mode",
                                                        26098,
                                                        "Sets the used resize mode.",
                                                        26099,
                                                        S_FALSE,
                                                        S_OK,
                                                        kResizeModes,
                                                        "dwDefPropIndex",
                                                        0,
                                                        true,
                                                        true};
    return description;
}

const PSChoiceDescription& CPropImageEnhanceMode::Description()
{
    // Both states are S_OK here, while the other three descriptions have S_FALSE for the first
    // one.
    static constexpr PSChoiceDescription description = {"CPropImageEnhanceMode",
                                                        "Image Enhance Mode",
                                                        26110,
                                                        "Sets the used image enhancer mode.",
                                                        26111,
                                                        S_OK,
                                                        S_OK,
                                                        kImageEnhanceModes,
                                                        "dwDefPropIndex",
                                                        0,
                                                        true,
                                                        true};
    return description;
}
