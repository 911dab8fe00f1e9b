#include "framework/platform/win32/ModuleInstance.h"

#include <atomic>

namespace {
std::atomic<HINSTANCE> gInstance{nullptr};
} // namespace

void SetModuleInstance(HINSTANCE instance) {
  gInstance.store(instance, std::memory_order_release);
}

HINSTANCE ModuleInstance() {
  return gInstance.load(std::memory_order_acquire);
}
