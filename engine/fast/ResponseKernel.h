#pragma once
// The response evaluation over points, written once for every vector wrapper V. Points run in the
// lanes; filters run in index order, so every product P = P * m keeps its order per point and the
// result is bit-identical to the point-by-point evaluation. Included only by kernel translation
// units (after their target pragma); everything here has internal linkage.

#include "engine/fast/FastPlan.h"

namespace {

template <class V>
void EvaluateResponseT(const ResponseFilterList& f, const ResponseTrigTable& trig, double* left,
                       double* right) {
  using T = typename V::T;
  constexpr int kTile = 4; // vectors per tile: independent divisions in flight
  constexpr int kStep = kTile * V::N;
  static_assert(kResponsePointsPadded % kStep == 0);
  const T one = V::set1(1.0);
  for (int j0 = 0; j0 < kResponsePointsPadded; j0 += kStep) {
    T pl[kTile];
    T pr[kTile];
#pragma GCC unroll 8
    for (int v = 0; v < kTile; ++v) {
      pl[v] = one;
      pr[v] = one;
    }
    for (int i = 0; i < f.count; ++i) {
      T m[kTile];
      if (f.peaking[i]) {
        const T c0 = V::set1(f.k[0][i]);
        const T width = V::set1(f.k[1][i]);
        const T s0 = V::set1(f.k[2][i]);
        const T gg = V::set1(f.k[3][i]);
#pragma GCC unroll 8
        for (int v = 0; v < kTile; ++v) {
          const int j = j0 + v * V::N;
          const T cw = V::load(trig.mCosW + j);
          const T sw = V::load(trig.mSinW + j);
          // d = ((c0 - cos w) * (A * 2Q)) / (sin w * s0); m = 1 + g (g + 2) / (d d + 1).
          const T d = V::div(V::mul(V::sub(c0, cw), width), V::mul(sw, s0));
          m[v] = V::add(one, V::div(gg, V::add(V::mul(d, d), one)));
        }
      } else {
        const T n0 = V::set1(f.k[0][i]);
        const T n1 = V::set1(f.k[1][i]);
        const T n2 = V::set1(f.k[2][i]);
        const T d0 = V::set1(f.k[3][i]);
        const T d1 = V::set1(f.k[4][i]);
        const T d2 = V::set1(f.k[5][i]);
#pragma GCC unroll 8
        for (int v = 0; v < kTile; ++v) {
          const int j = j0 + v * V::N;
          const T c1 = V::load(trig.mCos1 + j);
          const T c2 = V::load(trig.mCos2 + j);
          const T num = V::add(V::add(n0, V::mul(n1, c1)), V::mul(n2, c2));
          const T den = V::add(V::add(d0, V::mul(d1, c1)), V::mul(d2, c2));
          m[v] = V::div(num, den);
        }
      }
      const int32_t ch = f.channels[i];
      if (ch & 1)
#pragma GCC unroll 8
        for (int v = 0; v < kTile; ++v)
          pl[v] = V::mul(pl[v], m[v]);
      if (ch & 2)
#pragma GCC unroll 8
        for (int v = 0; v < kTile; ++v)
          pr[v] = V::mul(pr[v], m[v]);
    }
#pragma GCC unroll 8
    for (int v = 0; v < kTile; ++v) {
      V::store(left + j0 + v * V::N, V::sqrt(pl[v]));
      V::store(right + j0 + v * V::N, V::sqrt(pr[v]));
    }
  }
}

} // namespace
