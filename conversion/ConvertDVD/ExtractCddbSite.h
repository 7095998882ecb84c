// The CDDB server that the extraction page asks: profile section "Settings",
// "CddbServer" and "CddbPort".
#pragma once

#include "CDDB.h"

CDDBSite ExtractCddbSite();
