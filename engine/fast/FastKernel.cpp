/*
 * Decides which kernel's function table callers get. A kernel is available when its table is built
 * in and the processor supports it; the automatic choice takes the widest one and is worked out
 * once. An atomic override is read at every lookup, so forcing or clearing a kernel affects later
 * lookups, not table pointers already fetched.
 */
#include "engine/fast/FastKernel.h"

#include "engine/fast/KernelTable.h"

#include <atomic>

namespace {

// -1: automatic; otherwise the FastKernel value forced by a test or benchmark.
std::atomic<int32_t> gForcedKernel{-1};

bool ProcessorHas(FastKernel k) {
#if defined(__x86_64__) || defined(__i386__)
  // Needed before __builtin_cpu_supports when this is reached from a static constructor.
  __builtin_cpu_init();
  switch (k) {
  case FastKernel::Portable:
    return true;
  case FastKernel::Sse2:
    return __builtin_cpu_supports("sse2");
  case FastKernel::Avx2:
    return __builtin_cpu_supports("avx2");
  case FastKernel::Avx512:
    return __builtin_cpu_supports("avx512f");
  }
  return false;
#else
  return k == FastKernel::Portable;
#endif
}

FastKernel WidestAvailable() {
  static const FastKernel widest = [] {
    for (FastKernel k : {FastKernel::Avx512, FastKernel::Avx2, FastKernel::Sse2})
      if (FastKernelAvailable(k)) return k;
    return FastKernel::Portable;
  }();
  return widest;
}

} // namespace

bool FastKernelAvailable(FastKernel k) {
  return KernelTableFor(k) != nullptr && ProcessorHas(k);
}

FastKernel ActiveFastKernel() {
  const int32_t forced = gForcedKernel.load(std::memory_order_relaxed);
  // A value of 0 or more was stored by ForceFastKernel after its availability check, so the cast
  // names a runnable kernel.
  return forced >= 0 ? static_cast<FastKernel>(forced) : WidestAvailable();
}

bool ForceFastKernel(FastKernel k) {
  // A refused request leaves any earlier forced kernel in place.
  if (!FastKernelAvailable(k)) return false;
  gForcedKernel.store(static_cast<int32_t>(k), std::memory_order_relaxed);
  return true;
}

void ClearForcedFastKernel() {
  gForcedKernel.store(-1, std::memory_order_relaxed);
}

const char* FastKernelName(FastKernel k) {
  switch (k) {
  case FastKernel::Portable:
    return "portable";
  case FastKernel::Sse2:
    return "sse2";
  case FastKernel::Avx2:
    return "avx2";
  case FastKernel::Avx512:
    return "avx512";
  }
  return "unknown";
}

const FastKernelTable* KernelTableFor(FastKernel k) {
  switch (k) {
  case FastKernel::Portable:
    return &kPortableKernels;
#if defined(__x86_64__) || defined(__i386__)
  case FastKernel::Sse2:
    return &kSse2Kernels;
  case FastKernel::Avx2:
    return &kAvx2Kernels;
  case FastKernel::Avx512:
    return &kAvx512Kernels;
#else
  // On other processors the vector kernels yield nullptr, which makes FastKernelAvailable false
  // for them.
  default:
    break;
#endif
  }
  return nullptr;
}

const FastKernelTable* ActiveKernelTable() {
  return KernelTableFor(ActiveFastKernel());
}

const FastKernelTable* DesignKernelTable() {
  static const bool fourLanes = FastKernelAvailable(FastKernel::Avx2);
  // With nothing forced on an AVX-512 processor, the design gets Avx2 while ActiveKernelTable
  // gives Avx512.
  if (gForcedKernel.load(std::memory_order_relaxed) < 0 && fourLanes)
    return KernelTableFor(FastKernel::Avx2);
  return ActiveKernelTable();
}
