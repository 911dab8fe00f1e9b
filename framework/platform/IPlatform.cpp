#include "framework/platform/IPlatform.h"

#include "framework/platform/LinuxPlatform.h"

#include <atomic>

namespace {
std::atomic<IPlatform*> gCurrent{nullptr};

IPlatform* BuiltIn() {
  static LinuxPlatform platform;
  return &platform;
}
} // namespace

IPlatform* IPlatform::Current() {
  IPlatform* p = gCurrent.load(std::memory_order_acquire);
  return p ? p : BuiltIn();
}

void IPlatform::SetCurrent(IPlatform* p) {
  gCurrent.store(p, std::memory_order_release);
}
