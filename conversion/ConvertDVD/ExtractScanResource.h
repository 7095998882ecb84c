// Texts of the disc scan of the extraction page; "DVD is protected and
// cannot be read!" is the conversion page's (ConversionResource.h).
#pragma once

#define IDS_EXTRACT_CANNOT_LOAD_DISC 2457
#define IDS_EXTRACT_INVALID_TRACK_TABLE 2463
