#include "BCGControlBars.h"
#include "BCGTasksPane.h"

IMPLEMENT_DYNAMIC(CBCGControlBar, CWnd)
IMPLEMENT_DYNAMIC(CBCGToolBar, CBCGControlBar)
IMPLEMENT_DYNAMIC(CBCGPopupMenuBar, CBCGToolBar)
IMPLEMENT_DYNAMIC(CBCGHeaderCtrl, CHeaderCtrl)
