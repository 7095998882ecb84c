// Turns the conversion page's list into jobs of the batch encoder: the run's
// file format settings from a device profile and the page's choices, then one
// job per file entry, checked DVD title or enabled DVD chapter, each with its
// own copy of the settings and an output name inside the destination folder.
#pragma once

#include "ConvertInfo.h"

#include "BEBatchEncoder.h"
#include "BEProfile.h"

#include <vector>

// The page's choices for one run.
struct ConversionChoices
{
    CString destinationFolder;
    DWORD screenSize = 0xF00140;  // (height << 16) | width
    int quality = 2;              // Best 0, Medium 2, Low 3
    bool stretchBorders = false;
    int videoCodec = 0;  // 0 MPEG-4, 1 H.264
    bool uniqueNames = true;
};

// Turns the device profile (may be null) into the run's settings in place:
// codec, picture size, frame rate, passes and bit rates by the choices.
// Returns the profile; null for null.
CDSLibBEProfile* BuildFormatSettings(CDSLibBEProfile* profile, const ConversionChoices& choices);

// Adds one job per enabled file entry, checked DVD title or enabled chapter
// of an unchecked title to the encoder; DVD-VR entries give none. S_OK, or
// E_FAIL for null settings. When given, notAdded receives the output name of
// every job that the encoder refused, and the name of every entry whose name
// cannot be a file name, so that the page can tell the user.
HRESULT BuildEncoderJobs(CDSLibBEProfile* settings, const CConvertInfoList& entries, const ConversionChoices& choices,
                         CDSLibBatchEncoder& encoder, std::vector<CString>* notAdded = nullptr);
