/*
 * Decides which drags the player accepts. The constructor installs AcceptsFile as the base class's
 * filter, and OnDragEnter then refuses a drag as a whole if the base call has left extra data.
 */
#include "DSGMediaPlayerFileDropTarget.h"

#include "DSGMediaPlayer.h"

#include <shlwapi.h>

CDSGMediaPlayerFileDropTarget::CDSGMediaPlayerFileDropTarget(CDSGMediaPlayer* pPlayer)
    : CKORFileDropTarget(pPlayer, pPlayer, WM_USER), m_pPlayer(pPlayer)
{
    m_pfnFilter = &CDSGMediaPlayerFileDropTarget::AcceptsFile;
    m_pFilterContext = this;
}

BOOL CDSGMediaPlayerFileDropTarget::AcceptsFile(LPVOID, LPCSTR lpszPath)
{
    // Without an extension the function returns the terminating zero, so "readme" is refused and
    // "clip.avi" passes.
    return lpszPath != nullptr && *::PathFindExtensionA(lpszPath) != '\0';
}

DROPEFFECT CDSGMediaPlayerFileDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                      CPoint point)
{
    const DROPEFFECT effect = CKORFileDropTarget::OnDragEnter(pWnd, pDataObject, dwKeyState, point);
    if (!m_extraData)
        return effect;
    // Forgetting the names keeps the rest of the drag (over, drop) refused too.
    m_files.RemoveAll();
    return DROPEFFECT_NONE;
}
