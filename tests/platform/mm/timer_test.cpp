/*
 * Checks the multimedia timer: its range of periods, periodic and one-shot events, and what
 * killing an event guarantees. Each test passes the address of a local record as the event's user
 * value; the callback fills it in on a timer thread while the test polls it through WaitFor. The
 * record lives on the test's stack, so the event has to be over before the test returns.
 */
#include "win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The fields are atomic because callbacks write them on another thread while the test reads them.
struct Calls {
    std::atomic<int> count{0};
    std::atomic<UINT> lastId{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> returned{false};
    // 0xFFFF means that KillSelf has no result yet.
    std::atomic<MMRESULT> selfKill{0xFFFF};
};

void CALLBACK Count(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto &calls = *reinterpret_cast<Calls *>(user);
    // The id is stored before the count goes up, so a test that has seen the count also sees the
    // id.
    calls.lastId = id;
    ++calls.count;
}

void CALLBACK KillSelf(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto &calls = *reinterpret_cast<Calls *>(user);
    ++calls.count;
    calls.selfKill = timeKillEvent(id);
}

void CALLBACK Linger(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto &calls = *reinterpret_cast<Calls *>(user);
    // Only the first call lingers. Any later one just raises the count, by which the test would
    // notice it.
    if (++calls.count > 1)
        return;
    calls.inside = true;
    std::this_thread::sleep_for(100ms);
    calls.returned = true;
}

template <typename Condition>
bool WaitFor(Condition condition)
{
    // Polls every millisecond for up to 5 s, and checks the condition at least once. A false
    // result lets the test fail instead of hang.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(Timer, OffersPeriodsFromOneMillisecond)
{
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(caps.wPeriodMax, 1000000u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), static_cast<MMRESULT>(MMSYSERR_ERROR));

    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    // Each timeEndPeriod must match an earlier timeBeginPeriod, and the only one has just been
    // used up.
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOCANDO)) << "not begun";
    EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
}

TEST(Timer, RefusesWhatItDoesNotOffer)
{
    Calls calls;
    const auto user = reinterpret_cast<DWORD_PTR>(&calls);
    // An id of 0 means failure. The periods lie one below and one above the offered range of 1 to
    // 1000000 ms.
    EXPECT_EQ(timeSetEvent(0, 0, Count, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1000001, 0, Count, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1, 0, nullptr, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1, 0, Count, user, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET), 0u);
    EXPECT_EQ(timeKillEvent(12345), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(Timer, CallsAPeriodicEventUntilItIsKilled)
{
    Calls calls;
    const UINT id = timeSetEvent(1, 0, Count, reinterpret_cast<DWORD_PTR>(&calls),
                                 TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return calls.count >= 20; }));
    EXPECT_EQ(calls.lastId, id);

    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    // The count is read after the kill has returned. In the 20 ms that follow, a live 1 ms event
    // would add about 20 calls.
    const int afterKill = calls.count;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls.count, afterKill) << "no call once the kill has returned";
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(Timer, CallsAOneShotEventOnce)
{
    Calls calls;
    const UINT id = timeSetEvent(5, 0, Count, reinterpret_cast<DWORD_PTR>(&calls), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return calls.count == 1; }));
    // Six times the event's delay, enough for a wrongly repeated call to show.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM)) << "gone after firing";
}

TEST(Timer, AnEventsOwnCallbackMayKillIt)
{
    Calls calls;
    const UINT id = timeSetEvent(1, 0, KillSelf, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // Waits for the result and not for the count, which goes up before timeKillEvent has returned.
    // This kill can't wait for the running callback to end, since it is called from inside it.
    ASSERT_TRUE(WaitFor([&] { return calls.selfKill != 0xFFFF; }));
    EXPECT_EQ(calls.selfKill, static_cast<MMRESULT>(MMSYSERR_NOERROR));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(Timer, AKillFromAnotherThreadWaitsForTheRunningCallback)
{
    Calls calls;
    const UINT id = timeSetEvent(1, 0, Linger, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // Once `inside` is set the callback is in its 100 ms sleep, so the kill falls in the middle of
    // the call. `returned` is true afterwards only if the kill waited, and a count of 1 shows that
    // no further call slipped in.
    ASSERT_TRUE(WaitFor([&] { return calls.inside.load(); }));
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    EXPECT_TRUE(calls.returned);
    EXPECT_EQ(calls.count, 1);
}

TEST(Timer, EventsRunSideBySide)
{
    Calls fast, slow;
    const UINT first = timeSetEvent(1, 0, Count, reinterpret_cast<DWORD_PTR>(&fast), TIME_PERIODIC);
    const UINT second = timeSetEvent(3, 0, Count, reinterpret_cast<DWORD_PTR>(&slow), TIME_PERIODIC);
    ASSERT_NE(first, second);
    ASSERT_TRUE(WaitFor([&] { return fast.count >= 10 && slow.count >= 3; }));
    EXPECT_EQ(fast.lastId, first);
    EXPECT_EQ(slow.lastId, second);
    timeKillEvent(first);
    timeKillEvent(second);
}

// The calling thread's context switches so far: each sleep and wake-up is one.
long ThreadSwitches()
{
    // Linux gives the calling thread's own figures here, so this must run in the callback to
    // measure the timer thread.
    std::ifstream status("/proc/thread-self/status");
    long total = 0;
    for (std::string line; std::getline(status, line);) {
        // rfind with position 0 tests for a prefix. The number after the colon follows white
        // space, which stol skips.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

// `seen` is a plain vector: the callback adds to it only before the count reaches 2, and the test
// reads it only after that, so the two threads never use it at once.
struct Switches {
    std::vector<long> seen;
    std::atomic<int> count{0};
};

void CALLBACK NoteSwitches(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto &switches = *reinterpret_cast<Switches *>(user);
    if (switches.count < 2)
        switches.seen.push_back(ThreadSwitches());
    ++switches.count;
}

TEST(Timer, SleepsThroughAPeriodWithoutWakingUp)
{
    Switches switches;
    const UINT id = timeSetEvent(300, 0, NoteSwitches, reinterpret_cast<DWORD_PTR>(&switches), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return switches.count >= 2; }));
    timeKillEvent(id);
    // The two readings lie one 300 ms period apart. A thread that polled each millisecond would
    // show about 300 switches; 4 leave room for the due wake-up and a few chance interruptions.
    EXPECT_LE(switches.seen[1] - switches.seen[0], 4) << "the timer thread woke while nothing was due";
}

} // namespace
