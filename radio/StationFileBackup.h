// The copy of a damaged or foreign station file that is kept before the
// program first writes over it.
#pragma once

#include <afx.h>

// Copies the station file to "<path>.bak". A backup that holds more
// numbered values (stations' lines and favourite names) than the file stays
// as it is; so does everything when the file is gone. E_FAIL when the copy
// cannot be made.
HRESULT KeepStationFileBackup(LPCSTR path);
