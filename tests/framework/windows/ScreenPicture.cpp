/*
 * Copies the window's client area out of the screen's device context, so the picture holds
 * whatever is visible there: the window has to be shown, painted and uncovered before the call.
 */
#include "ScreenPicture.h"

#include <gtest/gtest.h>

std::unique_ptr<testsupport::Canvas> CaptureClient(HWND hWnd, LPCSTR name)
{
    RECT client;
    GetClientRect(hWnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    auto canvas = std::make_unique<testsupport::Canvas>(client.right, client.bottom);
    HDC hScreen = GetDC(nullptr);
    BitBlt(canvas->Dc(), 0, 0, client.right, client.bottom, hScreen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, hScreen);
    CString path = testsupport::ArtefactFolder() + name + ".png";
    EXPECT_TRUE(canvas->SavePng(path)) << static_cast<LPCSTR>(path);
    return canvas;
}
