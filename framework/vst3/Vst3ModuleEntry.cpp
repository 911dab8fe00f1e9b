// The Linux module hooks a host calls right after loading the bundle's binary and right before
// unloading it. Calls are counted: the start hook runs on the first entry, the end hook on the
// matching last exit.
#include <mutex>

#include "framework/vst3/Vst3Entry.h"

namespace {
std::mutex gEntryMutex;
int gEntryCount = 0;
} // namespace

// Host thread. The argument is the host's handle of the loaded binary (unused).
TRESSEL_VST3_EXPORT bool ModuleEntry(void*) {
  std::lock_guard<std::mutex> lock(gEntryMutex);
  if (gEntryCount == 0 && !InitModule()) return false;
  ++gEntryCount;
  return true;
}

// Host thread. An exit without a matching entry does nothing and reports failure.
TRESSEL_VST3_EXPORT bool ModuleExit() {
  std::lock_guard<std::mutex> lock(gEntryMutex);
  if (gEntryCount == 0) return false;
  if (--gEntryCount == 0) return DeinitModule();
  return true;
}
