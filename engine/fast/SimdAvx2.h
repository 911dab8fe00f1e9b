#pragma once
// Four-lane AVX2 wrapper. Included only by the AVX2 kernel translation unit and the benchmark's
// limit probe, after their target pragma (AVX and AVX2 only: no fused multiply-add).

#include <immintrin.h>

namespace {

struct VecAvx2 {
  using T = __m256d;
  using M = __m256d;
  // How the cascade moves outputs one lane up: rotate each vector and blend in lane 0 (true), or
  // one two-source shift per vector (false).
  static constexpr bool kRotateThenBlend = true;
  static constexpr int N = 4;

  static T load(const double* p) { return _mm256_load_pd(p); }
  static void store(double* p, T v) { _mm256_store_pd(p, v); }
  static T loadu(const double* p) { return _mm256_loadu_pd(p); }
  static void storeu(double* p, T v) { _mm256_storeu_pd(p, v); }
  static T set1(double v) { return _mm256_set1_pd(v); }
  static T add(T a, T b) { return _mm256_add_pd(a, b); }
  static T sub(T a, T b) { return _mm256_sub_pd(a, b); }
  static T mul(T a, T b) { return _mm256_mul_pd(a, b); }
  static T div(T a, T b) { return _mm256_div_pd(a, b); }
  static T sqrt(T a) { return _mm256_sqrt_pd(a); }
  static T abs(T a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static T max(T a, T b) { return _mm256_max_pd(a, b); }
  static M lt(T a, T b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static M le(T a, T b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static M gt(T a, T b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static M both(M a, M b) { return _mm256_and_pd(a, b); }
  static T select(M m, T a, T b) { return _mm256_blendv_pd(b, a, m); }
  static T zeroIf(M m, T a) { return _mm256_andnot_pd(m, a); }
  static T bitAnd(T a, T mask) { return _mm256_and_pd(a, mask); }
  static T rotateUp(T v) { return _mm256_permute4x64_pd(v, 0x93); }
  static T withFirst(T a, T b) { return _mm256_blend_pd(a, b, 0x1); }
  static T shiftIn(T prev, T cur) {
    // [prev2, prev3, cur0, cur1], then pick [prev3, cur0, cur1, cur2].
    const T t = _mm256_permute2f128_pd(cur, prev, 0x03);
    return _mm256_shuffle_pd(t, cur, 0x5);
  }
  // Pair moves of the paired cascade (one filter = lanes 2f, 2f + 1): pair 0 from prev's last
  // pair (or the next samples l, r), pair f from cur's pair f - 1.
  static T pairShiftIn(T prev, T cur) { return _mm256_permute2f128_pd(prev, cur, 0x21); }
  static T pairInject(double l, double r, T cur) {
    return _mm256_permute2f128_pd(_mm256_castpd128_pd256(_mm_set_pd(r, l)), cur, 0x20);
  }
  // y, or +0.0 when |y| < threshold (a NaN is kept). The magnitude test runs on the integer
  // unit: for non-negative doubles the order of the bit patterns is the order of the values, and
  // every NaN pattern lies above the threshold's.
  static T flushTiny(T y, T threshold) {
    const __m256i magnitude = _mm256_castpd_si256(abs(y));
    const __m256i tiny = _mm256_cmpgt_epi64(_mm256_castpd_si256(threshold), magnitude);
    return _mm256_andnot_pd(_mm256_castsi256_pd(tiny), y);
  }
};

} // namespace
