/*
 * Keeps a list of buttons, each with a state that selects its picture, and turns mouse messages
 * into state changes reported through Notify. Mouse-down records the button in m_pPressed, moves
 * change its look while it is held, and mouse-up decides whether that was a click and swaps the
 * partners of a toggle. The code relies on nIndex being the position in m_buttons and on partners
 * being neighbours. The callback must be set before mouse messages are forwarded, since Notify
 * fails with E_UNEXPECTED without it.
 */
#include "KORButtonCollection.h"

#include "KorTrace.h"

namespace {
const char kSource[] = "KORButtonCollection";
const Gdiplus::ARGB kMagenta = 0xFFFF00FF;

// The first failure of a row of notifications.
void Keep(HRESULT& result, HRESULT hr)
{
    // The later notifications still run: S_OK, E_FAIL, S_OK gives E_FAIL.
    if (SUCCEEDED(result))
        result = hr;
}
}  // namespace

void CKORButtonCollection::SetCallback(KorButtonCollectionCallback pfnCallback, DWORD_PTR dwUser)
{
    m_pfnCallback = pfnCallback;
    m_dwUser = dwUser;
}

HRESULT CKORButtonCollection::AddButton(UINT nResourceID, BOOL bPair)
{
    Button* pPrevious = m_buttons.empty() ? nullptr : m_buttons.back().get();
    // The previous button must still be single (-1), so a third button cannot join an existing
    // pair.
    if (bPair && (pPrevious == nullptr || pPrevious->nPair != -1))
        return TraceHResult(kSource, __LINE__, E_UNEXPECTED);
    auto button = std::make_unique<Button>();
    // The count before the insertion is the position the button will get.
    button->nIndex = GetCount();
    // Loading comes before any change to the list or the previous button, so a failure leaves the
    // collection as it was.
    const HRESULT hr = LoadPictures(*button, nResourceID);
    if (FAILED(hr))
        return hr;
    if (bPair) {
        button->nPair = 1;
        button->bVisible = false;
        // The list holds pointers to separately allocated buttons, so pPrevious stays valid when
        // push_back moves the list's storage.
        pPrevious->nPair = 0;
    }
    m_buttons.push_back(std::move(button));
    return S_OK;
}

HRESULT CKORButtonCollection::LoadPictures(Button& button, UINT nResourceID)
{
    Gdiplus::ResBitmap strip;
    if (!strip.Load(nResourceID, "PNG") || strip.GetLastStatus() != Gdiplus::Ok)
        return TraceHResult(kSource, __LINE__, E_UNEXPECTED);
    // A strip 96 wide gives pictures of 32, cut at 0, 32 and 64; with 100 the third is 33 and the
    // last column is unused.
    const int third = static_cast<int>(strip.GetWidth()) / 3;
    const int height = static_cast<int>(strip.GetHeight());
    button.rect = Gdiplus::Rect(0, 0, third, height);
    button.nState = stateNormal;
    for (int i = 0; i < 3; ++i)
        button.pictures[i].reset(strip.Get()->Clone(i * third, 0, third, height, PixelFormat32bppARGB));
    // The disabled picture, index 3, is derived from the normal one. If that could not be cut,
    // both stay null and DrawButton reports GenericError.
    button.pictures[3].reset(button.pictures[0] ? KorCreateGrayscaleBitmap(*button.pictures[0], kMagenta, kMagenta)
                                                : nullptr);
    return S_OK;
}

void CKORButtonCollection::RemoveAll()
{
    // m_pPressed points to a button that the list owns, so it is cleared before the buttons are
    // destroyed.
    m_pPressed = nullptr;
    m_buttons.clear();
}

CKORButtonCollection::Button* CKORButtonCollection::Find(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].get() : nullptr;
}

HRESULT CKORButtonCollection::EnableButton(BOOL bEnable, int nIndex)
{
    Button* pButton = Find(nIndex);
    if (pButton == nullptr)
        return TraceHResult(kSource, __LINE__, E_INVALIDARG);
    // Enabling also drops a hot or pressed state; the next mouse message sets it again.
    pButton->nState = bEnable ? stateNormal : stateDisabled;
    return S_OK;
}

HRESULT CKORButtonCollection::HideButton(int nIndex)
{
    Button* pButton = Find(nIndex);
    if (pButton == nullptr)
        return TraceHResult(kSource, __LINE__, E_INVALIDARG);
    pButton->bVisible = false;
    return S_OK;
}

int CKORButtonCollection::GetButtonState(int nIndex) const
{
    const Button* pButton = Find(nIndex);
    return pButton != nullptr ? pButton->nState : stateNormal;
}

bool CKORButtonCollection::IsButtonVisible(int nIndex) const
{
    const Button* pButton = Find(nIndex);
    return pButton != nullptr && pButton->bVisible;
}

Gdiplus::Rect CKORButtonCollection::GetButtonRect(int nIndex) const
{
    const Button* pButton = Find(nIndex);
    return pButton != nullptr ? pButton->rect : Gdiplus::Rect();
}

void CKORButtonCollection::SetButtonRect(int nIndex, const Gdiplus::Rect& rect)
{
    if (Button* pButton = Find(nIndex))
        pButton->rect = rect;
}

void CKORButtonCollection::LayoutPairs()
{
    // Comparing i + 1 with the size keeps an empty list out of the loop, where size() - 1 would
    // wrap around.
    for (size_t i = 0; i + 1 < m_buttons.size(); ++i)
        if (m_buttons[i]->nPair == 0)
            m_buttons[i]->rect = m_buttons[i + 1]->rect;
}

