// Resource ids of the audio tool pages.
#pragma once

#define IDD_CAPTURE_FORM 137

// Messages the audio tool pages share (res/AudioMessageStrings.rc).
#define IDS_AUDIO_FILE_NOT_ACCESSIBLE 2341
#define IDS_AUDIO_NO_CODEC 2460
#define IDS_AUDIO_FORMAT_NOT_SUPPORTED 2461
// Section-heading picture of the editor and audio conversion pages (res/AudioToolsPictures.rc).
#define IDP_AUDIO_HEADING_EDIT 220
