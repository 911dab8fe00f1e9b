#pragma once
// The filter cascade of a stereo-linked bank (every active filter acts on both channels), written
// once for every vector wrapper V with at least two lanes. Each filter runs on a pair of lanes
// (left, right); consecutive filters of the cascade sit in consecutive pairs, one frame apart (the
// skewed wavefront of CascadeKernel.h, moved a pair of lanes per step). Both lanes of a pair
// share the filter's structure, so a vector whose filters all have the same structure can run that
// structure alone, without the switching masks (ByKind: it pays where vectors are narrow; wide
// vectors keep the branch-free form). Every lane evaluates the frame-by-frame form's
// operations in its order: output and states are bit-identical.
//
// Included only by kernel translation units (after their target pragma); internal linkage.

#include "engine/fast/FastPlan.h"

namespace {

enum class PairVectorKind { Mixed, Peaking, Shelf };

template <class V, int G, bool ByKind>
void RunPairGroupT(CascadePairs& c, const int first, const int real, double* const bufL,
                   double* const bufR, const int n) {
  using T = typename V::T;
  constexpr int N = V::N;
  constexpr int F = N / 2; // filters per vector
  static_assert(F >= 1 && (F & (F - 1)) == 0);
  const int skew = real - 1;                           // last real filter of the group
  const int tailPair = (skew - (G - 1) * F) & (F - 1); // its pair in the last vector
  const int base = 2 * first;
  T z1[G], z2[G], x[G], filterIndex[G];
  PairVectorKind kind[G];
  {
    alignas(64) double index[G * N];
    for (int l = 0; l < G * N; ++l)
      index[l] = l / 2;
    for (int g = 0; g < G; ++g) {
      z1[g] = V::load(c.z1 + base + g * N);
      z2[g] = V::load(c.z2 + base + g * N);
      x[g] = V::set1(0.0);
      filterIndex[g] = V::load(index + g * N);
      int peaks = 0;
      int filters = 0;
      for (int f = g * F; f < (g + 1) * F && f < real; ++f, ++filters)
        peaks += c.peaking[first + f] != 0 ? 1 : 0;
      kind[g] = peaks == filters ? PairVectorKind::Peaking
                                 : (peaks == 0 ? PairVectorKind::Shelf : PairVectorKind::Mixed);
    }
  }
  x[0] = V::pairInject(bufL[0], bufR[0], V::set1(0.0));
  const double* const b0 = c.b0 + base;
  const double* const b1 = c.b1 + base;
  const double* const b2 = c.b2 + base;
  const double* const a1 = c.a1 + base;
  const double* const a2 = c.a2 + base;
  const double* const keepShelf = c.keepShelf + base;
  const double* const keepPeak = c.keepPeak + base;

  auto step = [&]<bool Masked>(const int s) __attribute__((always_inline)) {
    const T threshold = V::set1(kFlushThreshold);
    T out[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const int l = g * N;
      const T xv = x[g];
      T y = V::add(V::mul(V::load(b0 + l), xv), z1[g]);
      y = V::flushTiny(y, threshold);
      const T q = V::sub(z2[g], V::mul(V::load(a1 + l), y));
      const T nz2 = V::sub(V::mul(V::load(b2 + l), xv), V::mul(V::load(a2 + l), y));
      T nz1;
      if (ByKind && !Masked && kind[g] == PairVectorKind::Peaking) {
        nz1 = q;
        out[g] = V::add(y, xv);
      } else if (ByKind && !Masked && kind[g] == PairVectorKind::Shelf) {
        nz1 = V::add(V::mul(V::load(b1 + l), xv), q);
        out[g] = y;
      } else {
        nz1 = V::add(V::mul(V::bitAnd(xv, V::load(keepShelf + l)), V::load(b1 + l)), q);
        out[g] = V::add(y, V::bitAnd(xv, V::load(keepPeak + l)));
      }
      if constexpr (Masked) {
        const T sd = V::set1(static_cast<double>(s));
        const T sdn = V::set1(static_cast<double>(s) - static_cast<double>(n));
        const auto valid = V::both(V::le(filterIndex[g], sd), V::gt(filterIndex[g], sdn));
        z1[g] = V::select(valid, nz1, z1[g]);
        z2[g] = V::select(valid, nz2, z2[g]);
      } else {
        z1[g] = nz1;
        z2[g] = nz2;
      }
    }
    const bool more = s + 1 < n;
    const double nextL = more ? bufL[s + 1] : 0.0;
    const double nextR = more ? bufR[s + 1] : 0.0;
    if (!Masked || s >= skew) {
      alignas(64) double tail[N];
      V::store(tail, out[G - 1]);
      bufL[s - skew] = tail[2 * tailPair];
      bufR[s - skew] = tail[2 * tailPair + 1];
    }
#pragma GCC unroll 8
    for (int g = G - 1; g > 0; --g)
      x[g] = V::pairShiftIn(out[g - 1], out[g]);
    x[0] = V::pairInject(nextL, nextR, out[0]);
  };

  const int steps = n + skew;
  if (skew <= n) {
    int s = 0;
    for (; s < skew; ++s)
      step.template operator()<true>(s);
    for (; s < n; ++s)
      step.template operator()<false>(s);
    for (; s < steps; ++s)
      step.template operator()<true>(s);
  } else {
    for (int s = 0; s < steps; ++s)
      step.template operator()<true>(s);
  }
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g) {
    V::store(c.z1 + base + g * N, z1[g]);
    V::store(c.z2 + base + g * N, z2[g]);
  }
}

// Splits the cascade into groups of at most MaxVectors vectors, as even as possible, and runs
// them in cascade order.
template <class V, int MaxVectors, bool ByKind>
void RunPairCascadeT(CascadePairs& c, double* bufL, double* bufR, int n) {
  static_assert(MaxVectors >= 1 && MaxVectors <= 8);
  constexpr int F = V::N / 2;
  const int vectors = (c.count + F - 1) / F;
  if (vectors == 0 || n <= 0) return;
  const int groups = (vectors + MaxVectors - 1) / MaxVectors;
  int filter = 0;
  for (int gi = 0; gi < groups; ++gi) {
    const int gv = vectors / groups + (gi < vectors % groups ? 1 : 0);
    const int real = c.count - filter < gv * F ? c.count - filter : gv * F;
    switch (gv) {
    case 1:
      RunPairGroupT<V, 1, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 2:
      if constexpr (MaxVectors >= 2) RunPairGroupT<V, 2, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 3:
      if constexpr (MaxVectors >= 3) RunPairGroupT<V, 3, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 4:
      if constexpr (MaxVectors >= 4) RunPairGroupT<V, 4, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 5:
      if constexpr (MaxVectors >= 5) RunPairGroupT<V, 5, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 6:
      if constexpr (MaxVectors >= 6) RunPairGroupT<V, 6, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 7:
      if constexpr (MaxVectors >= 7) RunPairGroupT<V, 7, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    case 8:
      if constexpr (MaxVectors >= 8) RunPairGroupT<V, 8, ByKind>(c, filter, real, bufL, bufR, n);
      break;
    default:
      break;
    }
    filter += gv * F;
  }
}

} // namespace
