// The addresses that a playlist import may add as stations.
#pragma once

#include <afx.h>

// An http, https, mms or ftp address (scheme in any case) that names a host
// and holds no control characters and no quotes.
bool IsStationAddress(const CString& address);
