/*
 * Constructs the application base and finds the running application object by a checked cast.
 */
#include "KORWinAppBase.h"

CKORWinAppBase::CKORWinAppBase() = default;

CKORWinAppBase::~CKORWinAppBase() = default;

CKORWinAppBase* KorGetApp()
{
    return dynamic_cast<CKORWinAppBase*>(AfxGetApp());
}
