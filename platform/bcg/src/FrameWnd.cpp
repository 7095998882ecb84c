/*
 * Supplies the frame window's run-time class data, which also allows creation through
 * CRuntimeClass.
 */
#include "BCGFrameWnd.h"

IMPLEMENT_DYNCREATE(CBCGFrameWnd, CFrameWnd)
