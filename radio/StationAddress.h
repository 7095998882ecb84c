// The addresses that a playlist import may add as stations.
#pragma once

#include <afx.h>

// An http, https, mms or ftp address (scheme in any case) that names a host
// and holds no control characters, blanks, quotes or angle brackets.
bool IsStationAddress(const CString& address);
