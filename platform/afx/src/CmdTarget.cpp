/*
 * Routes commands and notifications to handlers found in message maps, keeps the nested wait
 * cursor, and updates menu items and controls to match command state. OnCmdMsg unpacks a code,
 * searches the map chain with FindMessageEntry and either reports or calls the handler.
 * CCmdUI::DoUpdate sends the update request through that same path, and the handler answers by
 * calling back into the CCmdUI object. The wait cursor state is one counter and one saved cursor
 * shared by the whole process.
 */
#include "afxwin.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// Codes of commands compare in 16 bits, so negative notification codes
// (LVN_..., NM_...) match however they were widened.
bool CodeMatches(int entryCode, int nCode)
{
    // If either side is the update code only an exact match counts, so a plain command entry is
    // not picked for an update request because the low words agree.
    if (nCode == CN_UPDATE_COMMAND_UI || entryCode == CN_UPDATE_COMMAND_UI)
        return entryCode == nCode;
    // For example, -101 widened to 0xFFFFFF9B and to 0x0000FF9B has the low word 0xFF9B both
    // times.
    return LOWORD(entryCode) == LOWORD(nCode);
}

HCURSOR g_hcurWaitRestore = nullptr;
int g_nWaitCursorCount = 0;

void BeginWait()
{
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // Only the outermost call saves the cursor. A nested one gets the wait cursor back from
    // SetCursor, and saving that would leave it on screen at the end.
    if (g_nWaitCursorCount++ == 0)
        g_hcurWaitRestore = previous;
}

void EndWait()
{
    // A surplus call is ignored, so the count cannot go below zero.
    if (g_nWaitCursorCount == 0)
        return;
    if (--g_nWaitCursorCount == 0)
        ::SetCursor(g_hcurWaitRestore);
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null pfn ends the table, and the null base link in the map ends the chain
    // that FindMessageEntry walks.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, int nCode, UINT nID)
{
    const bool command = nMessage == WM_COMMAND || nMessage == WM_NOTIFY || nMessage == WM_REFLECT_BASE + WM_COMMAND ||
                         nMessage == WM_REFLECT_BASE + WM_NOTIFY;
    // The search goes from the given map towards the base, and the first match wins, so a derived
    // class's entry hides the base's.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e) {
            // A registered message gets its number at run time, so the entry points to a variable.
            // While that holds 0 the entry matches nothing.
            if (e->pnRegisteredMessage != nullptr) {
                if (!command && *e->pnRegisteredMessage != 0 && *e->pnRegisteredMessage == nMessage)
                    return e;
                continue;
            }
            if (e->nMessage != nMessage)
                continue;
            if (!command || (CodeMatches(e->nCode, nCode) && e->nID <= nID && nID <= e->nLastID))
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = 0;
    if (nCode != CN_UPDATE_COMMAND_UI) {
        // The high word carries the message and the low word the code: 0x004EFF9B splits into
        // WM_NOTIFY and, after sign extension, -101. A high word of 0 means WM_COMMAND.
        nMsg = HIWORD(nCode);
        nCode = static_cast<short>(LOWORD(nCode));
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;

    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), nMsg, nCode, nID);
    if (entry == nullptr)
        return FALSE;
    // With pHandlerInfo the call is only a question: it reports the handler and does not run it.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pfn = entry->pfn;
        return TRUE;
    }
    LRESULT ignored = 0;
    AFX_MSGCALL call = {nMsg, 0, 0, nID, nCode, pExtra, &ignored, 0};
    return entry->pfn(this, call);
}

void CCmdTarget::BeginWaitCursor()
{
    BeginWait();
}

void CCmdTarget::EndWaitCursor()
{
    EndWait();
}

CWaitCursor::CWaitCursor()
{
    BeginWait();
}

CWaitCursor::~CWaitCursor()
{
    EndWait();
}

void CCmdTarget::RestoreWaitCursor()
{
    // Shows the wait cursor again if something replaced it during a wait. The count stays as it
    // is, so no matching end call is due.
    if (g_nWaitCursorCount > 0)
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        m_pOther->EnableWindow(bOn);
    }
    // Set even when nothing was changed on screen, because it tells DoUpdate that the handler has
    // decided the state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr) {
        // An item that opens a submenu is left alone.
        if (m_pSubMenu == nullptr)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        // ModifyMenu replaces all flags of the item, so its checked and grayed state is read first
        // and passed back in, without the type bits that would clash with MF_STRING.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                     ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther != nullptr) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // ID 0 and the low word 0xFFFF, used for static controls, name no command, so they count as
    // done.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // If no handler called Enable, the item is enabled only when a command handler exists. Passing
    // info makes this a lookup, so the command itself does not run.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}
