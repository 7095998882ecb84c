/*
 * Finds the context interface on MFC's application object by a run-time cast, which gives null for
 * a null object too.
 */
#include "KorAppContext.h"

IKorAppContext* KorGetAppContext()
{
    return dynamic_cast<IKorAppContext*>(AfxGetApp());
}
