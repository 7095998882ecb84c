// The radio page in a frame: its set-up, commands, display helpers and deletes.
#include "RadioPageFixture.h"

#include "RadioPageText.h"

#include <RadioResource.h>

namespace {

TEST_F(RadioPageTest, OpensTheStationFileAndSelectsTheRememberedStation)
{
    app.WriteProfileString("Settings", "SelectedURL", "http://127.0.0.1:8002/b");
    CIRadioForm& form = MakePage({Station("A", "http://127.0.0.1:8001/a"), Station("B", "http://127.0.0.1:8002/b")});
    EXPECT_EQ(&form, g_pRadioForm);
    ASSERT_EQ(2, form.m_ListCtrl.GetItemCount());
    ASSERT_NE(nullptr, form.m_ListCtrl.GetEntry());
    EXPECT_STREQ("B", form.m_ListCtrl.GetEntry()->m_strTitle);
    EXPECT_NE(nullptr, form.GetDlgItem(1099));
}

}  // namespace
