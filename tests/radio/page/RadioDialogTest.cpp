// What the radio dialogs share: skinned OK and Cancel buttons, and a
// top-background hook that draws nothing, does not ask the visual manager's
// top hook and counts the background as drawn.
#include "RadioDialogTestApp.h"
#include "ScheduleData.h"
#include "ScheduleDlg.h"
#include "StationPropertyDlg.h"

#include <KORVisualManager.h>
#include <KorGdiPlus.h>
#include <RadioResource.h>
#include <StationEntry.h>
#include <support/Canvas.h>

namespace {

int g_nManagerHookCalls = 0;

// Returns false for "not drawn", the answer that a plain dialog passes on, and counts its calls so
// that a dialog which bypasses it can be told apart.
bool ManagerTopHook(void*, Gdiplus::Graphics&, const Gdiplus::Rect&)
{
    ++g_nManagerHookCalls;
    return false;
}

class RadioDialogBackground : public RadioDialogTest
{
protected:
    // The hook sits on the one shared manager instance, so TearDown has to clear it or it would
    // stay in force for later tests.
    void SetUp() override { CKORVisualManager::GetInstance()->m_pfnBackgroundTopHook = ManagerTopHook; }
    void TearDown() override { CKORVisualManager::GetInstance()->m_pfnBackgroundTopHook = nullptr; }

    // The order of these members matters: GDI+ must be running before m_graphics is built and
    // until it is destroyed, and the canvas must exist to lend its device context.
    InitGdiPlus m_gdiPlus;
    testsupport::Canvas m_canvas{40, 20, RGB(1, 2, 3)};
    Gdiplus::Graphics m_graphics{m_canvas.Dc()};
    const Gdiplus::Rect m_rect{0, 0, 40, 20};
};

TEST_F(RadioDialogBackground, TheTopHookDrawsNothingAndCountsAsDrawn)
{
    CScheduleData schedule(CScheduleData::KindRadio);
    StationEntry entry(StationFields::ForAddress("http://radio.example/"));
    CScheduleDlg scheduleDialog(nullptr, schedule, static_cast<CStationList*>(nullptr));
    CStationPropertyDlg propertiesDialog(nullptr, entry);
    for (CRadioDialog* dialog : std::initializer_list<CRadioDialog*>{&scheduleDialog, &propertiesDialog}) {
        EXPECT_TRUE(dialog->OnDrawBackgroundTop(m_graphics, m_rect));
        EXPECT_EQ(0, g_nManagerHookCalls);
    }
    // GDI+ may hold drawing back, so it is flushed before the pixels are counted. All 40 * 20 =
    // 800 must still have the canvas's first colour.
    m_graphics.Flush(Gdiplus::FlushIntentionSync);
    EXPECT_EQ(40 * 20, m_canvas.Count(RGB(1, 2, 3), 0, 0, 40, 20));

    // Other dialogs leave the top to the visual manager.
    CKORResizeableDialog plain(IDD_RADIO_SCHEDULE);
    EXPECT_FALSE(plain.OnDrawBackgroundTop(m_graphics, m_rect));
    // The one call counted here shows that the hook was installed all along, which gives the zero
    // above its meaning.
    EXPECT_EQ(1, g_nManagerHookCalls);
}

TEST_F(RadioDialogTest, OKAndCancelAreSkinButtons)
{
    CScheduleData schedule(CScheduleData::KindRadio);
    StationEntry entry(StationFields::ForAddress("http://radio.example/"));
    CScheduleDlg scheduleDialog(nullptr, schedule, static_cast<CStationList*>(nullptr));
    CStationPropertyDlg propertiesDialog(nullptr, entry);
    const struct
    {
        CDialog& dialog;
        UINT nIDTemplate;
    } cases[] = {{scheduleDialog, IDD_RADIO_SCHEDULE}, {propertiesDialog, IDD_RADIO_STATION_PROPERTIES}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.dialog.Create(c.nIDTemplate));
        for (int nID : {IDOK, IDCANCEL}) {
            // FromHandlePermanent returns null unless a lasting C++ object is attached to the
            // window, whereas GetDlgItem would make a temporary CWnd for a bare button.
            CWnd* pButton = CWnd::FromHandlePermanent(c.dialog.GetDlgItem(nID)->GetSafeHwnd());
            ASSERT_NE(nullptr, pButton) << c.nIDTemplate << " " << nID;
            EXPECT_TRUE(pButton->IsKindOf(RUNTIME_CLASS(CKORSkinButton))) << c.nIDTemplate << " " << nID;
        }
        c.dialog.DestroyWindow();
    }
}

}  // namespace
