// String ids of the conversion jobs' output names and of the portable
// player's profile.
#pragma once

#define IDS_JOB_NAME_TITLE 32845   // in the conversion page's strings
#define IDS_JOB_NAME_CHAPTER 2481  // in the conversion list's strings
#define IDS_PORTABLE_PLAYER_PROFILE 25716
