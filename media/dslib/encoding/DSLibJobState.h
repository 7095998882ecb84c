// The states of the library's worker objects.
#pragma once

#include <windows.h>

enum DSLibJobState : LONG {
    DSLIB_JOB_IDLE = -1,  // idle, or the last run failed to start
    DSLIB_JOB_ENDED = 11,
    DSLIB_JOB_BUSY = 12,  // counts as busy; nothing sets it
    DSLIB_JOB_RUNNING = 13,
};
