/*
 * Keeps the current platform in one atomic pointer; null means the built-in one, fetched only when
 * asked for.
 */
#include "framework/platform/IPlatform.h"

#include "framework/platform/BuiltInPlatform.h"

#include <atomic>

namespace {
std::atomic<IPlatform*> gCurrent{nullptr};
} // namespace

IPlatform* IPlatform::Current() {
  IPlatform* p = gCurrent.load(std::memory_order_acquire);
  return p ? p : &BuiltInPlatform();
}

void IPlatform::SetCurrent(IPlatform* p) {
  gCurrent.store(p, std::memory_order_release);
}
