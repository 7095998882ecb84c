// The conversion list's classes join the class registry at start-up, so
// that archives create them by name.
#include "ConvertInfo.h"

IMPLEMENT_SERIAL(CConvertInfo, CObject, 0)
IMPLEMENT_SERIAL(CConvertInfoList, CObject, 0)
IMPLEMENT_SERIAL(CAvEncConfList, CObject, 0)
