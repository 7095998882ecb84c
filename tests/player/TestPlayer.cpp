/*
 * Stands in for the window and engines around the player's logic, so that tests can drive it
 * without a screen. The constructor routes notifications into a list, which TakeCodes reads from a
 * moving mark. The factories make fake engines, let the test prepare them and keep a plain pointer
 * for inspection, while the player owns the engine.
 */
#include "TestPlayer.h"

TestPlayer::TestPlayer()
{
    SetAppearance(DSGPlayerAppearance());
    notify = &TestPlayer::Hear;
    notifyData = this;
}

TestPlayer::~TestPlayer()
{
    // The fake engines hold pointers to this class's deletion flags, so they must go while those
    // members still exist, before the base destructor runs.
    ReleaseEngines();
}

int TestPlayer::Hear(void* user, const DSGPlayerNotification* notification)
{
    static_cast<TestPlayer*>(user)->heard.push_back(*notification);
    return 0;
}

HRESULT TestPlayer::Click(int kind)
{
    KorButtonCollectionEvent event = {KOR_BC_CLICKED, ButtonIndexOf(kind), 1};
    return HandleButtonEvent(event);
}

std::vector<int> TestPlayer::TakeCodes()
{
    std::vector<int> codes;
    for (size_t i = m_taken; i < heard.size(); ++i)
        codes.push_back(heard[i].code);
    // The mark is an index into heard, so the list may only grow; clearing it would hide later
    // notifications.
    m_taken = heard.size();
    return codes;
}

bool TestPlayer::Enabled(int kind) const
{
    return GetButtons().GetButtonState(ButtonIndexOf(kind)) != CKORButtonCollection::stateDisabled;
}

CPoint TestPlayer::ThumbCentre() const
{
    const Gdiplus::Rect& thumb = GetThumbRect();
    return CPoint(thumb.X + thumb.Width / 2, thumb.Y + thumb.Height / 2);
}

void TestPlayer::SetToolRect(UINT toolId, const Gdiplus::Rect& rect)
{
    // An unknown tool is ignored, not added, so a tool has to pass through AddTool first.
    auto tool = tools.find(toolId);
    if (tool != tools.end())
        tool->second = rect;
}

std::unique_ptr<DSGFileEngine> TestPlayer::CreateFileEngine(HWND videoWindow, const Gdiplus::Rect& picture)
{
    if (engineCreationFails)
        return nullptr;
    fileDeleted = false;
    auto engine = std::make_unique<FakeFileEngine>(videoWindow, picture, &fileDeleted);
    // Preparation runs before the player receives the engine, so even its first call meets the
    // prepared state.
    if (prepareFile)
        prepareFile(*engine);
    file = engine.get();
    return engine;
}

std::unique_ptr<DSGDiscEngine> TestPlayer::CreateDiscEngine()
{
    if (engineCreationFails)
        return nullptr;
    discDeleted = false;
    auto engine = std::make_unique<FakeDiscEngine>(&discDeleted);
    if (prepareDisc)
        prepareDisc(*engine);
    disc = engine.get();
    return engine;
}
