// The picture buttons driven as their owner drives them: a window that
// forwards its mouse messages, takes and releases the mouse when asked and
// records what the collection tells it; what the buttons show is read from
// the collection's drawing.
#include "ButtonCollectionOwner.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The test strip: normal red, hot green, pressed blue, each 30 x 20.
const int BUTTON_WIDTH = 30;

class CButtonOwner : public CButtonCollectionOwner
{
public:
    // Buttons from the test strip, side by side 10 pixels apart.
    void AddButtons(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(S_OK, buttons.AddButton(IDP_TEST_SKIN, FALSE));
            buttons.SetButtonRect(i, Gdiplus::Rect(i * 40, 0, BUTTON_WIDTH, 20));
        }
    }
    // The centre of the button as the collection places it: button 1 at x 40 gives (55, 10), the
    // same point at which Shown samples that place.
    CPoint On(int nButton) const
    {
        const Gdiplus::Rect rect = buttons.GetButtonRect(nButton);
        return CPoint(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
    }
    void Click(CPoint point)
    {
        Move(point);
        Down(point);
        Up(point);
    }

    // What the owner heard since the last call: "capture", "release", "repaint", "click <index>".
    std::string Heard()
    {
        std::string heard;
        for (const KorButtonCollectionEvent& event : events) {
            // Indexed by nCode, so the order must be that of the KOR_BC_ codes. "click " ends with
            // a space because the button's index is appended to it.
            static const char* const names[] = {"capture", "release", "click ", "repaint"};
            heard += (heard.empty() ? "" : " ") + std::string(names[event.nCode]);
            if (event.nCode == KOR_BC_CLICKED)
                heard += std::to_string(event.nButton);
        }
        events.clear();
        return heard;
    }

    // One letter per button place as drawn: N normal, H hot, P pressed, D
    // disabled (grey), - nothing drawn.
    std::string Shown(int nPlaces)
    {
        Gdiplus::Bitmap picture(200, 60, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&picture);
        // The white ground is what marks a place as empty, since none of the button pictures is
        // white.
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        EXPECT_EQ(Gdiplus::Ok, buttons.Draw(graphics));
        std::string shown;
        for (int i = 0; i < nPlaces; ++i) {
            Gdiplus::Color colour;
            // Samples one pixel in the middle of the place, for place 2 at x = 2 * 40 + 15 = 95.
            // This works only for buttons laid out in steps of 40 along the top.
            picture.GetPixel(i * 40 + BUTTON_WIDTH / 2, 10, &colour);
            const BYTE r = colour.GetR(), g = colour.GetG(), b = colour.GetB();
            // White is tested before grey because its three parts are equal too and would
            // otherwise read as disabled.
            if (r == 255 && g == 255 && b == 255)
                shown += '-';
            else if (r == g && g == b)
                shown += 'D';
            else
                shown += r == 255 ? 'N' : g == 255 ? 'H' : b == 255 ? 'P' : '?';
        }
        return shown;
    }
};

TEST(KORButtonCollection, AClickTakesAndReleasesTheMouseAndNamesTheButton)
{
    CButtonOwner owner;
    owner.AddButtons(2);
    owner.Move(owner.On(1));
    EXPECT_EQ("repaint", owner.Heard());
    EXPECT_EQ("NH", owner.Shown(2));
    owner.Down(owner.On(1));
    EXPECT_EQ("NP", owner.Shown(2));
    EXPECT_EQ(owner.GetSafeHwnd(), ::GetCapture());
    owner.Up(owner.On(1));
    EXPECT_EQ("NH", owner.Shown(2));
    EXPECT_EQ(nullptr, ::GetCapture());
    // Forgets the events of the first click, so that the count of four below covers the second one
    // alone.
    owner.Heard();

    owner.Down(owner.On(1));
    owner.Up(owner.On(1));
    ASSERT_EQ(4u, owner.events.size());
    // Code, button and flag of each event in order. The mouse is still on the button after the
    // first click, so no hover repaint comes first. The mouse is released before the click is
    // reported, and events that concern no single button carry -1.
    const int expected[][3] = {{KOR_BC_CAPTURE, -1, 0},
                               {KOR_BC_REPAINT, -1, 1},
                               {KOR_BC_RELEASE, -1, 0},
                               {KOR_BC_CLICKED, 1, 1}};
    for (size_t i = 0; i < owner.events.size(); ++i) {
        EXPECT_EQ(expected[i][0], owner.events[i].nCode) << i;
        EXPECT_EQ(expected[i][1], owner.events[i].nButton) << i;
        EXPECT_EQ(expected[i][2], owner.events[i].bFlag) << i;
    }
}

TEST(KORButtonCollection, ReleasedOnAnotherButtonNothingIsClickedAndTheMouseIsFreed)
{
    CButtonOwner owner;
    owner.AddButtons(2);
    owner.Down(owner.On(0));
    EXPECT_EQ("capture repaint", owner.Heard());
    EXPECT_EQ("PN", owner.Shown(2));
    owner.Move(owner.On(1));
    EXPECT_EQ("repaint", owner.Heard());
    // While button 0 is held down, the button under the mouse turns hot and not pressed, and
    // button 0 goes back to normal. The capture lasts until the release.
    EXPECT_EQ("NH", owner.Shown(2));
    owner.Up(owner.On(1));
    EXPECT_EQ("release", owner.Heard());
    EXPECT_EQ("NH", owner.Shown(2));
    EXPECT_EQ(nullptr, ::GetCapture());

    // Back on the pressed button before the release: it is pressed again and clicked.
    owner.Down(owner.On(0));
    owner.Move(owner.On(1));
    owner.Move(owner.On(0));
    EXPECT_EQ("PN", owner.Shown(2));
    owner.Heard();
    owner.Up(owner.On(0));
    EXPECT_EQ("release click 0", owner.Heard());

    // Released beside every button.
    owner.Down(owner.On(1));
    // The buttons end at x = 70 and y = 20, so this point is outside both.
    owner.Move(CPoint(150, 50));
    owner.Heard();
    owner.Up(CPoint(150, 50));
    EXPECT_EQ("release", owner.Heard());
    EXPECT_EQ("NN", owner.Shown(2));
}

