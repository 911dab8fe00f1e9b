/*
 * Keeps the fault index in one process-wide atomic, so setting and reading need no lock.
 */
#include "core/TestHooks.h"

#include <atomic>

namespace tressel {
namespace {
std::atomic<int> gFaultAt{-1};
} // namespace

void SetConstructionFaultForTesting(int controlIndex) {
  gFaultAt.store(controlIndex);
}
int ConstructionFaultForTesting() {
  return gFaultAt.load();
}

} // namespace tressel
