// The component pack's visual managers: the one current manager draws the
// bars, header controls and the tasks pane of every window. The root manager
// draws the classic flat look; the VS2005 manager draws gradients.
#pragma once

#include "BCGControlBars.h"
#include "BCGTasksPane.h"

// Sets out the painting interface that the pack's windows share through a single current manager.
// Each part of the look has its own virtual method, and the root class supplies a version of all
// of them. A derived class replaces just the parts that should look different. The derived manager
// here overrides six drawing methods and adds colour fields of its own, while header backgrounds,
// task items, caption offsets and caption text colour stay with the root.
class CBCGVisualManager : public CObject
{
    // SetDefaultManager receives a run-time class, so a manager has to be dynamically creatable:
    // it needs this macro and a constructor without arguments.
    DECLARE_DYNCREATE(CBCGVisualManager)
public:
    CBCGVisualManager() = default;
    ~CBCGVisualManager() override = default;

    // Makes a manager of the class the current one (replacing the old one).
    static void SetDefaultManager(CRuntimeClass* pRTI);
    // The current manager, made of the default class on first use.
    static CBCGVisualManager* GetInstance();
    static void DestroyInstance();

    virtual void OnFillBarBackground(CDC* pDC, CBCGControlBar* pBar, CRect rectClient, CRect rectClip,
                                     BOOL bNCArea = FALSE);
    virtual void OnFillHeaderCtrlBackground(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect rect);
    // Unlike the other drawing methods, this one takes the rectangle by reference, so whatever an
    // override does to it is seen by the caller.
    virtual void OnDrawHeaderCtrlBorder(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                        BOOL bIsHighlighted);
    virtual void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea);
    // Default arguments follow the static type of the pointer, not the override that runs; an
    // override should repeat these same defaults.
    virtual void OnDrawTasksGroupCaption(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted = FALSE,
                                         BOOL bUsePressedColor = FALSE, BOOL bCanCollapse = FALSE);
    virtual void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial = FALSE);
    virtual void OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial = FALSE, BOOL bNoTitle = FALSE);
    virtual void OnDrawTask(CDC* pDC, CBCGTask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE,
                            BOOL bIsSelected = FALSE);

    // Both caption offsets are virtual, so a manager with another caption layout can change them
    // without touching the code that asks.
    virtual int GetTasksPaneGroupCaptionHorzOffset() const { return 13; }
    virtual int GetTasksPaneGroupCaptionVertOffset() const { return 7; }
    virtual COLORREF GetTasksGroupCaptionTextColor(CBCGTasksGroup* pGroup, BOOL bIsHighlighted) const;

protected:
    // The collapse (up) or expand (down) chevron centred in the rectangle.
    static void DrawExpandChevron(CDC* pDC, const CRect& rect, BOOL bCollapsed, COLORREF clr);
    void DrawGroupCaptionText(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted, int nLeftExtra) const;
};

// A method not overridden here runs the root's version, so a change to the root can alter this
// look too.
class CBCGVisualManagerVS2005 : public CBCGVisualManager
{
    DECLARE_DYNCREATE(CBCGVisualManagerVS2005)
public:
    // The colour fields have no initialisers in the class, so each needs a value before a drawing
    // method reads it.
    CBCGVisualManagerVS2005();

    void OnFillBarBackground(CDC* pDC, CBCGControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea = FALSE) override;
    void OnDrawHeaderCtrlBorder(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                BOOL bIsHighlighted) override;
    void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea) override;
    void OnDrawTasksGroupCaption(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted = FALSE,
                                 BOOL bUsePressedColor = FALSE, BOOL bCanCollapse = FALSE) override;
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial = FALSE) override;
    void OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial = FALSE, BOOL bNoTitle = FALSE) override;

protected:
    COLORREF m_clrBarGradientDark;
    COLORREF m_clrBarGradientLight;
    COLORREF m_clrToolBarGradientDark;
    COLORREF m_clrToolBarGradientLight;
    COLORREF m_clrToolBarGradientVertDark;
    COLORREF m_clrToolBarGradientVertLight;
    COLORREF m_clrMenuGradientDark;
    COLORREF m_clrMenuGradientLight;
    COLORREF m_clrTaskPaneGradientDark;
    COLORREF m_clrTaskPaneGradientLight;
    COLORREF m_clrTaskPaneGroupCaptionDark;
    COLORREF m_clrTaskPaneGroupCaptionLight;
    COLORREF m_clrTaskPaneGroupCaptionSpecDark;
    COLORREF m_clrTaskPaneGroupCaptionSpecLight;
    COLORREF m_clrTaskPaneGroupAreaLight;
    COLORREF m_clrTaskPaneGroupAreaDark;
    COLORREF m_clrTaskPaneGroupAreaSpecLight;
    COLORREF m_clrTaskPaneGroupAreaSpecDark;
    COLORREF m_clrTaskPaneGroupBorder;
};
