/*
 * Supplies the run-time class data behind IsKindOf for the control bar and header control.
 */
#include "BCGControlBars.h"
#include "BCGTasksPane.h"

IMPLEMENT_DYNAMIC(CBCGControlBar, CWnd)
IMPLEMENT_DYNAMIC(CBCGHeaderCtrl, CHeaderCtrl)
