// The reference count of our VST3 objects. Any thread.
#pragma once

#include <atomic>

#include "framework/vst3/abi/Types.h"

namespace vst3 {

// Drops one reference from count and tells in left how many remain; false (and nothing changed)
// when count is 0 already: a host that releases once too often is refused rather than served a
// second deletion. The caller deletes its object when this returns true with left 0.
inline bool DropReference(std::atomic<uint32>& count, uint32& left) {
  uint32 now = count.load();
  do {
    if (now == 0) return false;
  } while (!count.compare_exchange_weak(now, now - 1));
  left = now - 1;
  return true;
}

} // namespace vst3