Gdiplus::Status CKORButtonCollection::Draw(Gdiplus::Graphics& graphics)
{
    for (const auto& button : m_buttons) {
        if (!button->bVisible)
            continue;
        const Gdiplus::Status status = DrawButton(graphics, *button);
        if (status != Gdiplus::Ok)
            return status;
    }
    return Gdiplus::Ok;
}

Gdiplus::Status CKORButtonCollection::DrawButton(Gdiplus::Graphics& graphics, const Button& button) const
{
    // The state is the index into the four pictures, so it is checked before use.
    if (button.nState < stateNormal || button.nState > stateDisabled)
        return Gdiplus::WrongState;
    Gdiplus::Bitmap* pPicture = button.pictures[button.nState].get();
    if (pPicture == nullptr)
        return Gdiplus::GenericError;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorKey(Gdiplus::Color(kMagenta), Gdiplus::Color(kMagenta));
    // The whole picture is stretched into the rectangle, so a rectangle of another size scales it.
    return graphics.DrawImage(pPicture, button.rect, 0, 0, static_cast<INT>(pPicture->GetWidth()),
                              static_cast<INT>(pPicture->GetHeight()), Gdiplus::UnitPixel, &attributes);
}

CKORButtonCollection::Button* CKORButtonCollection::HitTest(CPoint point) const
{
    // Where visible buttons overlap, the one added first wins. Toggle partners may share a
    // rectangle because the hidden one is passed over.
    for (const auto& button : m_buttons)
        if (button->bVisible && button->rect.Contains(point.x, point.y))
            return button.get();
    return nullptr;
}

bool CKORButtonCollection::ResetOthers(const Button* pExcept)
{
    bool bChanged = false;
    for (const auto& button : m_buttons) {
        // Disabled buttons keep their state, and so do hidden ones: a partner hidden by a click
        // stays hot until it is shown again.
        if (button.get() == pExcept || !button->bVisible || button->nState == stateNormal ||
            button->nState == stateDisabled)
            continue;
        button->nState = stateNormal;
        bChanged = true;
    }
    return bChanged;
}

HRESULT CKORButtonCollection::Notify(int nCode, int nButton)
{
    if (m_pfnCallback == nullptr)
        return TraceHResult(kSource, __LINE__, E_UNEXPECTED);
    const BYTE bFlag = nCode == KOR_BC_CLICKED || nCode == KOR_BC_REPAINT ? 1 : 0;
    KorButtonCollectionEvent event{nCode, nButton, bFlag};
    return m_pfnCallback(m_dwUser, &event);
}

HRESULT CKORButtonCollection::OnLButtonDown(CPoint point)
{
    Button* pHit = HitTest(point);
    const bool bChanged = ResetOthers(pHit);
    HRESULT result = S_OK;
    if (pHit != nullptr && pHit->nState != stateDisabled && pHit->nState != statePressed) {
        // The state changes before the notifications, so a callback that draws at once already
        // shows the pressed picture.
        m_pPressed = pHit;
        pHit->nState = statePressed;
        Keep(result, Notify(KOR_BC_CAPTURE));
        Keep(result, Notify(KOR_BC_REPAINT));
    } else if (bChanged) {
        Keep(result, Notify(KOR_BC_REPAINT));
    }
    return result;
}

HRESULT CKORButtonCollection::OnMouseMove(CPoint point)
{
    Button* pHit = HitTest(point);
    bool bChanged = ResetOthers(pHit);
    // Dragging off the held button makes it normal through ResetOthers, but m_pPressed still
    // remembers it, so coming back shows it pressed again.
    if (pHit != nullptr && pHit == m_pPressed) {
        bChanged |= pHit->nState != statePressed;
        pHit->nState = statePressed;
    } else if (pHit != nullptr && pHit->nState != stateDisabled && pHit->nState != stateHot) {
        pHit->nState = stateHot;
        bChanged = true;
    }
    return bChanged ? Notify(KOR_BC_REPAINT) : S_OK;
}

HRESULT CKORButtonCollection::OnLButtonUp(CPoint point)
{
    Button* pHit = HitTest(point);
    HRESULT result = S_OK;
    // The mouse went down elsewhere: the capture it took ends here.
    if (m_pPressed != nullptr && m_pPressed != pHit)
        Keep(result, Notify(KOR_BC_RELEASE));
    bool bChanged = ResetOthers(pHit);
    // Only a release over the button that is still pressed counts as a click. Pressing button 0
    // and releasing over button 1 leaves 1 hot and sends no click.
    if (pHit != nullptr && pHit->nState == statePressed) {
        pHit->nState = stateHot;
        Keep(result, Notify(KOR_BC_RELEASE));
        if (pHit->nPair != -1) {
            pHit->bVisible = false;
            // Partners are neighbours: the first of a pair at index 2 shows 3, and the second at 3
            // shows 2.
            m_buttons[static_cast<size_t>(pHit->nPair == 0 ? pHit->nIndex + 1 : pHit->nIndex - 1)]->bVisible = true;
        }
        // The swap is done by now, and the event names the button that was clicked, which in a
        // toggle is the one just hidden.
        Keep(result, Notify(KOR_BC_CLICKED, pHit->nIndex));
        // The click event carries bFlag 1 as a repaint does, so no separate repaint follows, even
        // when ResetOthers changed another button.
        bChanged = false;
    } else if (pHit != nullptr && pHit->nState == stateNormal) {
        pHit->nState = stateHot;
        bChanged = true;
    }
    if (bChanged)
        Keep(result, Notify(KOR_BC_REPAINT));
    // Cleared last, because the release test at the top needs it, and cleared even when a
    // notification failed.
    m_pPressed = nullptr;
    return result;
}
