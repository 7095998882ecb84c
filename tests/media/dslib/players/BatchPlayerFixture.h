// The batch player in an owner window of the test's, with the segments it
// entered and the threads it told them on; its destruction must not hang.
#pragma once

#include "support/DShowTestGraph.h"
#include "support/ThreadPump.h"

#include "DSLibBatchPlayer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

const LONGLONG kSecond = 10000000;

class BatchPlayerFixture : public testing::Test
{
protected:
    // The owner's style, and where the picture goes in it.
    BatchPlayerFixture(DWORD ownerStyle, LONG left, LONG top) : style(ownerStyle), origin{left, top} {}

    void SetUp() override
    {
        owner = CreateWindowA("STATIC", "Owner", style, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, owner);
        player = std::make_unique<CDSLibBatchPlayer>(owner, origin, size);
        ASSERT_EQ(S_OK, player->SetCallback(&Entered, reinterpret_cast<LONG_PTR>(&entered)));
        ASSERT_EQ(S_OK, player->NonDelegatingQueryInterface(IID_IDSLibBaseControls, control.PutVoid()));
    }
    void TearDown() override
    {
        control.Reset();
        {
            testsupport::Watchdog watchdog("The player's destruction", 10000);
            player.reset();
        }
        DestroyWindow(owner);
    }

    // A segment of a file of the container media.
    void Add(LPCSTR file, LONGLONG begin, LONGLONG end)
    {
        const std::wstring path = testsupport::BuildMediaPathWide(CString("containers\\") + file);
        ASSERT_EQ(S_OK, player->AddSegment(&begin, &end, path.c_str(), nullptr));
    }

    const DWORD style;
    HWND owner = nullptr;
    const LONG origin[2];
    const LONG size[2] = {160, 120};
    std::unique_ptr<CDSLibBatchPlayer> player;
    ComPtr<IDSLibBaseControls> control;
    std::vector<std::pair<int, DWORD>> entered;

private:
    static LONG CALLBACK Entered(int segment, LONG_PTR user)
    {
        reinterpret_cast<std::vector<std::pair<int, DWORD>>*>(user)->emplace_back(segment, GetCurrentThreadId());
        return S_OK;
    }
};
