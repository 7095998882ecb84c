// A row of picture buttons that a self-painting window draws with GDI+
// without child windows: the owner adds the buttons from "PNG" strips
// (normal, hot, pressed side by side), places and draws them, forwards its
// mouse messages, and hears through one callback when to capture or release
// the mouse, when to repaint and which button was clicked. Two buttons can
// be paired into a toggle of which only one is shown; a click swaps them.
#pragma once

#include "KorGdiPlus.h"

#include <memory>
#include <vector>

// What the collection asks of its owner.
enum : int {
    KOR_BC_CAPTURE = 0,
    KOR_BC_RELEASE = 1,
    KOR_BC_CLICKED = 2,
    KOR_BC_REPAINT = 3,
};

struct KorButtonCollectionEvent
{
    int nCode;
    // The clicked button (KOR_BC_CLICKED), else -1.
    int nButton;
    // 1 for a click or a repaint, 0 for the mouse capture.
    BYTE bFlag;
};

typedef HRESULT (*KorButtonCollectionCallback)(DWORD_PTR dwUser, KorButtonCollectionEvent* pEvent);

class CKORButtonCollection
{
public:
    enum ButtonState { stateNormal = 0, stateHot = 1, statePressed = 2, stateDisabled = 3 };

    CKORButtonCollection() = default;
    CKORButtonCollection(const CKORButtonCollection&) = delete;
    CKORButtonCollection& operator=(const CKORButtonCollection&) = delete;

    void SetCallback(KorButtonCollectionCallback pfnCallback, DWORD_PTR dwUser);

    // A button from the "PNG" strip of the id, sized to a third of it. With
    // bPair it is the hidden partner of the button added before it;
    // E_UNEXPECTED when there is none, it is paired already or the strip
    // cannot be loaded.
    HRESULT AddButton(UINT nResourceID, BOOL bPair);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_buttons.size()); }

    HRESULT EnableButton(BOOL bEnable, int nIndex);
    HRESULT HideButton(int nIndex);
    // A ButtonState; stateNormal outside the collection.
    int GetButtonState(int nIndex) const;
    // False outside the collection.
    bool IsButtonVisible(int nIndex) const;
    // Empty outside the collection.
    Gdiplus::Rect GetButtonRect(int nIndex) const;
    // Ignored outside the collection.
    void SetButtonRect(int nIndex, const Gdiplus::Rect& rect);
    // Puts each shown partner of a toggle where its hidden partner stands.
    void LayoutPairs();

    // Draws the visible buttons (magenta transparent); the first failure stops.
    Gdiplus::Status Draw(Gdiplus::Graphics& graphics);

    // The owner's mouse messages, in its client coordinates.
    HRESULT OnLButtonDown(CPoint point);
    HRESULT OnLButtonUp(CPoint point);
    HRESULT OnMouseMove(CPoint point);

private:
    struct Button
    {
        int nIndex = 0;
        Gdiplus::Rect rect;
        int nState = stateNormal;
        bool bVisible = true;
        // -1 alone, 0 the shown partner of a toggle, 1 the hidden one.
        int nPair = -1;
        std::unique_ptr<Gdiplus::Bitmap> pictures[4];
    };

    HRESULT LoadPictures(Button& button, UINT nResourceID);
    Gdiplus::Status DrawButton(Gdiplus::Graphics& graphics, const Button& button) const;
    Button* HitTest(CPoint point) const;
    Button* Find(int nIndex) const;
    // Every visible button but pExcept that is hot or pressed becomes normal; true when one did.
    bool ResetOthers(const Button* pExcept);
    HRESULT Notify(int nCode, int nButton = -1);

    std::vector<std::unique_ptr<Button>> m_buttons;
    KorButtonCollectionCallback m_pfnCallback = nullptr;
    DWORD_PTR m_dwUser = 0;
    // The button that took the mouse-down.
    Button* m_pPressed = nullptr;
};
