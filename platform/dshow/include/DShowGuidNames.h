// Names of the DirectShow GUIDs that media types use (major types, subtypes,
// format types), for descriptions and logs.
#pragma once

#include <objbase.h>

// The name of a GUID the table knows, else null.
const char* FindGuidName(REFGUID guid);
// "GUID_NULL" for the null GUID, the table's name, else "Unknown GUID Name".
const char* GuidName(REFGUID guid);
