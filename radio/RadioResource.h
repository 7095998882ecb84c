// Ids of the radio's texts in the string table (res/RadioStrings.rc).
#pragma once

#define IDS_RADIO_FILTER_TITLE 2090
#define IDS_RADIO_FILTER_ARTIST 2233
#define IDS_RADIO_OFF 2250
#define IDS_RADIO_FILTER_CONTAINS 2271
#define IDS_RADIO_FILTER_NOT_CONTAINS 2272
#define IDS_RADIO_STOPPED 2284
#define IDS_RADIO_INIT_FAILED 2296
#define IDS_RADIO_WRONG_FILTER 2406

// The template of the radio page.
#define IDD_RADIO_FORM 130