TEST(KORButtonCollection, AToggleShowsOnePartnerAndAClickSwapsThem)
{
    CButtonOwner owner;
    owner.AddButtons(1);
    ASSERT_EQ(S_OK, owner.buttons.AddButton(IDP_TEST_SKIN, FALSE));
    // TRUE makes this button the partner of the one added just before it, so buttons 1 and 2 form
    // the toggle.
    ASSERT_EQ(S_OK, owner.buttons.AddButton(IDP_TEST_SKIN, TRUE));
    owner.buttons.SetButtonRect(1, Gdiplus::Rect(0, 30, BUTTON_WIDTH, 20));
    owner.buttons.SetButtonRect(2, Gdiplus::Rect(40, 0, BUTTON_WIDTH, 20));
    // The two partners get different rectangles first, so that their being equal afterwards is the
    // work of LayoutPairs. Place 1 is then drawn at x 55, y 10, so the pair stands where button 2
    // was put.
    owner.buttons.LayoutPairs();
    ASSERT_TRUE(owner.buttons.GetButtonRect(1).Equals(owner.buttons.GetButtonRect(2)));
    EXPECT_EQ("NN", owner.Shown(2));

    const CPoint toggle = owner.On(2);
    owner.Click(toggle);
    EXPECT_EQ("repaint capture repaint release click 1", owner.Heard());
    // Leaves the toggle so that the next click begins with a hover repaint again, and drops the
    // events of leaving.
    owner.Move(CPoint(150, 50));
    owner.Heard();
    owner.Click(toggle);
    // The partners share one place, so the same point names button 2 now: the click before had
    // swapped them.
    EXPECT_EQ("repaint capture repaint release click 2", owner.Heard()) << "the hidden partner took its place";
    owner.Move(CPoint(150, 50));
    owner.Heard();
    owner.Click(toggle);
    EXPECT_EQ("repaint capture repaint release click 1", owner.Heard());
}

TEST(KORButtonCollection, DisabledAndHiddenButtonsIgnoreTheMouse)
{
    CButtonOwner owner;
    owner.AddButtons(3);
    ASSERT_EQ(S_OK, owner.buttons.EnableButton(FALSE, 1));
    ASSERT_EQ(S_OK, owner.buttons.HideButton(2));
    EXPECT_EQ("ND-", owner.Shown(3));
    for (int i : {1, 2}) {
        owner.Click(owner.On(i));
        EXPECT_EQ("", owner.Heard()) << i;
        EXPECT_EQ(nullptr, ::GetCapture());
    }
    EXPECT_EQ("ND-", owner.Shown(3));
    ASSERT_EQ(S_OK, owner.buttons.EnableButton(TRUE, 1));
    owner.Click(owner.On(1));
    // The disabled button had not become hot, so the first move after enabling it brings a
    // repaint.
    EXPECT_EQ("repaint capture repaint release click 1", owner.Heard());
}

TEST(KORButtonCollection, RefusesWhatItCannotDo)
{
    CButtonOwner owner;
    EXPECT_EQ(E_UNEXPECTED, owner.buttons.AddButton(IDP_TEST_SKIN, TRUE)) << "a partner needs a button before it";
    EXPECT_EQ(E_UNEXPECTED, owner.buttons.AddButton(4711, FALSE)) << "no such strip";
    // The refused calls leave nothing behind in the collection.
    EXPECT_EQ(0, owner.buttons.GetCount());
    owner.AddButtons(2);
    ASSERT_EQ(S_OK, owner.buttons.AddButton(IDP_TEST_SKIN, TRUE));
    EXPECT_EQ(E_UNEXPECTED, owner.buttons.AddButton(IDP_TEST_SKIN, TRUE)) << "its button is paired already";
    EXPECT_EQ(3, owner.buttons.GetCount());

    EXPECT_EQ(E_INVALIDARG, owner.buttons.EnableButton(TRUE, 3));
    EXPECT_EQ(E_INVALIDARG, owner.buttons.EnableButton(TRUE, -1));
    EXPECT_EQ(E_INVALIDARG, owner.buttons.HideButton(3));
    // Three buttons have the indexes 0 to 2, so 3 is just past the end. The setter ignores it
    // without an error, and the getter answers with an empty rectangle.
    owner.buttons.SetButtonRect(3, Gdiplus::Rect(1, 2, 3, 4));
    EXPECT_TRUE(owner.buttons.GetButtonRect(3).IsEmptyArea());
    EXPECT_TRUE(owner.buttons.GetButtonRect(0).Equals(Gdiplus::Rect(0, 0, BUTTON_WIDTH, 20)));

    // A press must ask the owner to take the mouse, which is impossible without a callback, so it
    // fails.
    owner.buttons.SetCallback(nullptr, 0);
    EXPECT_EQ(E_UNEXPECTED, owner.buttons.OnLButtonDown(owner.On(0))) << "nobody to tell";

    owner.buttons.RemoveAll();
    EXPECT_EQ(0, owner.buttons.GetCount());
    // With no button left, a release has nothing to report and succeeds even without a callback,
    // unlike the press above.
    EXPECT_EQ(S_OK, owner.buttons.OnLButtonUp(CPoint(5, 5)));
}

}  // namespace
