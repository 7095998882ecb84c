// The preview player window that the conversion pages embed: a static
// control of the page's dialog, subclassed, painted entirely by the program
// (title row, picture, status row, seek bar, image buttons). Its logic is
// CDSGPlayerLogic; the window adds the messages, the tool tips, the child
// that shows the picture, the file drop and the engines.
#pragma once

#include "DSGMediaPlayerFileDropTarget.h"
#include "DSGPlayerLogic.h"
#include "DSGVideoChild.h"

#include <KorGdiPlusDoubleBuffering.h>

#include <afxcmn.h>

#include <memory>

class CDSGMediaPlayer : public CStatic, public CGdiPlusDoubleBuffering, public CDSGPlayerLogic
{
    DECLARE_DYNAMIC(CDSGMediaPlayer)
public:
    CDSGMediaPlayer();
    ~CDSGMediaPlayer() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override;

    CToolTipCtrl& GetToolTips() { return toolTips; }
    CStatic& GetVideoChild() { return videoChild; }
    CDSGMediaPlayerFileDropTarget* GetDropTarget() const { return dropTarget.get(); }

protected:
    void PreSubclassWindow() override;

    bool HasWindow() const override;
    HWND PlayerWindow() const override;
    HWND VideoWindow() const override;
    Gdiplus::Rect ClientRect() const override;
    void SetWindowHeight(int height) override;
    void MoveVideoWindow(const Gdiplus::Rect& rect) override;
    void SetPollTimer(bool on) override;
    void Repaint(bool update) override;
    void CaptureMouse(bool capture) override;
    void RemoveTool(UINT toolId) override;
    void AddTool(UINT toolId, const Gdiplus::Rect& rect) override;
    void SetToolRect(UINT toolId, const Gdiplus::Rect& rect) override;
    bool IsKeyDown(int virtualKey) const override;
    std::unique_ptr<DSGFileEngine> CreateFileEngine(HWND videoWindow, const Gdiplus::Rect& picture) override;
    std::unique_ptr<DSGDiscEngine> CreateDiscEngine() override;

private:
    CToolTipCtrl toolTips;
    std::unique_ptr<CDSGMediaPlayerFileDropTarget> dropTarget;
    CDSGVideoChild videoChild;
    CBrush blackBrush;
};
