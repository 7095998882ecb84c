// The preview player's logic with a window of the test's making: a client
// area of 320 x 300, timers, tools, keys and mouse capture recorded, fake
// engines, and the owner's notifications heard.
#pragma once

#include "DSGPlayerLogic.h"
#include "FakePlayerEngines.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class TestPlayer : public CDSGPlayerLogic
{
public:
    // With the default look applied and the notifications heard.
    TestPlayer();
    ~TestPlayer() override;

    using CDSGPlayerLogic::ExecuteCommand;
    using CDSGPlayerLogic::LeaveFullScreen;
    using CDSGPlayerLogic::MouseDoubleClick;
    using CDSGPlayerLogic::MouseDown;
    using CDSGPlayerLogic::MouseMove;
    using CDSGPlayerLogic::MouseUp;
    using CDSGPlayerLogic::OnPollTimer;
    using CDSGPlayerLogic::OpenSegments;
    using CDSGPlayerLogic::SeekTo;

    // A click on the button of a kind, as the collection reports it.
    HRESULT Click(int kind);
    // The codes heard since the last call, and those notifications.
    std::vector<int> TakeCodes();
    // Whether the button of the kind is enabled.
    bool Enabled(int kind) const;
    CPoint ThumbCentre() const;

    std::vector<DSGPlayerNotification> heard;
    Gdiplus::Rect client = Gdiplus::Rect(0, 0, 320, 300);
    bool timer = false;
    int repaints = 0;
    bool mouseCaptured = false;
    int windowHeight = -1;
    Gdiplus::Rect videoPlace;
    std::map<UINT, Gdiplus::Rect> tools;
    std::set<int> keysDown;
    // The engines made last; they live until the player deletes them.
    FakeFileEngine* file = nullptr;
    FakeDiscEngine* disc = nullptr;
    bool fileDeleted = false;
    bool discDeleted = false;
    // Run on each engine as it is made.
    std::function<void(FakeFileEngine&)> prepareFile;
    std::function<void(FakeDiscEngine&)> prepareDisc;
    bool engineCreationFails = false;

    static HWND VideoHandle() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5150)); }
    static HWND PlayerHandle() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5140)); }

protected:
    bool HasWindow() const override { return true; }
    HWND PlayerWindow() const override { return PlayerHandle(); }
    HWND VideoWindow() const override { return VideoHandle(); }
    Gdiplus::Rect ClientRect() const override { return client; }
    void SetWindowHeight(int height) override { windowHeight = height; }
    void MoveVideoWindow(const Gdiplus::Rect& rect) override { videoPlace = rect; }
    void SetPollTimer(bool on) override { timer = on; }
    void Repaint(bool) override { ++repaints; }
    void CaptureMouse(bool capture) override { mouseCaptured = capture; }
    void RemoveTool(UINT toolId) override { tools.erase(toolId); }
    void AddTool(UINT toolId, const Gdiplus::Rect& rect) override { tools[toolId] = rect; }
    void SetToolRect(UINT toolId, const Gdiplus::Rect& rect) override;
    bool IsKeyDown(int virtualKey) const override { return keysDown.count(virtualKey) != 0; }
    std::unique_ptr<DSGFileEngine> CreateFileEngine(HWND videoWindow, const Gdiplus::Rect& picture) override;
    std::unique_ptr<DSGDiscEngine> CreateDiscEngine() override;

private:
    static int Hear(void* user, const DSGPlayerNotification* notification);
    size_t m_taken = 0;
};
