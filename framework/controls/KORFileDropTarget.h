// The drop target of a window that takes files: it collects the dropped
// paths (shortcuts resolved, files through an optional filter, folders
// always), keeps the program's own drag data, and posts a message to its
// owner after a drop.
#pragma once

#include <afxole.h>

#include <optional>
#include <vector>

#include <shlobj.h>

// Files dropped on a page's list: wParam is the drop target, lParam the target window.
#define WM_KOR_DROPFILES (WM_USER + 5)

// The program's own drag data: a 32-bit byte count, then that many bytes.
#define KOR_DRAGDROP_EXTRA_FORMAT "KORFileDragDropExtraData"

// Asked for each dropped file (not for folders): TRUE accepts it.
typedef BOOL (*KorDropFileFilter)(LPVOID pContext, LPCSTR lpszPath);

class CKORFileDropTarget : public COleDropTarget
{
public:
    // Registers the target window; after a drop the owner gets the message
    // (none without an owner or a message).
    CKORFileDropTarget(CWnd* pTargetWnd, CWnd* pOwnerWnd, UINT nMessage);
    ~CKORFileDropTarget() override;
    CKORFileDropTarget(const CKORFileDropTarget&) = delete;
    CKORFileDropTarget& operator=(const CKORFileDropTarget&) = delete;

    // Ctrl asks for a copy, else a move, while the source allows it.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    // The names are only read, so the drop always answers a copy: a source
    // told of a move would delete the user's files.
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;

    CStringArray m_files;                          // the accepted paths of the current drag
    std::optional<std::vector<BYTE>> m_extraData;  // the program's own drag data, when the drag has it
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;     // the effect chosen for the last drop
    CWnd* m_pTargetWnd;
    CWnd* m_pOwnerWnd;
    UINT m_nMessage;
    KorDropFileFilter m_pfnFilter = nullptr;
    LPVOID m_pFilterContext = nullptr;

private:
    DROPEFFECT EffectFor(DWORD dwKeyState) const;
    void CollectFiles(COleDataObject* pDataObject);
    BOOL ReadExtraData(COleDataObject* pDataObject);

    IDropTargetHelper* m_pDropTargetHelper = nullptr;
    CLIPFORMAT m_cfExtraData = 0;
};
