// A window that owns picture buttons as a player window does: it forwards
// its mouse messages to them, takes and releases the mouse and repaints when
// they ask, and records what they told it.
#pragma once

#include "KORButtonCollection.h"

#include <afxwin.h>
#include <windowsx.h>

#include <vector>

class CButtonCollectionOwner : public CWnd
{
public:
    CButtonCollectionOwner()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, 40, 40, 220, 60, nullptr, nullptr);
        buttons.SetCallback(&CButtonCollectionOwner::Hear, reinterpret_cast<DWORD_PTR>(this));
    }
    ~CButtonCollectionOwner() override { DestroyWindow(); }

    // The mouse as the user moves it over the window.
    void Down(CPoint point) { SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y)); }
    void Move(CPoint point) { SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y)); }
    void Up(CPoint point) { SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y)); }

    CKORButtonCollection buttons;
    std::vector<KorButtonCollectionEvent> events;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_LBUTTONDOWN:
            buttons.OnLButtonDown(point);
            return 0;
        case WM_LBUTTONUP:
            buttons.OnLButtonUp(point);
            return 0;
        case WM_MOUSEMOVE:
            buttons.OnMouseMove(point);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    static HRESULT Hear(DWORD_PTR dwUser, KorButtonCollectionEvent* pEvent)
    {
        auto* pOwner = reinterpret_cast<CButtonCollectionOwner*>(dwUser);
        pOwner->events.push_back(*pEvent);
        if (pEvent->nCode == KOR_BC_CAPTURE)
            pOwner->SetCapture();
        else if (pEvent->nCode == KOR_BC_RELEASE)
            ::ReleaseCapture();
        else
            pOwner->Invalidate(FALSE);
        return S_OK;
    }
};
