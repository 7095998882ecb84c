// The preview player's drop target: files from the shell whose names have
// an extension; files dragged from the program's own lists are refused.
#pragma once

#include <KORFileDropTarget.h>

class CDSGMediaPlayer;

class CDSGMediaPlayerFileDropTarget : public CKORFileDropTarget
{
public:
    // Registers the player, which gets WM_USER after a drop.
    explicit CDSGMediaPlayerFileDropTarget(CDSGMediaPlayer* pPlayer);

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

    // The filter: TRUE for a name whose file part has an extension.
    static BOOL AcceptsFile(LPVOID pContext, LPCSTR lpszPath);

    CDSGMediaPlayer* m_pPlayer;
};
