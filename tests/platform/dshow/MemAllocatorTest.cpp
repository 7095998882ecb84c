/*
 * Checks an allocator made by CreateMemAllocator through its COM interface alone.
 * CommittedAllocator sets the buffer count and size, then commits, because GetBuffer hands out
 * samples only between Commit and Decommit. Both tests use a single buffer, so one held sample
 * exhausts the allocator and the next GetBuffer has to fail or wait.
 */
#include "DShowComPtr.h"
#include "DShowMemAllocator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

ComPtr<IMemAllocator> CommittedAllocator(long buffers, long size)
{
    ComPtr<IMemAllocator> allocator;
    EXPECT_EQ(S_OK, CreateMemAllocator(allocator.Put()));
    ALLOCATOR_PROPERTIES request = {buffers, size, 16, 0}, actual = {};
    EXPECT_EQ(S_OK, allocator->SetProperties(&request, &actual));
    EXPECT_EQ(S_OK, allocator->Commit());
    return allocator;
}

}  // namespace

TEST(MemAllocator, ReturnedSamplesComeBackWithoutTheirProperties)
{
    ComPtr<IMemAllocator> allocator = CommittedAllocator(1, 100);
    ComPtr<IMediaSample> sample;
    ASSERT_EQ(S_OK, allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0));
    BYTE* data = nullptr;
    ASSERT_EQ(S_OK, sample->GetPointer(&data));
    EXPECT_EQ(0u, reinterpret_cast<ULONG_PTR>(data) % 16);
    EXPECT_EQ(100, sample->GetSize());
    // The limit is the requested 100 bytes, so 101 is refused even if alignment made the real
    // block larger.
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, sample->SetActualDataLength(101));
    REFERENCE_TIME start = 5, stop = 9;
    ASSERT_EQ(S_OK, sample->SetTime(&start, &stop));
    ASSERT_EQ(S_OK, sample->SetActualDataLength(10));
    ASSERT_EQ(S_OK, sample->SetPreroll(TRUE));

    ComPtr<IMediaSample> none;
    EXPECT_EQ(VFW_E_TIMEOUT, allocator->GetBuffer(none.Put(), nullptr, nullptr, AM_GBF_NOWAIT))
        << "the one sample is out";
    ALLOCATOR_PROPERTIES request = {2, 100, 1, 0}, actual = {};
    ASSERT_EQ(S_OK, allocator->Decommit());
    // Decommit alone is not enough to change the properties: the sample still held keeps its
    // buffer in use. The Commit that follows lets GetBuffer work again.
    EXPECT_EQ(VFW_E_BUFFERS_OUTSTANDING, allocator->SetProperties(&request, &actual));
    ASSERT_EQ(S_OK, allocator->Commit());

    sample.Reset();
    ASSERT_EQ(S_OK, allocator->GetBuffer(sample.Put(), nullptr, nullptr, AM_GBF_NOWAIT));
    EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, sample->GetTime(&start, &stop));
    // The length is back to the full 100 bytes, not the 10 set before the sample was returned.
    EXPECT_EQ(100, sample->GetActualDataLength());
    EXPECT_EQ(S_FALSE, sample->IsPreroll());
}

TEST(MemAllocator, WaitersWakeForAReturnedSampleOrADecommit)
{
    ComPtr<IMemAllocator> allocator = CommittedAllocator(1, 8);
    ComPtr<IMediaSample> held;
    ASSERT_EQ(S_OK, allocator->GetBuffer(held.Put(), nullptr, nullptr, 0));
    IMemAllocator* shared = allocator.Get();
    auto waiter = [shared] {
        ComPtr<IMediaSample> sample;
        return shared->GetBuffer(sample.Put(), nullptr, nullptr, 0);
    };

    auto returned = std::async(std::launch::async, waiter);
    // Still waiting after 50 ms shows that GetBuffer without AM_GBF_NOWAIT blocks.
    EXPECT_EQ(std::future_status::timeout, returned.wait_for(std::chrono::milliseconds(50)));
    held.Reset();
    // The waiter's own sample is released when the lambda returns, so the buffer is free again for
    // the next GetBuffer.
    EXPECT_EQ(S_OK, returned.get());

    ASSERT_EQ(S_OK, allocator->GetBuffer(held.Put(), nullptr, nullptr, 0));
    auto decommitted = std::async(std::launch::async, waiter);
    EXPECT_EQ(std::future_status::timeout, decommitted.wait_for(std::chrono::milliseconds(50)));
    // The sample stays held here, so only the decommit can end the wait.
    ASSERT_EQ(S_OK, allocator->Decommit());
    EXPECT_EQ(VFW_E_NOT_COMMITTED, decommitted.get());
}
