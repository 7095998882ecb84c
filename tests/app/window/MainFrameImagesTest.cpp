// The main frame registers the toolbar images of the shell's menus and of
// the file list, so menus show a picture beside those commands.
#include <BCGCBProInc.h>
#include <TonwharfApp.h>

#include "res/BravikResource.h"

#include <gtest/gtest.h>

#include <set>

TEST(MainFrameImages, TheMenuAndFileCommandsHaveDistinctImages)
{
    ASSERT_NE(nullptr, TonwharfGetApp()->m_pMainFrame);
    const UINT commands[] = {ID_TRAY_RECORD, ID_TRAY_STOP_RECORDING, ID_TRAY_RESTORE,  ID_TRAY_HELP,      ID_TRAY_EXIT,
                             ID_FILES_ADD,   ID_FILES_DELETE,        ID_FILES_MOVE_UP, ID_FILES_MOVE_DOWN};
    std::set<int> images;
    for (UINT nCommand : commands) {
        int iImage = CMD_MGR.GetCmdImage(nCommand);
        EXPECT_GE(iImage, 0) << nCommand;
        images.insert(iImage);
    }
    EXPECT_EQ(sizeof(commands) / sizeof(commands[0]), images.size());
    EXPECT_GE(CBCGToolBar::GetImages()->GetCount(), static_cast<int>(images.size()));
}
