// The records in which an encoding job reports to its owner: the result
// when its run ends and the status at every progress tick. Each field is
// written and read under the record's lock.
#pragma once

#include "DShowCritSec.h"

#include <windows.h>

#include <string>

struct DSLibEncodeResult
{
    CCritSec lock;
    LONG completionCode = -1;      // the graph's completion event code once the run ended
    LONGLONG elapsedSeconds = -1;  // whole seconds of the run once it ended
};

struct DSLibEncodeStatus
{
    CCritSec lock;
    GUID timeFormat = GUID_NULL;  // of the graph's seeking interface
    LONGLONG firstPosition = 0;   // the writer's position pair
    LONGLONG secondPosition = 0;
    LONGLONG secondCounter = 0;  // the writer's counters
    LONGLONG firstCounter = 0;
    LONGLONG elapsedSeconds = 0;
    std::string statusText;  // the writer's status text
};

// Replaces the status text (at most 259 characters) under the record's lock.
void SetStatusText(DSLibEncodeStatus& status, LPCSTR text);
