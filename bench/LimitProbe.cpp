// Each step runs kChains add chains and kChains multiply chains one operation further. The add
// chains alternately add and subtract a constant, the multiply chains alternately multiply by
// 1 + 2^-30 and 1 - 2^-30, so every value stays a normal number near its start however long the
// run. The constants come through a volatile, so the compiler cannot fold an operation away.

#include "LimitProbe.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr int kChains = 6; // per kind: 12 independent chains in all

volatile double gAddend = 1.0 / 1024.0;
volatile double gUp = 1.0 + 1.0 / 1073741824.0;
volatile double gDown = 1.0 - 1.0 / 1073741824.0;

struct Scalar {
  using T = double;
  static T set1(double v) { return v; }
  static T add(T a, T b) { return a + b; }
  static T sub(T a, T b) { return a - b; }
  static T mul(T a, T b) { return a * b; }
  static double sum(T a) { return a; }
};
namespace scalar {
#include "LimitProbeSteps.h"
} // namespace scalar

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC push_options
#pragma GCC target("sse2")
struct Sse2 {
  using T = __m128d;
  static T set1(double v) { return _mm_set1_pd(v); }
  static T add(T a, T b) { return _mm_add_pd(a, b); }
  static T sub(T a, T b) { return _mm_sub_pd(a, b); }
  static T mul(T a, T b) { return _mm_mul_pd(a, b); }
  static double sum(T a) {
    alignas(16) double l[2];
    _mm_store_pd(l, a);
    return l[0] + l[1];
  }
};
namespace sse2 {
#include "LimitProbeSteps.h"
} // namespace sse2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx,avx2")
struct Avx2 {
  using T = __m256d;
  static T set1(double v) { return _mm256_set1_pd(v); }
  static T add(T a, T b) { return _mm256_add_pd(a, b); }
  static T sub(T a, T b) { return _mm256_sub_pd(a, b); }
  static T mul(T a, T b) { return _mm256_mul_pd(a, b); }
  static double sum(T a) {
    alignas(32) double l[4];
    _mm256_store_pd(l, a);
    return l[0] + l[1] + l[2] + l[3];
  }
};
namespace avx2 {
#include "LimitProbeSteps.h"
} // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx,avx2,avx512f")
struct Avx512 {
  using T = __m512d;
  static T set1(double v) { return _mm512_set1_pd(v); }
  static T add(T a, T b) { return _mm512_add_pd(a, b); }
  static T sub(T a, T b) { return _mm512_sub_pd(a, b); }
  static T mul(T a, T b) { return _mm512_mul_pd(a, b); }
  static double sum(T a) {
    alignas(64) double l[8];
    _mm512_store_pd(l, a);
    return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
  }
};
namespace avx512 {
#include "LimitProbeSteps.h"
} // namespace avx512
#pragma GCC pop_options
#endif

int Lanes(FastKernel k) {
  switch (k) {
  case FastKernel::Sse2:
    return 2;
  case FastKernel::Avx2:
    return 4;
  case FastKernel::Avx512:
    return 8;
  case FastKernel::Portable:
    break;
  }
  return 1;
}

} // namespace

int LimitProbeOpsPerStep(FastKernel k) {
  return 2 * kChains * Lanes(k);
}

double RunLimitProbe(FastKernel k, int64_t steps) {
#if defined(__x86_64__) || defined(__i386__)
  switch (k) {
  case FastKernel::Sse2:
    return sse2::ProbeT<Sse2>(steps);
  case FastKernel::Avx2:
    return avx2::ProbeT<Avx2>(steps);
  case FastKernel::Avx512:
    return avx512::ProbeT<Avx512>(steps);
  case FastKernel::Portable:
    break;
  }
#endif
  return scalar::ProbeT<Scalar>(steps);
}
