// String ids of the conversion jobs' output names.
#pragma once

#define IDS_JOB_NAME_TITLE 32845
#define IDS_JOB_NAME_CHAPTER 2481  // in the conversion list's strings
#define IDS_PORTABLE_PLAYER_PROFILE 25716
