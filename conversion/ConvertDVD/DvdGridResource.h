// Resource ids of the extraction page's title grid: its texts and its
// context menu.
#pragma once

// The title group and its rows.
#define IDS_DVDGRID_TITLE_GROUP 2445
#define IDS_DVDGRID_FILE_NAME 2454
#define IDS_DVDGRID_SPLITTING 2444
#define IDS_DVDGRID_BY_PROGRAM 2437
#define IDS_DVDGRID_BY_CHAPTER 2439
#define IDS_DVDGRID_STREAM 2440
#define IDS_DVDGRID_DESCRIPTION 141
#define IDS_DVDGRID_TAG_TITLE 132
#define IDS_DVDGRID_TAG_ARTIST 134
#define IDS_DVDGRID_TAG_ALBUM 136
#define IDS_DVDGRID_TAG_YEAR 138
#define IDS_DVDGRID_TAG_COMMENT 140
#define IDS_DVDGRID_CHAPTERS 2443
// The base name when the disc has no name.
#define IDS_DVDGRID_DEFAULT_NAME 2455
// The four naming patterns; their texts are the shell's (the general settings
// page offers the same choice).
#define IDS_DVDGRID_NAMING_ARTIST_ALBUM 131
#define IDS_DVDGRID_NAMING_ARTIST_ALBUM_DASHES 133
#define IDS_DVDGRID_NAMING_ARTIST_DASH_ALBUM 135
#define IDS_DVDGRID_NAMING_ALBUM_ARTIST 137

// The title groups' context menu and its commands.
#define IDR_DVDGRID_MENU 313
#define ID_DVDGRID_SELECT_ALL 32872
#define ID_DVDGRID_UNSELECT_ALL 32873
