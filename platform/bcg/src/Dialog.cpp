/*
 * Supplies the run-time class data by which IsKindOf recognises the dialog class.
 */
#include "BCGDialog.h"

IMPLEMENT_DYNAMIC(CBCGDialog, CDialog)
