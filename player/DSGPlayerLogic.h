// The preview player without its window: sources, engines, play states, the
// 500 ms poll, markers, volume, the seek bar and thumb, the image buttons,
// the layout and the painting. The window (CDSGMediaPlayer) derives from it
// and answers the few things that need a window; tests answer them with
// fakes and drive the player without one.
#pragma once

#include "DSGPlayerTypes.h"

#include <KORButtonCollection.h>
#include <KorGdiPlus.h>

#include "DSGPlayerEngines.h"
#include "DSGPlayerLayout.h"
#include "DSGPlayerSeekBar.h"

#include <memory>
#include <vector>

class CDSGPlayerLogic
{
public:
    CDSGPlayerLogic();
    virtual ~CDSGPlayerLogic();
    CDSGPlayerLogic(const CDSGPlayerLogic&) = delete;
    CDSGPlayerLogic& operator=(const CDSGPlayerLogic&) = delete;

    // The owner's operations.
    HRESULT SetAppearance(const DSGPlayerAppearance& look);
    // One segment over the whole file; an empty path clears the source.
    HRESULT OpenFile(CString path);
    // A DVD title or chapter (-1: the whole title), or an audio-CD track.
    HRESULT OpenDisc(CString path, int title, int chapter, int audioStreamId, int subpictureStreamId);
    HRESULT SelectAudioStream(int streamId);
    HRESULT SelectSubpictureStream(int streamId);
    // S_OK with the open disc source's title and chapter (65535: the whole
    // title); S_FALSE with -1 and -1 without one.
    HRESULT GetTitleChapter(int* title, int* chapter) const;
    HRESULT Play();
    HRESULT Pause();
    HRESULT Stop();
    HRESULT SetTitleText(const CString& text, bool update);
    // Lays out and repaints (at once when asked) while the window exists.
    void Refresh(bool update);
    // The paused picture as a 160 x 120 image file of the path's kind; S_FALSE unless paused.
    HRESULT SaveSnapshot(CString path);
    // The current picture as a packed DIB (a null buffer asks only the size);
    // E_ACCESSDENIED without an engine.
    HRESULT GetCurrentImage(LONG* size, LONG* buffer);

    // Tells the owner that playback entered the segment (the file engine
    // calls it on this thread when it moves on).
    HRESULT NotifySegment(int index);

    int GetState() const { return state; }
    LONGLONG GetPosition() const { return position; }
    LONGLONG GetDuration() const { return duration; }
    LONGLONG GetStartMarker() const { return startMarker; }
    LONGLONG GetEndMarker() const { return endMarker; }
    const CString& GetTitleText() const { return titleText; }
    const DSGPlayerAppearance& GetAppearance() const { return appearance; }
    const DSGPlayerLayout& GetLayout() const { return layout; }
    const Gdiplus::Rect& GetThumbRect() const { return thumbRect; }
    int GetThumbState() const { return thumbState; }
    bool IsMuted() const { return muted; }
    LONG GetVolume() const { return volume; }
    const std::vector<DSGPlayerSegment>& GetSegments() const { return segments; }
    const CKORButtonCollection& GetButtons() const { return buttons; }
    // The collection position of the first button of a kind, -1 when none.
    int ButtonIndexOf(int kind) const;
    // The kind of the button at a collection position, None beyond the list.
    int KindOfButton(int index) const;

    // Set by the owner.
    DSGPlayerNotify notify = nullptr;
    void* notifyData = nullptr;
    // Sources are only remembered, and opened at the next Play.
    bool openOnPlay = false;
    bool opened = false;
    // The kind of the disc source; written by the owner (the audio-CD kind names tracks).
    GUID discKind = GUID_NULL;

protected:
    // What the window does for the player.
    virtual bool HasWindow() const = 0;
    // The window itself, the owner of the full-screen picture.
    virtual HWND PlayerWindow() const = 0;
    // The child that receives the picture; null while it does not exist.
    virtual HWND VideoWindow() const = 0;
    virtual Gdiplus::Rect ClientRect() const = 0;
    virtual void SetWindowHeight(int height) = 0;
    virtual void MoveVideoWindow(const Gdiplus::Rect& rect) = 0;
    // Timer 101 every 500 ms, or none.
    virtual void SetPollTimer(bool on) = 0;
    // Drops the painted picture and invalidates the window (and paints it at once).
    virtual void Repaint(bool update) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual void RemoveTool(UINT toolId) = 0;
    // A tool with the text of the string id over the rectangle.
    virtual void AddTool(UINT toolId, const Gdiplus::Rect& rect) = 0;
    virtual void SetToolRect(UINT toolId, const Gdiplus::Rect& rect) = 0;
    // Whether the key is down now (GetAsyncKeyState).
    virtual bool IsKeyDown(int virtualKey) const = 0;
    virtual std::unique_ptr<DSGFileEngine> CreateFileEngine(HWND videoWindow, const Gdiplus::Rect& picture) = 0;
    virtual std::unique_ptr<DSGDiscEngine> CreateDiscEngine() = 0;

