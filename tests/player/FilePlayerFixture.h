// A test player over the fake file engine, with the steps of a file test.
#pragma once

#include "TestPlayer.h"

#include <gtest/gtest.h>

class FilePlayerFixture : public testing::Test
{
protected:
    void Open(LPCSTR path = "C:\\media\\a.avi")
    {
        ASSERT_EQ(S_OK, player.OpenFile(path));
        ASSERT_NE(nullptr, player.file);
    }
    // Playing, the engine at the time, one poll.
    void PlayTo(LONGLONG time)
    {
        if (player.GetState() != Playing) {
            ASSERT_EQ(S_OK, player.Play());
        }
        player.file->timeline.position = time;
        player.OnPollTimer();
    }

    TestPlayer player;
};
