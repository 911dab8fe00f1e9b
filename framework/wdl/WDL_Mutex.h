// The recursive mutex of the framework (the plug-in lock is one) and its scoped holder.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A recursive mutex: the thread that holds it may enter it again; each Enter needs a Leave.
// Any thread.
//
// The underlying mutex is not fair: a thread that leaves it and enters again at once (the audio
// thread when the host runs blocks back to back, as in an offline render) takes it again before a
// waiting thread has even woken, block after block. Such a thread enters with EnterGivingWay: when
// threads wait in Enter, it first blocks until as many of them have taken the mutex as were
// waiting, so that a waiting thread gets the mutex before the next such entry, that is within one
// hold (unless a thread that came later takes its turn). It blocks rather than spins, so that a
// thread of higher priority (an audio thread) leaves the processor to the one it waits for. With
// nobody waiting, EnterGivingWay costs two loads more than Enter and makes no system call of its
// own.
class WDL_Mutex {
public:
  WDL_Mutex() = default;
  WDL_Mutex(const WDL_Mutex&) = delete;
  WDL_Mutex& operator=(const WDL_Mutex&) = delete;

  // Blocks until the calling thread holds the mutex (at once when it already holds it).
  void Enter() {
    mWanted.fetch_add(1);
    mMutex.lock();
    mGranted.fetch_add(1);
    if (mGivingWay.load() > 0) {
      // Taking mTurnMutex between the count and the wake-up: a thread giving way is then either
      // before its check of mGranted, or already waiting.
      { std::lock_guard<std::mutex> turn(mTurnMutex); }
      mTurn.notify_all();
    }
    Took();
  }
  // Enter for a thread that enters again and again (see above). Gives way only when the calling
  // thread does not hold the mutex already (a nested entry returns at once, as Enter does).
  void EnterGivingWay() {
    if (mOwner.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
      const uint64_t waiting = mWanted.load();
      if (mGranted.load() < waiting) {
        mGivingWay.fetch_add(1);
        {
          std::unique_lock<std::mutex> turn(mTurnMutex);
          mTurn.wait(turn, [&] { return mGranted.load() >= waiting; });
        }
        mGivingWay.fetch_sub(1);
      }
    }
    mMutex.lock();
    Took();
  }
  // Takes the mutex when that is possible without waiting; true when taken (then Leave).
  bool TryEnter() {
    if (!mMutex.try_lock()) return false;
    Took();
    return true;
  }
  // Gives back one Enter of the calling thread.
  void Leave() {
    if (--mDepth == 0) mOwner.store(std::thread::id(), std::memory_order_relaxed);
    mMutex.unlock();
  }
  // True while some thread waits in Enter (a snapshot; for tests).
  bool Wanted() const { return mGranted.load() < mWanted.load(); }

private:
  void Took() {
    if (mDepth++ == 0) mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }

  std::recursive_mutex mMutex;
  // Entries begun and entries that took the mutex in Enter (EnterGivingWay and TryEnter count in
  // neither): their difference is the number of threads waiting there.
  std::atomic<uint64_t> mWanted{0};
  std::atomic<uint64_t> mGranted{0};
  // Threads blocked in EnterGivingWay, and what wakes them when a waiting thread has taken the
  // mutex. Enter counts mGranted before it reads mGivingWay, and a thread giving way counts itself
  // in mGivingWay before it reads mGranted: one of the two sees the other, so no wake-up is lost.
  std::atomic<int> mGivingWay{0};
  std::mutex mTurnMutex;
  std::condition_variable mTurn;
  // The holding thread (none when free) and its depth of entries; written by the holder only.
  std::atomic<std::thread::id> mOwner{};
  int mDepth = 0;
};

// Holds a mutex for its own lifetime. A null mutex is allowed and does nothing.
class WDL_MutexLock {
public:
  // Tag of the holder that enters with EnterGivingWay (the audio callback's).
  struct GivingWay {};

  explicit WDL_MutexLock(WDL_Mutex* pMutex) : mMutex(pMutex) {
    if (mMutex) mMutex->Enter();
  }
  explicit WDL_MutexLock(WDL_Mutex& mutex) : WDL_MutexLock(&mutex) {}
  WDL_MutexLock(WDL_Mutex& mutex, GivingWay) : mMutex(&mutex) { mMutex->EnterGivingWay(); }
  ~WDL_MutexLock() {
    if (mMutex) mMutex->Leave();
  }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
  WDL_Mutex* mMutex;
};
