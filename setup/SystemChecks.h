// The checks setup makes of the system before it installs.
#pragma once

#include <windows.h>

// Creates setup's single-instance mutex (not owned) into handle. True when
// another setup runs: the mutex existed already or could not be created.
bool AcquireSetupMutex(HANDLE& handle);

// Windows 2000 with service pack 3, Windows XP and later.
bool IsSupportedPlatform();
