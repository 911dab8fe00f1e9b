#pragma once
// Eight-lane AVX-512 (foundation subset) wrapper. Included only by the AVX-512 kernel translation
// unit and the benchmark's limit probe, after their target pragma (no fused multiply-add is ever
// emitted: contraction is off).

#include <immintrin.h>

namespace {

struct VecAvx512 {
  using T = __m512d;
  using M = __mmask8;
  // How the cascade moves outputs one lane up: rotate each vector and blend in lane 0 (true), or
  // one two-source shift per vector (false).
  static constexpr bool kRotateThenBlend = false;
  static constexpr int N = 8;

  static T load(const double* p) { return _mm512_load_pd(p); }
  static void store(double* p, T v) { _mm512_store_pd(p, v); }
  static T loadu(const double* p) { return _mm512_loadu_pd(p); }
  static void storeu(double* p, T v) { _mm512_storeu_pd(p, v); }
  static T set1(double v) { return _mm512_set1_pd(v); }
  static T add(T a, T b) { return _mm512_add_pd(a, b); }
  static T sub(T a, T b) { return _mm512_sub_pd(a, b); }
  static T mul(T a, T b) { return _mm512_mul_pd(a, b); }
  static T div(T a, T b) { return _mm512_div_pd(a, b); }
  static T sqrt(T a) { return _mm512_sqrt_pd(a); }
  static T abs(T a) {
    return _mm512_castsi512_pd(
        _mm512_and_epi64(_mm512_castpd_si512(a), _mm512_set1_epi64(0x7fffffffffffffffLL)));
  }
  static T max(T a, T b) { return _mm512_max_pd(a, b); }
  static M lt(T a, T b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static M le(T a, T b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
  static M gt(T a, T b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  static M both(M a, M b) { return static_cast<M>(a & b); }
  static T select(M m, T a, T b) { return _mm512_mask_blend_pd(m, b, a); }
  static T zeroIf(M m, T a) { return _mm512_maskz_mov_pd(static_cast<M>(~m), a); }
  static T bitAnd(T a, T mask) {
    return _mm512_castsi512_pd(_mm512_and_epi64(_mm512_castpd_si512(a), _mm512_castpd_si512(mask)));
  }
  static T rotateUp(T v) {
    return _mm512_permutexvar_pd(_mm512_set_epi64(6, 5, 4, 3, 2, 1, 0, 7), v);
  }
  static T withFirst(T a, T b) { return _mm512_mask_blend_pd(0x1, a, b); }
  static T shiftIn(T prev, T cur) {
    return _mm512_castsi512_pd(
        _mm512_alignr_epi64(_mm512_castpd_si512(cur), _mm512_castpd_si512(prev), 7));
  }
  // y, or +0.0 when |y| < threshold (a NaN is kept).
  static T flushTiny(T y, T threshold) { return zeroIf(lt(abs(y), threshold), y); }
};

} // namespace
