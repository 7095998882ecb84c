// Resource ids of the audio tool pages.
#pragma once

#define IDD_CAPTURE_FORM 131
