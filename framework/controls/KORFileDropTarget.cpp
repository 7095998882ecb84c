/*
 * Decides at drag enter what a drag is worth and keeps the answer in m_files. Moving and dropping
 * look only at that list, where empty means refused. A drop posts the owner's message with this
 * object as wParam, and the owner then reads the paths, extra data and effect from it, so the
 * object must outlive the message. The drag events are also passed to the shell's helper, which
 * draws the drag image.
 */
#include "KORFileDropTarget.h"

#include "KorFileListBlock.h"

#include <KorHandle.h>
#include <KorShortcut.h>

CKORFileDropTarget::CKORFileDropTarget(CWnd* pTargetWnd, CWnd* pOwnerWnd, UINT nMessage)
    : m_pTargetWnd(pTargetWnd), m_pOwnerWnd(pOwnerWnd), m_nMessage(nMessage)
{
    Register(pTargetWnd);
    // Needs COM to be initialised on this thread. On failure the pointer stays null and drags work
    // without the shell's image.
    CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                     reinterpret_cast<void**>(&m_pDropTargetHelper));
}

CKORFileDropTarget::~CKORFileDropTarget()
{
    if (m_pDropTargetHelper != nullptr)
        m_pDropTargetHelper->Release();
}

DROPEFFECT CKORFileDropTarget::EffectFor(DWORD dwKeyState) const
{
    if (m_files.IsEmpty())
        return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CKORFileDropTarget::CollectFiles(COleDataObject* pDataObject)
{
    KorGlobalMemory block(pDataObject->GetGlobalData(CF_HDROP));
    CStringArray names;
    if (!KorReadFileListBlock(block.Get(), names))
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString name = names[i];
        // The existence check and the filter see the shortcut's target; a name that does not
        // resolve is kept as it is.
        CString target = KorResolveShortcut(name);
        if (!target.IsEmpty())
            name = target;
        const DWORD attributes = GetFileAttributesA(name);
        // One name that is gone refuses the whole drag.
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // Names accepted earlier go too: if the third of three is missing, the list ends empty
            // and EffectFor answers none.
            m_files.RemoveAll();
            return;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || m_pfnFilter == nullptr ||
            m_pfnFilter(m_pFilterContext, name))
            m_files.Add(name);
    }
}

// FALSE means only that the format could not be registered. A drag without the data, or with a
// malformed block, still gives TRUE and leaves m_extraData without a value.
BOOL CKORFileDropTarget::ReadExtraData(COleDataObject* pDataObject)
{
    m_extraData.reset();
    if (m_cfExtraData == 0)
        m_cfExtraData = static_cast<CLIPFORMAT>(RegisterClipboardFormatA(KOR_DRAGDROP_EXTRA_FORMAT));
    if (m_cfExtraData == 0)
        return FALSE;
    KorGlobalMemory block(pDataObject->GetGlobalData(m_cfExtraData));
    if (!block)
        return TRUE;
    // GlobalSize may be larger than what was asked for, so the stored count gives the real length
    // and the size serves only as its limit.
    const SIZE_T size = GlobalSize(block.Get());
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block.Get()));
    if (bytes == nullptr)
        return TRUE;
    // A count beyond the block's end is not believed.
    DWORD count = 0;
    // In a block of 16 bytes a count of 10 passes (at most 12) and bytes 4 to 13 are copied; 13 is
    // refused. Subtracting from the size avoids the overflow that adding to a huge count could
    // cause. A count of 0 gives an empty vector, not a missing value.
    if (size >= sizeof(count)) {
        memcpy(&count, bytes, sizeof(count));
        if (count <= size - sizeof(count))
            m_extraData.emplace(bytes + sizeof(count), bytes + sizeof(count) + count);
    }
    GlobalUnlock(block.Get());
    return TRUE;
}

DROPEFFECT CKORFileDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    m_files.RemoveAll();
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    // Without an owner or a message the list stays empty, so OnDrop returns before it uses
    // m_pOwnerWnd.
    if (m_pOwnerWnd != nullptr && m_nMessage != 0) {
        CollectFiles(pDataObject);
        if (ReadExtraData(pDataObject))
            dropEffect = EffectFor(dwKeyState);
    }
    if (m_pDropTargetHelper != nullptr) {
        // The helper wants screen coordinates; point is a copy, so converting it affects nothing
        // else.
        ClientToScreen(pWnd->GetSafeHwnd(), &point);
        m_pDropTargetHelper->DragEnter(pWnd->GetSafeHwnd(), pDataObject->m_lpDataObject, &point, dropEffect);
    }
    return dropEffect;
}

DROPEFFECT CKORFileDropTarget::OnDragOver(CWnd* pWnd, COleDataObject*, DWORD dwKeyState, CPoint point)
{
    // Worked out anew at each move, so pressing or releasing Ctrl changes the effect without
    // reading the files again.
    const DROPEFFECT dropEffect = EffectFor(dwKeyState);
    if (m_pDropTargetHelper != nullptr) {
        ClientToScreen(pWnd->GetSafeHwnd(), &point);
        m_pDropTargetHelper->DragOver(&point, dropEffect);
    }
    return dropEffect;
}

BOOL CKORFileDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    // Told even of a drop that is refused below, so that the helper can end its drag image.
    if (m_pDropTargetHelper != nullptr) {
        ClientToScreen(pWnd->GetSafeHwnd(), &point);
        m_pDropTargetHelper->Drop(pDataObject->m_lpDataObject, &point, dropEffect);
    }
    m_dropEffect = DROPEFFECT_NONE;
    if (m_files.IsEmpty() || dropEffect == DROPEFFECT_NONE)
        return FALSE;
    m_dropEffect = dropEffect;
    // Posted, not sent, so the source's drag can finish before the owner works on the files. The
    // next drag enter empties the list, so the owner has to read it before that.
    m_pOwnerWnd->PostMessage(m_nMessage, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(m_pTargetWnd));
    return TRUE;
}

void CKORFileDropTarget::OnDragLeave(CWnd*)
{
    if (m_pDropTargetHelper != nullptr)
        m_pDropTargetHelper->DragLeave();
}

DROPEFFECT CKORFileDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                        CPoint point)
{
    // Without Ctrl the default is a move: m_dropEffect records the move for the owner, while the
    // source is told of a copy.
    return OnDrop(pWnd, pDataObject, dropDefault, point) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}
