// The recursive mutex of the framework (the plug-in lock is one) and its scoped holder.
#pragma once

#include <mutex>

// A recursive mutex: the thread that holds it may enter it again; each Enter needs a Leave.
// Any thread.
class WDL_Mutex {
public:
  WDL_Mutex() = default;
  WDL_Mutex(const WDL_Mutex&) = delete;
  WDL_Mutex& operator=(const WDL_Mutex&) = delete;

  // Blocks until the calling thread holds the mutex (at once when it already holds it).
  void Enter() { mMutex.lock(); }
  // Takes the mutex when that is possible without waiting; true when taken (then Leave).
  bool TryEnter() { return mMutex.try_lock(); }
  // Gives back one Enter of the calling thread.
  void Leave() { mMutex.unlock(); }

private:
  std::recursive_mutex mMutex;
};

// Holds a mutex for its own lifetime. A null mutex is allowed and does nothing.
class WDL_MutexLock {
public:
  explicit WDL_MutexLock(WDL_Mutex* pMutex) : mMutex(pMutex) {
    if (mMutex) mMutex->Enter();
  }
  explicit WDL_MutexLock(WDL_Mutex& mutex) : WDL_MutexLock(&mutex) {}
  ~WDL_MutexLock() {
    if (mMutex) mMutex->Leave();
  }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
  WDL_Mutex* mMutex;
};
