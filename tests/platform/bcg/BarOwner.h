// The owner of the bars and menus under test: it keeps the commands and
// toolbar resets it receives and answers command-UI requests from sets.
#pragma once

#include <BCGCBProInc.h>

#include <functional>
#include <set>
#include <vector>

class CBarOwner : public CWnd
{
public:
    // A visible top-level window, or a child of pParent.
    explicit CBarOwner(CWnd* pParent = nullptr);
    ~CBarOwner() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Commands (WM_COMMAND without a control) in their order.
    std::vector<UINT> commands;
    // The resource ids of BCGM_RESETTOOLBAR, and what to do on one.
    std::vector<UINT> resets;
    std::function<void(UINT)> onReset;
    // The commands with a command-UI handler, and what it answers.
    std::set<UINT> handled;
    std::set<UINT> disabled;
    std::set<UINT> checked;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Dispatches the messages already posted to this thread.
void ServePostedMessages();
// Sends a mouse message at a client point.
void SendMouse(CWnd& wnd, UINT message, CPoint point);
