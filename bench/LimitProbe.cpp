// Each step runs kChains add chains and kChains multiply chains one operation further. The add
// chains alternately add and subtract a constant, the multiply chains alternately multiply by
// 1 + 2^-30 and 1 - 2^-30, so every value stays a normal number near its start however long the
// run. The constants come through a volatile, so the compiler cannot fold an operation away.

#include "LimitProbe.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/fast/SimdScalar.h"

namespace {

constexpr int kChains = 6; // per kind: 12 independent chains in all

volatile double gAddend = 1.0 / 1024.0;
volatile double gUp = 1.0 + 1.0 / 1073741824.0;
volatile double gDown = 1.0 - 1.0 / 1073741824.0;

namespace scalar {
#include "LimitProbeSteps.h"
} // namespace scalar

} // namespace

// Each vector wrapper is the kernels' own, included inside its instruction set's target region.
#if defined(__x86_64__) || defined(__i386__)
#pragma GCC push_options
#pragma GCC target("sse2")
#include "engine/fast/SimdSse2.h"
namespace {
namespace sse2 {
#include "LimitProbeSteps.h"
} // namespace sse2
} // namespace
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx,avx2")
#include "engine/fast/SimdAvx2.h"
namespace {
namespace avx2 {
#include "LimitProbeSteps.h"
} // namespace avx2
} // namespace
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx,avx2,avx512f")
#include "engine/fast/SimdAvx512.h"
namespace {
namespace avx512 {
#include "LimitProbeSteps.h"
} // namespace avx512
} // namespace
#pragma GCC pop_options
#endif

namespace {

int Lanes(FastKernel k) {
  switch (k) {
#if defined(__x86_64__) || defined(__i386__)
  case FastKernel::Sse2:
    return VecSse2::N;
  case FastKernel::Avx2:
    return VecAvx2::N;
  case FastKernel::Avx512:
    return VecAvx512::N;
#else
  case FastKernel::Sse2:
  case FastKernel::Avx2:
  case FastKernel::Avx512:
#endif
  case FastKernel::Portable:
    break;
  }
  return VecScalar::N;
}

} // namespace

int LimitProbeOpsPerStep(FastKernel k) {
  return 2 * kChains * Lanes(k);
}

double RunLimitProbe(FastKernel k, int64_t steps) {
#if defined(__x86_64__) || defined(__i386__)
  switch (k) {
  case FastKernel::Sse2:
    return sse2::ProbeT<VecSse2>(steps);
  case FastKernel::Avx2:
    return avx2::ProbeT<VecAvx2>(steps);
  case FastKernel::Avx512:
    return avx512::ProbeT<VecAvx512>(steps);
  case FastKernel::Portable:
    break;
  }
#endif
  return scalar::ProbeT<VecScalar>(steps);
}
