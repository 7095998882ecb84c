// An editor control for a media time line: the span of a source with the
// playback position, ranges marked, moved and resized with the mouse and the
// keyboard, tool buttons to play, step, zoom and choose speed and mode. It
// plays nothing itself: every action goes to its owner through one callback.
#pragma once

#include "KorTimelineRules.h"
#include "KorTimelineThrottle.h"

#include <KorGdiPlusDoubleBuffering.h>

#include <afxcmn.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CKORTimeline : public CStatic, public CGdiPlusDoubleBuffering
{
    DECLARE_DYNAMIC(CKORTimeline)
public:
    // A fill of ranges and backgrounds: solid (kind 0) or hatched (kind 1).
    // Its GDI+ brushes are made on first use; a copy takes the settings only.
    class TLBrush
    {
    public:
        TLBrush(int nKind = 0, Gdiplus::ARGB foreground = 0xFF000000, Gdiplus::ARGB background = 0xFFFFFFFF,
                int nHatchStyle = 0);
        TLBrush(const TLBrush& other);
        TLBrush& operator=(const TLBrush& other);
        virtual ~TLBrush();

        // Null (status InvalidParameter) for an unknown kind.
        Gdiplus::Brush* GetFillBrush(Gdiplus::Status* pStatus = nullptr);
        // Opaque: the foreground (solid) or background (hatch) colour with its
        // luminance moved away from its own by 500.
        Gdiplus::Brush* GetContrastBrush();
        Gdiplus::ARGB GetContrastColour() const;

        int m_nKind;
        int m_nHatchStyle;
        Gdiplus::ARGB m_clrForeground;
        Gdiplus::ARGB m_clrBackground;

    private:
        std::unique_ptr<Gdiplus::Brush> m_pFill;
        std::unique_ptr<Gdiplus::Brush> m_pContrast;
    };

    // What the owner sets; the defaults are a 60-second span shown whole.
    struct TLStyle
    {
        TLStyle();

        LONGLONG rtSpanStart = 0;
        LONGLONG rtVisibleStart = 0;
        LONGLONG rtVisibleEnd = 600000000;
        LONGLONG rtSpanEnd = 600000000;
        bool bDeleteMode = false;
        // Drags and key moves are limited by the visible window instead of the neighbouring ranges.
        bool bOverlapping = false;
        // No range can be inserted or removed.
        bool bLocked = false;
        // Carried for the owner.
        std::array<Gdiplus::ARGB, 16> palette;
        std::array<int, 53> hatchStyles;

        TLBrush background;
        TLBrush band;
        Gdiplus::ARGB clrTimeLabelFill = 0xFFFFFFFF;
        Gdiplus::ARGB clrTimeLabelText = 0xFF000000;
        Gdiplus::ARGB clrTimeLabelFrame = 0xFF000000;
        Gdiplus::ARGB clrButtonText = 0xFF335C2D;
        Gdiplus::ARGB clrOverviewMarker = 0xFF000000;
        Gdiplus::ARGB clrPositionFill = 0xFFFFFFFF;
        Gdiplus::ARGB clrPositionText = 0xFF000000;
        Gdiplus::ARGB clrPositionFrame = 0xFFFF00FF;
        Gdiplus::ARGB clrBandMarker = 0xFFFF00FF;
        Gdiplus::ARGB clrCaptionFill = 0xFFD3D3D3;
        Gdiplus::ARGB clrCaptionText = 0xFF000000;
        Gdiplus::ARGB clrCaptionFrame = 0xFF000000;
        UINT nFilmStripFocused = 28022;
        UINT nFilmStrip = 28049;
        // Removing, grabbing, grab, link and insert pointers.
        std::array<UINT, 5> cursors = {28020, 28026, 28025, 28004, 28028};
        // One PNG per tool button 0 to 13: three states side by side; 0 for none.
        std::array<UINT, TL_BUTTON_MODE> buttonPictures = {28037, 28038, 28035, 28050, 28036, 28042, 28040,
                                                           28046, 28029, 28045, 28043, 28034, 28041, 28039};
        CString strCaption;
    };

    struct TLRange
    {
        LONGLONG begin;
        LONGLONG end;
        int nId;
        KorRangeHitRects hit;
    };

    // The record an owner gets for each event.
    struct TLRangeValues
    {
        LONGLONG begin;
        LONGLONG end;
        int nRangeId;
        union
        {
            double speed;
            // Event 0: 1 to accept the proposed range, 0 to refuse it.
            int nAnswer;
        };
        BYTE flag;
    };
    struct TLAdjustValues
    {
        // In: the time; out: the adjusted time.
        LONGLONG time;
        BYTE bBackwards;
    };
    struct TLModeValues
    {
        BYTE bCopy;
        // 1 to accept the change, 0 to refuse it.
        int nAnswer;
    };
    struct TLEvent
    {
        int nCode;
        // The previous range event for codes 0 to 7, else -1.
        int nPrevCode;
        union
        {
            TLRangeValues range;
            TLAdjustValues adjust;  // code 16
            TLModeValues mode;      // code 18
        };
    };
    // A negative answer means failure.
    using TLCallback = int (*)(void* pUserData, TLEvent* pEvent);

    // The events.
    enum : int {
        TL_EVENT_PROPOSE,
        TL_EVENT_INSERTED,
        TL_EVENT_SELECTED,
        TL_EVENT_MOVED,
        TL_EVENT_BEGIN_MOVED,
        TL_EVENT_END_MOVED,
        TL_EVENT_REMOVED,
        TL_EVENT_CHANGE_DONE,
        TL_EVENT_PLAY,
        TL_EVENT_PLAY_BACKWARDS,
        TL_EVENT_STOP,
        TL_EVENT_PAUSE,
        TL_EVENT_POSITION,
        TL_EVENT_SPEED,
        TL_EVENT_AUDIO_OFF,
        TL_EVENT_AUDIO_ON,
        TL_EVENT_ADJUST_TIME,
        TL_EVENT_EDIT,
        TL_EVENT_MODE,
    };

    CKORTimeline();
    ~CKORTimeline() override;

    // Adds a range with the next id and answers the id.
    int AddRange(LONGLONG begin, LONGLONG end);
    HRESULT SelectRange(int nRangeId);
    // S_FALSE when locked.
    HRESULT RemoveRange(int nRangeId);
    void SetPosition(LONGLONG position);
    void SetPlayState(int nPlayState);
    void SetSpeed(int nSpeed, bool bFraction);
    // Asks the owner; false without a callback or when the owner refuses.
    bool AskModeChange(bool bCopy);
    // Lets the owner move a time (for example to a key frame); E_UNEXPECTED without a callback.
    HRESULT AdjustTime(LONGLONG& time, bool bBackwards);
    // Lays out, drops the cached picture and repaints (at once when asked).
    void Redraw(bool bUpdateNow = false);

    const std::vector<std::unique_ptr<TLRange>>& GetRanges() const { return m_Ranges; }
    // The range of an id, null for none.
    TLRange* FindRange(int nRangeId) const;
    int GetSelectedRange() const { return m_nSelected; }
    LONGLONG GetPosition() const { return m_rtPosition; }
    int GetPlayState() const { return m_nPlayState; }
    int GetSpeed() const { return m_nSpeed; }
    bool IsSpeedFraction() const { return m_bSpeedFraction; }
    bool IsAudioOn() const { return m_bAudio; }
    int GetButtonState(int nButton) const { return m_Buttons[nButton].nState; }
    const KorTimelineGeometry& GetGeometry() const { return m_Geometry; }
    // The main band's and the overview's mappings.
    KorTimeStrip BandStrip() const;
    KorTimeStrip OverviewStrip() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override;

    TLStyle m_Style;
    // Range n is painted with entry n modulo the list's length; a default fill when it is empty.
    std::vector<TLBrush> m_RangeBrushes;
    // The grid of snapping and the unit of a step; not set at first.
    LONGLONG m_rtFrameDuration;
    TLCallback m_pCallback = nullptr;
    void* m_pUserData = nullptr;
    // No editing; only the zoom and range buttons stay enabled.
    bool m_bReadOnly = false;
    // The range buttons go to range 0.
    bool m_bSingleRange = false;

protected:
    void PreSubclassWindow() override;
    // The clock of event intervals and held keys, in 100-ns units.
    virtual LONGLONG CurrentTime() const;
    // Shows a pop-up menu at a screen point and answers the command chosen, 0 for none.
    virtual UINT TrackMenu(CMenu& menu, CPoint screen);

private:
    struct TLButton
    {
        Gdiplus::Rect rect;
        int nState = TL_STATE_NORMAL;
        // Normal, hot, pressed, disabled.
        std::array<std::unique_ptr<Gdiplus::Bitmap>, 4> pictures;
    };
    // What the pointer is over or doing; gives its shape.
    enum PointerKind {
        POINTER_DEFAULT,
        POINTER_SIZE,
        POINTER_GRAB,
        POINTER_GRABBING,
        POINTER_MARKER,
        POINTER_INSERT,
        POINTER_REMOVE,
        POINTER_NO,
    };

    // Data (KORTimeline.cpp).
    bool Notify(TLEvent& event, TLRange* pRange, int* pResult = nullptr);
    bool Notify(int nCode, TLRange& range);
    bool NotifyPlay(int nCode, double speed, BYTE flag, int* pResult = nullptr);
    void RebuildSorted();
    TLRange* SelectedRange() const;
    double SpeedValue() const;
    bool IsDragging() const;
    void OnHeldBackTimer();
    void KillTimerIfAny(UINT_PTR nIDEvent);
    void ShowError(UINT nStringId);
    void OnTimer(UINT_PTR nIDEvent);

    // Layout (KORTimelineLayout.cpp).
    void Layout();
    void MeasureModeButton(Gdiplus::Graphics& graphics);
    void UpdateToolRects();
    // The position marker's hit zones, empty where the marker is not shown.
    void UpdateMarkerZones();

    // Mouse (KORTimelineMouse.cpp).
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    bool StartRangeDrag(CPoint point);
    void DragRange(CPoint point);
    void DragWindow(CPoint point);
    void EndInsertion(UINT nFlags, CPoint point);
    void EndRangeDrag(CPoint point);
    void Cancel();
    void Capture();
    void ReleaseCapture();
    KorTimeSpan LimitsOf(const TLRange& range) const;
    // Lets the owner adjust a move (the begin backwards unless only the end
    // moves, the end forwards); while begin stays before end the range takes
    // them and the move is reported.
    bool ApplyMove(TLRange& range, LONGLONG begin, LONGLONG end, bool bWhole, int nCode);
    KorTimeSpan LimitsAt(LONGLONG time) const;

    // Keys, buttons and menus (KORTimelineKeys.cpp).
    void OnKeyDown(UINT nChar, LPARAM lParam);
    void OnKeyUp(UINT nChar);
    bool StepTime(LONGLONG& time, LONGLONG step, bool bBackwards);
    void RunButton(int nButton, UINT nFlags);
    bool StepToKeyFrame(int nButton);
    void GoToRange(bool bNext);
    void ShowMenuBelow(UINT nMenuId, const Gdiplus::Rect& button, UINT nChecked);
    void OnContextMenu(CPoint screen);
    bool OnMenuCommand(UINT nId);
    void UpdateButtonHotStates(CPoint point);

    // Painting (KORTimelinePaint.cpp).
    void PaintCaption(Gdiplus::Graphics& graphics, const Gdiplus::Rect& client);
    void PaintButtons(Gdiplus::Graphics& graphics);
    void PaintOverview(Gdiplus::Graphics& graphics);
    void PaintBand(Gdiplus::Graphics& graphics);
    void PaintTimeLabels(Gdiplus::Graphics& graphics);
    void PaintRange(Gdiplus::Graphics& graphics, const TLRange& range, bool bFramed);
    void PaintPosition(Gdiplus::Graphics& graphics);
    TLBrush& RangeBrush(int nRangeId);
    // The size of the text's ink in the control's font.
    Gdiplus::SizeF InkSize(Gdiplus::Graphics& graphics, const CString& text) const;
    // A text box placed by its alignment to the origin on each axis (near:
    // the box starts there, far: the ink ends there, centre: centred on it).
    Gdiplus::RectF DrawTextBox(Gdiplus::Graphics& graphics, const CString& text, Gdiplus::PointF origin,
                               Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical,
                               Gdiplus::ARGB textColour, Gdiplus::ARGB fillColour, Gdiplus::ARGB frameColour,
                               float padLeft, float padRight, float padTop, float padBottom, UINT flags);
    bool FilmStripsShown() const;

    // Pointer and tooltips (KORTimelinePointer.cpp).
    void CreateResources();
    void LoadButtonPictures();
    void MakeModeButtonPictures();
    void UpdateHover(CPoint point);
    PointerKind PointerAt(CPoint point) const;
    void ApplyPointer(PointerKind kind);
    void UpdateToolTips(CPoint point);
    void SetToolText(UINT nTool, const CString& text);
    void HideToolTip();
    CString DurationText(LONGLONG time) const;
    static std::wstring Wide(LPCSTR text);

    std::vector<std::unique_ptr<TLRange>> m_Ranges;
    std::vector<TLRange*> m_Sorted;
    TLBrush m_DefaultRangeBrush;
    int m_nNextRangeId = 0;
    int m_nSelected = -1;
    int m_nPrevSelected = -1;

    // The drag under way: range, overview window, position or insertion.
    int m_nDragged = -1;
    int m_nDragPart = TL_PART_NONE;
    LONGLONG m_rtStartBegin = 0;
    LONGLONG m_rtStartEnd = 0;
    LONGLONG m_rtOffset = 0;
    KorTimeSpan m_Limits = {0, 0};
    LONGLONG m_rtCurBegin = 0;
    LONGLONG m_rtCurEnd = 0;
    bool m_bInserting = false;
    bool m_bDraggingWindow = false;
    bool m_bDraggingOverviewPosition = false;
    bool m_bDraggingBandPosition = false;
    bool m_bCaptured = false;
    bool m_bCancelPending = false;
    CPoint m_InsertPoint;

    LONGLONG m_rtPosition;
    int m_nPlayState = TL_STOPPED;
    int m_nSpeed = 1;
    bool m_bSpeedFraction = false;
    bool m_bAudio = false;
    LONGLONG m_rtKeyHeldSince = 0;
    int m_nPrevCode = -1;
    LONGLONG m_rtLastBegin;
    LONGLONG m_rtLastEnd;
    LONGLONG m_rtHeldBegin;
    LONGLONG m_rtHeldEnd;
    KorTimelineThrottle m_Throttle;

    // Hover.
    CPoint m_LastPoint = CPoint(-1, -1);
    int m_nHotRange = -1;
    int m_nHotRangePart = TL_PART_NONE;
    int m_nHotWindowPart = TL_PART_NONE;
    int m_nStepButton = -1;

    std::array<TLButton, TL_BUTTON_COUNT> m_Buttons;
    KorTimelineGeometry m_Geometry;
    Gdiplus::Rect m_OverviewMarkerZone;
    Gdiplus::Rect m_BandMarkerZones[2];
    int m_nFilmStrip = 0;
    Gdiplus::ResBitmap m_FilmStripFocused;
    Gdiplus::ResBitmap m_FilmStrip;
    // The mode menu's texts.
    CString m_strCopyMode;
    CString m_strDeleteMode;
    std::unique_ptr<Gdiplus::Font> m_pFont;
    std::unique_ptr<Gdiplus::Font> m_pBoldFont;
    CFont m_GdiFont;
    std::array<HCURSOR, 5> m_Cursors = {};
    HCURSOR m_hPreviousCursor = nullptr;
    bool m_bPointerChanged = false;
    HCURSOR m_hCursor = nullptr;
    CToolTipCtrl m_ToolTip;
};
