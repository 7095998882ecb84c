/*
 * Connects a window to OLE drag and drop. Register hands the inner IDropTarget to the system,
 * whose calls then reach the overridable handlers with the window, a data object and client
 * coordinates. What the handlers answer during the drag is cut to what the source allows. A drag
 * runs from DragEnter through DragOver to either DragLeave or Drop, and m_dataObject holds the
 * data in between.
 */
#include "afxole.h"

namespace {

// The handler's effect within the effects the source allows.
DROPEFFECT AllowedEffect(DROPEFFECT dropEffect, DWORD dwAllowed)
{
    if ((dropEffect & dwAllowed) != 0)
        return dropEffect & dwAllowed;
    // Copy and move stand in for each other: a handler that asks for copy gets move when the
    // source allows only move.
    if (dropEffect == DROPEFFECT_COPY && (dwAllowed & DROPEFFECT_MOVE) != 0)
        return DROPEFFECT_MOVE;
    if (dropEffect == DROPEFFECT_MOVE && (dwAllowed & DROPEFFECT_COPY) != 0)
        return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}

}  // namespace

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // One target serves one window at a time, so Revoke must come before a second Register.
    if (m_hWnd != nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    if (FAILED(RegisterDragDrop(pWnd->m_hWnd, &m_xDropTarget)))
        return FALSE;
    m_hWnd = pWnd->m_hWnd;
    pWnd->m_pDropTarget = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd == nullptr)
        return;
    RevokeDragDrop(m_hWnd);
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hWnd);
    // The CWnd may be gone or may have been given another target by now; only a link to this
    // target is cleared.
    if (pWnd != nullptr && pWnd->m_pDropTarget == this)
        pWnd->m_pDropTarget = nullptr;
    m_hWnd = nullptr;
    m_dataObject.Release();
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // -1 tells Drop to ask OnDrop instead.
    return static_cast<DROPEFFECT>(-1);
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

void COleDropTarget::OnDragLeave(CWnd*)
{
}

CPoint COleDropTarget::ClientPoint(POINTL pt) const
{
    CPoint point(static_cast<int>(pt.x), static_cast<int>(pt.y));
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

STDMETHODIMP COleDropTarget::XDropTarget::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDropTarget::XDropTarget::AddRef()
{
    return ++m_owner.m_dwRef;
}

STDMETHODIMP_(ULONG) COleDropTarget::XDropTarget::Release()
{
    // Reaching zero deletes nothing: the interface is part of the COleDropTarget, whose own
    // lifetime decides.
    return --m_owner.m_dwRef;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragEnter(LPDATAOBJECT lpDataObject, DWORD dwKeyState, POINTL pt,
                                                    LPDWORD pdwEffect)
{
    if (lpDataObject == nullptr || pdwEffect == nullptr)
        return E_POINTER;
    // DragOver is given no data object, so this one is kept, with a reference of its own, until
    // DragLeave, Drop or Revoke releases it.
    lpDataObject->AddRef();
    m_owner.m_dataObject.Attach(lpDataObject);
    CWnd* pWnd = CWnd::FromHandle(m_owner.m_hWnd);
    *pdwEffect = AllowedEffect(m_owner.OnDragEnter(pWnd, &m_owner.m_dataObject, dwKeyState, m_owner.ClientPoint(pt)),
                               *pdwEffect);
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragOver(DWORD dwKeyState, POINTL pt, LPDWORD pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_POINTER;
    CWnd* pWnd = CWnd::FromHandle(m_owner.m_hWnd);
    *pdwEffect = AllowedEffect(m_owner.OnDragOver(pWnd, &m_owner.m_dataObject, dwKeyState, m_owner.ClientPoint(pt)),
                               *pdwEffect);
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragLeave()
{
    m_owner.OnDragLeave(CWnd::FromHandle(m_owner.m_hWnd));
    m_owner.m_dataObject.Release();
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::Drop(LPDATAOBJECT lpDataObject, DWORD dwKeyState, POINTL pt,
                                               LPDWORD pdwEffect)
{
    if (lpDataObject == nullptr || pdwEffect == nullptr)
        return E_POINTER;
    COleDataObject dataObject;
    // This wrapper lives only for the call, so no reference is added as in DragEnter.
    dataObject.Attach(lpDataObject, FALSE);
    CWnd* pWnd = CWnd::FromHandle(m_owner.m_hWnd);
    const CPoint point = m_owner.ClientPoint(pt);
    // The source passes its allowed effects in the variable that carries the answer back, so they
    // are saved before it is overwritten.
    const DWORD dwAllowed = *pdwEffect;
    // OnDragOver is asked once more, so that the default effect fits the keys and the point of the
    // drop itself.
    const DROPEFFECT dropDefault = AllowedEffect(m_owner.OnDragOver(pWnd, &dataObject, dwKeyState, point), dwAllowed);
    DROPEFFECT dropEffect = m_owner.OnDropEx(pWnd, &dataObject, dropDefault, dwAllowed, point);
    if (dropEffect == static_cast<DROPEFFECT>(-1))
        dropEffect = m_owner.OnDrop(pWnd, &dataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
    *pdwEffect = dropEffect;
    // No DragLeave follows a Drop, so the data object kept since DragEnter is given up here.
    m_owner.m_dataObject.Release();
    return S_OK;
}
