/*
 * Checks that the owning handle wrapper closes what it holds when ownership ends, first with int
 * pointers whose closer logs the pointed-to value, then with real kernel handles. The int tests
 * share one global log, which the fixture empties before each of them, so an expected vector lists
 * that test's closings in order.
 */
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<int> g_closed;

void CloseCounted(int* value)
{
    g_closed.push_back(*value);
}

using CountedHandle = UniqueHandle<int*, &CloseCounted>;

class UniqueHandleTest : public testing::Test
{
protected:
    void SetUp() override { g_closed.clear(); }
    int first = 1;
    int second = 2;
};

TEST_F(UniqueHandleTest, ClosesWhatItHoldsOnceAndNothingItGaveUp)
{
    {
        CountedHandle kept(&first);
        CountedHandle given(&second);
        EXPECT_EQ(given.Release(), &second);
        EXPECT_FALSE(given);
        EXPECT_TRUE(kept);
    }
    EXPECT_EQ(g_closed, std::vector<int>{1});
}

TEST_F(UniqueHandleTest, ResetAndMoveCloseTheHandleThatIsReplaced)
{
    CountedHandle held(&first);
    held.Reset(&second);
    EXPECT_EQ(g_closed, std::vector<int>{1});

    CountedHandle target(&first);
    // The second 1 is target's old &first, closed by the assignment; &second only changes owner.
    target = std::move(held);
    EXPECT_EQ(g_closed, (std::vector<int>{1, 1}));
    EXPECT_EQ(target.Get(), &second);
    EXPECT_EQ(held.Get(), nullptr);

    CountedHandle moved(std::move(target));
    // The move left target empty, so this Reset must log nothing.
    target.Reset();
    EXPECT_EQ(g_closed, (std::vector<int>{1, 1}));
    moved.Reset();
    EXPECT_EQ(g_closed, (std::vector<int>{1, 1, 2}));
}

TEST(UniqueKernelHandleTest, ClosesTheEventAndTakesAFailedOpenAsEmpty)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        const UniqueKernelHandle owner(event);
        EXPECT_TRUE(owner);
    }
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(event, &flags));

    const UniqueKernelHandle failed(
        CreateFileA("Z:\\no such folder\\none", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(failed.Get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(failed);
}

}  // namespace
