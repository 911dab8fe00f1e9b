/*
 * Constructs plug-in instances under one shared lock, the non-throwing creator wrapping the
 * throwing one.
 */
#include "core/PlugFactory.h"

#include <new>

#include "core/IPlugEffect.h"
#include "framework/wdl/WDL_Mutex.h"

namespace tressel {

WDL_Mutex& CreationLock() {
  static WDL_Mutex lock;
  return lock;
}

IPlugEffect* MakePlug(IPlugInstanceInfo info) {
  WDL_MutexLock lock(CreationLock());
  return new IPlugEffect(info);
}

IPlugEffect* TryMakePlug(IPlugInstanceInfo info) noexcept {
  try {
    return MakePlug(info);
  } catch (...) {
    // Unwinding has already released MakePlug's hold on the lock here.
    return nullptr;
  }
}

} // namespace tressel