    // Internal operations.
    HRESULT OpenSegments(std::vector<DSGPlayerSegment> list);
    HRESULT OpenDiscNow(const CString& path, LONG titleChapter);
    HRESULT ReopenDisc();
    void SetState(int newState);
    void Layout();
    void RebuildButtons();
    HRESULT ExecuteCommand(int kind);
    static HRESULT OnButtonEvent(DWORD_PTR user, KorButtonCollectionEvent* event);
    HRESULT HandleButtonEvent(const KorButtonCollectionEvent& event);
    LONGLONG PositionFromX(int x, int factor) const;
    HRESULT SeekTo(LONGLONG target);
    bool LeaveFullScreen();
    HRESULT NotifyPosition();
    HRESULT NotifyStartMarker(bool reset);
    HRESULT NotifyEndMarker(bool toEnd);
    HRESULT NotifyMarkers();
    // Deletes both engines, giving the audio renderer back its first volume.
    void ReleaseEngines();

    // The window's messages, in client coordinates; keys as MK_ flags.
    void MouseDown(CPoint point);
    void MouseMove(CPoint point, UINT keys);
    void MouseUp(CPoint point);
    // True when the double click ran the full-screen command.
    bool MouseDoubleClick(CPoint point);
    void OnPollTimer();
    void Paint(Gdiplus::Graphics& graphics);

    bool IsDragging() const { return dragging; }
    bool IsCaptured() const { return captured; }
    void ForgetCapture() { captured = false; }

private:
    // The engine's current position from its segment (file) or itself (disc).
    HRESULT ReadEnginePosition(int& segment, LONGLONG& inFile, LONGLONG& inSegment);
    // Sends the code with the engine's place, as the adjustment leaves it;
    // S_OK when nobody listens.
    template <class Adjust>
    HRESULT NotifyPlace(int code, Adjust adjust);
    // The disc engine's stream selector; E_POINTER without a disc engine.
    HRESULT DiscStreamSelector(ISourceStreamSelector** selector) const;
    // The position of the audio stream with the id (0 when none has it);
    // S_FALSE when the disc has no audio stream.
    static HRESULT AudioStreamIndex(ISourceStreamSelector* selector, int streamId, int* index);
    // Runs the switch; after one that succeeds while playing or paused the
    // disc goes on from where it was, in the same state.
    template <class Switch>
    HRESULT SwitchKeepingPlace(Switch select);
    HRESULT Send(int code, int value, LONGLONG positionA = 0, LONGLONG positionB = 0);
    HRESULT PauseEngine();
    HRESULT RunEngine();
    IDSLibBaseAudioRenderer* AudioRenderer() const;
    IDSLibBaseVideoRenderer* VideoRenderer() const;
    const DSLibVideoStreamInfo* VideoInfo() const;
    double FrameRate() const;
    Gdiplus::Size PictureAspect() const;
    // Reads the first volume and leaves full screen on a newly opened source.
    void AdoptRenderers();
    void ApplyVolume();
    // Sets the markers over the whole source just opened.
    void ResetMarkers();
    DSGSeekBar SeekBar() const;
    void PaintTitle(Gdiplus::Graphics& graphics);
    void PaintVideoArea(Gdiplus::Graphics& graphics);
    void PaintStatus(Gdiplus::Graphics& graphics);
    void PaintSeekBar(Gdiplus::Graphics& graphics);
    void PaintThreePartBar(Gdiplus::Graphics& graphics, Gdiplus::ResBitmap (&images)[3], const Gdiplus::Rect& rect);

    CString titleText;
    Gdiplus::Rect clientRect;
    DSGPlayerLayout layout;
    Gdiplus::Rect thumbRect;
    DSGPlayerAppearance appearance;
    CPoint lastMouse = CPoint(-1, -1);
    std::unique_ptr<Gdiplus::Font> regularFont;
    std::unique_ptr<Gdiplus::Font> boldFont;
    bool captured = false;
    CString pendingPath;
    LONG pendingTitleChapter = -1;
    LONG titleChapter = -1;
    int audioStreamId = -1;
    int subpictureStreamId = -1;
    CKORButtonCollection buttons;
    Gdiplus::ResBitmap seekImages[3];
    std::unique_ptr<Gdiplus::Bitmap> thumbImages[3];
    Gdiplus::ResBitmap barImages[3];
    std::unique_ptr<DSGDiscEngine> discEngine;
    std::unique_ptr<DSGFileEngine> fileEngine;
    LONGLONG duration = 0;
    LONGLONG position = 0;
    LONGLONG startMarker = 0;
    LONGLONG endMarker = 0;
    int state = NoFile;
    int thumbState = 0;
    bool dragging = false;
    int grabOffset = 0;
    int fineAnchor = -1;
    LONG initialVolume = 1;
    LONG volume = 1;
    bool muted = false;
    std::vector<DSGPlayerSegment> segments;
};
