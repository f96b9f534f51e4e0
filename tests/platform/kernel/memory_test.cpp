// Global memory blocks, the handle table under threads, sleeping and the module handle.
#include "win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Checks global memory, handles and process calls within a single process. The block tests follow
// a block from GlobalAlloc through locking to GlobalFree: a moveable block's handle differs from
// its address and counts locks, while a fixed block's handle is its address. The handle test lets
// threads create and close mutexes at once and compares the results after joining them.
TEST(KernelGlobalMemory, MoveableBlockCountsItsLocks)
{
    const HGLOBAL block = GlobalAlloc(GHND, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto *bytes = static_cast<unsigned char *>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<void *>(bytes), block);
    EXPECT_EQ(std::count(bytes, bytes + 64, 0), 64);
    // The second lock returns the same address and raises the count to 2, which the three unlocks
    // below take down: 2 to 1 gives TRUE, 1 to 0 gives FALSE with NO_ERROR, and one more gives
    // ERROR_NOT_LOCKED.
    EXPECT_EQ(GlobalLock(block), bytes);

    EXPECT_TRUE(GlobalUnlock(block)); // still locked once
    // Sets a different error first, so the NO_ERROR seen below must come from the unlock itself.
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    GlobalLock(block); // a locked block is freed too
    EXPECT_EQ(GlobalFree(block), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, so getting the block
    // back means that the second free was refused.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(KernelGlobalMemory, FixedBlockIsItsOwnAddress)
{
    const HGLOBAL block = GlobalAlloc(GPTR, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(std::memcmp(block, "\0\0\0\0\0\0\0\0\0\0", 10), 0);
    // A fixed block has no lock count, so unlocking it succeeds without the FALSE that ends a
    // moveable block's locks.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_EQ(GlobalSize(block), 10u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(KernelGlobalMemory, EmptyMoveableBlockIsDiscardedAndBadFlagsAreRefused)
{
    const HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    // A block of size 0 has a valid handle but no memory behind it, so only the lock fails.
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
    EXPECT_EQ(GlobalSize(empty), 0u);
    GlobalFree(empty);

    EXPECT_EQ(GlobalAlloc(0x8000, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(KernelHandleTable, ThreadsGetDistinctHandles)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    // Sized before the threads start, so the outer vector never moves; each thread appends only to
    // its own entry and needs no lock.
    std::vector<std::vector<HANDLE>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                made[t].push_back(CreateMutexA(nullptr, FALSE, nullptr));
                // Every odd round also makes and closes an extra mutex, so handles are given back
                // while other threads are asking for new ones.
                if (i % 2)
                    CloseHandle(CreateMutexA(nullptr, FALSE, nullptr));
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    std::set<HANDLE> distinct;
    for (const auto &handles : made)
        distinct.insert(handles.begin(), handles.end());
    // The set drops duplicates, so a count of 8 * 200 = 1600 means that no two live mutexes got
    // the same handle.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(distinct.count(nullptr), 0u);
    for (const HANDLE handle : distinct)
        EXPECT_TRUE(CloseHandle(handle));
}

TEST(KernelProcess, SleepWaitsAtLeastAsLongAsAsked)
{
    const auto start = std::chrono::steady_clock::now();
    Sleep(30);
    // Only the lower bound is checked, since a busy machine may wake the thread much later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(KernelProcess, ModuleHandle)
{
    const HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), module);
    EXPECT_EQ(GetModuleHandleA("platform_kernel_tests.exe"), module);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
