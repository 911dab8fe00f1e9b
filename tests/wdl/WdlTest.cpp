#include "framework/platform/CLocale.h"
#include "framework/wdl/WDL_HeapBuf.h"
#include "framework/wdl/WDL_Mutex.h"
#include "framework/wdl/WDL_PtrList.h"
#include "framework/wdl/WDL_String.h"
#include "tests/wdl/CommaLocale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST(WdlString, SetAndAppendHonourLimitsAndNull) {
  WDL_String s;
  EXPECT_STREQ(s.Get(), "");
  s.Set("Orvanta", 3);
  EXPECT_STREQ(s.Get(), "Orv");
  s.Append("anta Tressel", 4);
  EXPECT_STREQ(s.Get(), "Orvanta");
  s.Append(nullptr);
  s.Append(" Tressel");
  EXPECT_STREQ(s.Get(), "Orvanta Tressel");
  EXPECT_EQ(s.GetLength(), 15);
  // A limit longer than the text stops at the terminator (no read past it).
  s.Set("ab", 100);
  EXPECT_EQ(s.GetLength(), 2);
  s.SetLen(1);
  EXPECT_STREQ(s.Get(), "a");
  s.SetLen(10);
  EXPECT_STREQ(s.Get(), "a");
  s.Set(nullptr);
  EXPECT_STREQ(s.Get(), "");
}

TEST(WdlString, SetFormattedCutsToMaxlenMinusOne) {
  WDL_String s;
  s.SetFormatted(52, "%2.1f dB", -3.0);
  EXPECT_STREQ(s.Get(), "-3.0 dB");
  s.SetFormatted(4, "%d", 123456);
  EXPECT_STREQ(s.Get(), "123");
  s.AppendFormatted(0, "-%s", "x");
  EXPECT_STREQ(s.Get(), "123-x");
  std::string longText(5000, 'q');
  s.SetFormatted(0, "%s", longText.c_str());
  EXPECT_EQ(s.GetLength(), 5000);
}

// Numbers must come out with a '.' whatever locale the host process runs in.
TEST(CLocaleFormat, IgnoresACommaDecimalProcessLocale) {
  std::string old = std::setlocale(LC_NUMERIC, nullptr);
  if (!tressel_test::SetCommaDecimalLocale()) {
    std::setlocale(LC_NUMERIC, old.c_str());
    GTEST_SKIP() << "no comma-decimal locale available";
  }
  char check[16];
  std::snprintf(check, sizeof(check), "%.1f", 3.5);
  char buf[16];
  CLocaleSnprintf(buf, sizeof(buf), "%.2f", 3.54);
  WDL_String s;
  s.SetFormatted(0, "%2.1f dB", -1.5);
  std::setlocale(LC_NUMERIC, old.c_str());
  EXPECT_STREQ(check, "3,5"); // the locale is really comma-decimal
  EXPECT_STREQ(buf, "3.54");
  EXPECT_STREQ(s.Get(), "-1.5 dB");
}

TEST(CLocaleFormat, SnprintfTerminatesCutText) {
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(CLocaleSnprintf(buf, sizeof(buf), "%s", "abcdef"), 6);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(CLocaleSnprintf(nullptr, 0, "%d", 42), 2);
}

namespace {
struct Tracked {
  explicit Tracked(std::vector<int>* log, int id) : mLog(log), mId(id) {}
  ~Tracked() { mLog->push_back(mId); }
  std::vector<int>* mLog;
  int mId;
};
} // namespace

TEST(WdlPtrList, DeleteAndEmptyOwnOnlyWhenAsked) {
  std::vector<int> deleted;
  WDL_PtrList<Tracked> list;
  Tracked keep(&deleted, 99);
  for (int i = 0; i < 4; ++i)
    list.Add(new Tracked(&deleted, i));
  list.Insert(2, &keep);
  ASSERT_EQ(list.GetSize(), 5);
  EXPECT_EQ(list.Get(2), &keep);
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Find(&keep), 2);
  list.Delete(2, false); // not owned: stays alive
  EXPECT_TRUE(deleted.empty());
  list.Delete(7, true); // out of range: nothing
  list.Delete(0, true);
  EXPECT_EQ(deleted, std::vector<int>({0}));
  list.Empty(true); // the last entry first
  EXPECT_EQ(deleted, std::vector<int>({0, 3, 2, 1}));
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(WdlHeapBuf, ResizeKeepsContentsAndZeroesNewBytes) {
  WDL_HeapBuf buf;
  EXPECT_EQ(buf.Get(), nullptr);
  auto* p = static_cast<unsigned char*>(buf.Resize(4));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abcd", 4);
  buf.Resize(2);
  p = static_cast<unsigned char*>(buf.Resize(1000));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(buf.GetSize(), 1000);
  EXPECT_EQ(std::memcmp(p, "ab", 2), 0);
  for (int i = 2; i < 1000; ++i)
    ASSERT_EQ(p[i], 0) << i;
  WDL_HeapBuf copy(buf);
  EXPECT_EQ(copy.GetSize(), 1000);
  EXPECT_EQ(std::memcmp(copy.Get(), p, 1000), 0);
  EXPECT_EQ(buf.Resize(-5), nullptr);
  EXPECT_EQ(buf.GetSize(), 0);
}

TEST(WdlMutex, IsRecursiveAndExcludesOtherThreads) {
  WDL_Mutex m;
  m.Enter();
  {
    WDL_MutexLock again(&m); // the same thread enters again without blocking
    std::atomic<bool> otherGot{true};
    std::thread([&] {
      otherGot = m.TryEnter();
      if (otherGot) m.Leave();
    }).join();
    EXPECT_FALSE(otherGot);
  }
  m.Leave();
  std::atomic<bool> otherGot{false};
  std::thread([&] {
    otherGot = m.TryEnter();
    if (otherGot) m.Leave();
  }).join();
  EXPECT_TRUE(otherGot);
  WDL_MutexLock none(static_cast<WDL_Mutex*>(nullptr));
}

// A thread that leaves and enters again at once, as the audio thread does when blocks run back to
// back: with EnterGivingWay, a thread already waiting in Enter takes the mutex before that thread's
// next entry, every time; a nested EnterGivingWay of the holder returns at once (it must not wait
// for a thread that waits for it).
TEST(WdlMutex, EnteringAgainGivesWayToAWaitingThread) {
  WDL_Mutex m;
  for (int round = 0; round < 100; ++round) {
    std::atomic<int> holds{0};
    int holdsBeforeWaiter = -1;
    m.EnterGivingWay();
    std::thread waiter([&] {
      m.Enter();
      holdsBeforeWaiter = holds.load();
      m.Leave();
    });
    while (!m.Wanted())
      std::this_thread::yield();
    m.EnterGivingWay(); // nested: returns although a thread waits
    m.Leave();
    for (int i = 0; i < 100; ++i) { // back to back
      m.Leave();
      m.EnterGivingWay();
      ++holds;
    }
    m.Leave();
    waiter.join();
    EXPECT_EQ(holdsBeforeWaiter, 0) << round;
  }
  EXPECT_FALSE(m.Wanted());
}
