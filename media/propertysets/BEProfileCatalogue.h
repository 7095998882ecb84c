// The built-in profile lists with which a profiles manager fills its list:
// the AVI list, the device list and the 3GPP list.
#pragma once

#include "BECatalogueRow.h"

#include <vector>

// Each empties the list first. The AVI and device lists build every part
// (each set, each stand-alone profile, the run of single device profiles)
// whatever the others report and answer the first failure, S_OK when every
// part was built; the 3GPP list stops at its first failure.
HRESULT BEFillAviList(CPSPropertiesVectorImpl& list);
HRESULT BEFillDeviceList(CPSPropertiesVectorImpl& list);
HRESULT BEFill3gppList(CPSPropertiesVectorImpl& list);

// The 31 single device profiles, in the order of their numbers.
std::vector<BECatalogueRow> BESingleDeviceProfileRows();

// The row with Windows Media video in WMV, change on, key frames every 100,
// resizing on (by default off) and keeping no aspect, both not changeable,
// MP3 offered and WMA audio chosen, two passes: the pocket PC group profile
// and the hidden single profiles share it.
BECatalogueRow BEWindowsMediaRow(BECatalogueRow row);

// Names the rows use.
extern const LPCSTR kBEMp3Encoder;
extern const LPCSTR kBEAacEncoder;
extern const LPCSTR kBEOggEncoder;
extern const LPCSTR kBEG726Encoder;
extern const LPCSTR kBEAmrEncoder;
extern const LPCSTR kBEImaAdpcmEncoder;
extern const LPCSTR kBEWmaEncoder;
extern const LPCSTR kBEPcmEncoder;

// Values of the QVM2 settings' choices that rows select.
enum : long {
    kBEQualityHigh = 1,
    kBEQualityMedium = 2,
    kBEQualityLow = 3,
    kBEFourccMP4S = 4,
    kBEProfileHomeTheater = 3,
    kBEPsychovisualOff = 0,
    kBEQuantizationH263 = 0,
};
