// The notification-area record: its size and flags, and a tip that never
// runs over its 128-byte field.
#include "TrayIcon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TrayIcon, TheRecordIsClearedWithTheBalloonSizeAndItsThreeFlags)
{
    NOTIFYICONDATAA nid;
    // The junk bytes make sure that the zero window handle and the empty tip below come from
    // InitTrayRecord and not from memory that happened to be zero.
    memset(&nid, 0xAB, sizeof(nid));
    InitTrayRecord(nid);
    EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAA_V3_SIZE), nid.cbSize);
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), nid.uFlags);
    EXPECT_EQ(nullptr, nid.hWnd);
    EXPECT_EQ('\0', nid.szTip[0]);
}

// 127 characters and the terminating null fill szTip exactly, so 128 characters already lose one.
// dwState lies directly behind szTip in the record, and its marker value would change if the copy
// ran on.
TEST(TrayIcon, ALongTipIsCutToItsFieldAndTheFieldsAfterItStayUntouched)
{
    struct Case
    {
        std::string tip;
        std::string expected;
    } cases[] = {
        {"Bravik", "Bravik"},
        {"", ""},
        {std::string(127, 'x'), std::string(127, 'x')},
        {std::string(128, 'y'), std::string(127, 'y')},
        {std::string(600, 'z'), std::string(127, 'z')},
    };
    for (const Case& c : cases) {
        NOTIFYICONDATAA nid;
        InitTrayRecord(nid);
        nid.dwState = 0x12345678;
        SetTrayTip(nid, c.tip.c_str());
        EXPECT_EQ(c.expected, std::string(nid.szTip)) << c.tip.size();
        EXPECT_EQ(0x12345678u, nid.dwState) << c.tip.size();
    }
}

}  // namespace
