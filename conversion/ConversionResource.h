// Resource ids of the conversion pages.
#pragma once

#define IDD_AUDIO_VIDEO_CONVERT_FORM 132
#define IDD_CONVERT_DVD_FORM 133
