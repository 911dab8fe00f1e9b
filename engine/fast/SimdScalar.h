#pragma once
// One-lane stand-in for a vector register: the portable kernel, and the reference shape of the
// operations every wider wrapper provides. Included only by the kernel translation units and the
// benchmark's limit probe.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct VecScalar {
  using T = double;
  using M = bool;
  // How the cascade moves outputs one lane up: rotate each vector and blend in lane 0 (true), or
  // one two-source shift per vector (false).
  static constexpr bool kRotateThenBlend = false;
  static constexpr int N = 1;

  static T load(const double* p) { return *p; }
  static void store(double* p, T v) { *p = v; }
  static T loadu(const double* p) { return *p; }
  static void storeu(double* p, T v) { *p = v; }
  static T set1(double v) { return v; }
  static T add(T a, T b) { return a + b; }
  static T sub(T a, T b) { return a - b; }
  static T mul(T a, T b) { return a * b; }
  static T div(T a, T b) { return a / b; }
  static T sqrt(T a) { return std::sqrt(a); }
  static T abs(T a) { return std::fabs(a); }
  // (a > b) ? a : b, so a NaN in a is never taken.
  static T max(T a, T b) { return a > b ? a : b; }
  static M lt(T a, T b) { return a < b; }
  static M le(T a, T b) { return a <= b; }
  static M gt(T a, T b) { return a > b; }
  static M both(M a, M b) { return a && b; }
  static T select(M m, T a, T b) { return m ? a : b; }
  // m ? +0.0 : a.
  static T zeroIf(M m, T a) { return m ? 0.0 : a; }
  static T bitAnd(T a, T mask) {
    uint64_t x, k;
    std::memcpy(&x, &a, 8);
    std::memcpy(&k, &mask, 8);
    x &= k;
    std::memcpy(&a, &x, 8);
    return a;
  }
  // [v[N - 1], v[0], ..., v[N - 2]].
  static T rotateUp(T v) { return v; }
  // Lane 0 of b, the other lanes of a.
  static T withFirst(T /*a*/, T b) { return b; }
  // [prev[N - 1], cur[0], ..., cur[N - 2]]: one step of the cascade wavefront.
  static T shiftIn(T prev, T /*cur*/) { return prev; }
  // y, or +0.0 when |y| < threshold (a NaN is kept).
  static T flushTiny(T y, T threshold) { return std::fabs(y) < threshold ? 0.0 : y; }
};

} // namespace
