#pragma once
// The filter cascade of a stereo-linked bank (every active filter acts on both channels), written
// once for every vector wrapper V with at least two lanes. Each filter runs on a pair of lanes
// (left, right); consecutive filters of the cascade sit in consecutive pairs, one frame apart (the
// skewed wavefront of CascadeKernel.h, moved a pair of lanes per step). Both lanes of a pair
// share the filter's structure, so a vector whose filters all have the same structure runs that
// structure alone, without the switching masks (the by-structure form of LaneBiquadStep; the
// kernel units that use this cascade give the measurements that chose it). Every lane evaluates
// the frame-by-frame form's operations in its order: output and states are bit-identical.
//
// Included only by kernel translation units (after their target pragma); internal linkage.

#include "engine/fast/FastPlan.h"
#include "engine/fast/LaneBiquad.h"

#include <algorithm>

namespace {

template <class V, int G>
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
  VectorKind kind[G];
  LoadGroupStates<V, G>(c, base, z1, z2);
  {
    alignas(64) double index[G * N];
    for (int l = 0; l < G * N; ++l)
      index[l] = l / 2;
    for (int g = 0; g < G; ++g) {
      x[g] = V::set1(0.0);
      filterIndex[g] = V::load(index + g * N);
      kind[g] = KindOf(c.peaking + first, g * F, std::min((g + 1) * F, real));
    }
  }
  x[0] = V::pairInject(bufL[0], bufR[0], V::set1(0.0));
  const LaneCoefficients coefs{c.b0 + base, c.b1 + base,        c.b2 + base,      c.a1 + base,
                               c.a2 + base, c.keepShelf + base, c.keepPeak + base};

  auto step = [&]<bool Masked, int Lo, int Hi>(const int s) __attribute__((always_inline)) {
    const T threshold = V::set1(kFlushThreshold);
    T out[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      if (g < Lo || g >= Hi) {
        out[g] = x[g]; // left out of this step: reaches only lanes left out of the next
        continue;
      }
      out[g] = LaneBiquadStep<V, Masked, true>(coefs, g * N, kind[g], x[g], z1[g], z2[g],
                                               filterIndex[g], s, n, threshold);
    }
    const bool more = s + 1 < n;
    const double nextL = more ? bufL[s + 1] : 0.0;
    const double nextR = more ? bufR[s + 1] : 0.0;
    if (Hi == G && (!Masked || s >= skew)) {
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
  RunWavefront<G, F>(step, n, skew);
  StoreGroupStates<V, G>(c, base, z1, z2);
}

// Runs the cascade in groups of at most MaxVectors vectors, in cascade order; blocks of fewer
// than SlidingBelow frames as one wavefront (RunSlidingT).
template <class V, int MaxVectors, int SlidingBelow>
void RunPairCascadeT(CascadePairs& c, double* bufL, double* bufR, int n) {
  constexpr int F = V::N / 2;
  const int vectors = (c.count + F - 1) / F;
  if (vectors == 0 || n <= 0) return;
  if (n < SlidingBelow) {
    RunSlidingT<V, true>(c, bufL, bufR, n);
    return;
  }
  ForEachGroup<MaxVectors>(vectors, [&]<int G>(const int firstVector) {
    const int filter = firstVector * F;
    RunPairGroupT<V, G>(c, filter, std::min(c.count - filter, G * F), bufL, bufR, n);
  });
}

} // namespace
