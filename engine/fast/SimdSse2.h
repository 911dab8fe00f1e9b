#pragma once
// Two-lane SSE2 wrapper (the baseline x86-64 instruction set). Included only by the SSE2 kernel
// translation unit and the benchmark's limit probe, after their target pragma.

#include <immintrin.h>

namespace {

struct VecSse2 {
  using T = __m128d;
  using M = __m128d;
  // How the cascade moves outputs one lane up: rotate each vector and blend in lane 0 (true), or
  // one two-source shift per vector (false).
  static constexpr bool kRotateThenBlend = false;
  static constexpr int N = 2;

  static T load(const double* p) { return _mm_load_pd(p); }
  static void store(double* p, T v) { _mm_store_pd(p, v); }
  static T loadu(const double* p) { return _mm_loadu_pd(p); }
  static void storeu(double* p, T v) { _mm_storeu_pd(p, v); }
  static T set1(double v) { return _mm_set1_pd(v); }
  static T add(T a, T b) { return _mm_add_pd(a, b); }
  static T sub(T a, T b) { return _mm_sub_pd(a, b); }
  static T mul(T a, T b) { return _mm_mul_pd(a, b); }
  static T div(T a, T b) { return _mm_div_pd(a, b); }
  static T sqrt(T a) { return _mm_sqrt_pd(a); }
  static T abs(T a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static T max(T a, T b) { return _mm_max_pd(a, b); }
  static M lt(T a, T b) { return _mm_cmplt_pd(a, b); }
  static M le(T a, T b) { return _mm_cmple_pd(a, b); }
  static M gt(T a, T b) { return _mm_cmpgt_pd(a, b); }
  static M both(M a, M b) { return _mm_and_pd(a, b); }
  static T select(M m, T a, T b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static T zeroIf(M m, T a) { return _mm_andnot_pd(m, a); }
  static T bitAnd(T a, T mask) { return _mm_and_pd(a, mask); }
  static T rotateUp(T v) { return _mm_shuffle_pd(v, v, 0x1); }
  static T withFirst(T a, T b) { return _mm_move_sd(a, b); }
  static T shiftIn(T prev, T cur) { return _mm_shuffle_pd(prev, cur, 0x1); }
  // Pair moves of the paired cascade (one filter = lanes 2f, 2f + 1): pair 0 from prev's last
  // pair (or the next samples l, r), pair f from cur's pair f - 1.
  static T pairShiftIn(T prev, T /*cur*/) { return prev; }
  static T pairInject(double l, double r, T /*cur*/) { return _mm_set_pd(r, l); }
  // y, or +0.0 when |y| < threshold (a NaN is kept).
  static T flushTiny(T y, T threshold) { return _mm_andnot_pd(_mm_cmplt_pd(abs(y), threshold), y); }
};

} // namespace
