#pragma once
// The filter cascade of one channel over a whole block, written once for every vector wrapper V.
//
// Each filter's output depends only on its own input sequence, so consecutive filters of the
// cascade run in consecutive lanes, one frame apart (a skewed wavefront): in step s, lane l runs
// frame s - l of its filter, and its output becomes the next lane's input in step s + 1. Every
// lane evaluates the same operations as the frame-by-frame form, in the same order, so the output
// and the states are bit-identical. A lane switches between the peaking structure and the shelf
// structure with bit masks (keep = all ones on the lanes of that structure, zero elsewhere):
//   y = b0 x + z1 (peaking: -((-x) b0) + z1, the same value), zeroed when |y| < 1e-100, so y is
//       never -0.0;
//   z1 = (x AND keepShelf) b1' + (z2 - a1 y), b1' = -0.0 on peaking lanes: the product is then
//       exactly -0.0, and adding -0.0 returns the other operand unchanged, zeros included;
//   z2 = b2' x - a2 y (peaking: b2' = -b0, so b2' x = (-x) b0);
//   out = y + (x AND keepPeak): on shelf lanes y + (+0.0), which is y since y is never -0.0.
// Included only by kernel translation units (after their target pragma); internal linkage.

#include "engine/fast/FastPlan.h"
#include "engine/fast/LaneBiquad.h"

#include <algorithm>

namespace {

// Runs one group of G vectors (lanes base .. base + G N - 1, of which `real` hold filters) over
// the block. Everything the steps carry lives in local variables, so it stays in registers: the
// only memory written per step is the block sample that leaves the group.
// ByKind: a vector whose real lanes all have the same structure runs that structure alone
// (without the switching masks) in the unmasked steps; it pays where many vectors hold one
// structure only (each kernel's unit says which form it takes and why).

template <class V, int G, bool ByKind>
void RunGroupT(CascadeLanes& c, const int base, const int real, double* const buf, const int n) {
  using T = typename V::T;
  constexpr int N = V::N;
  static_assert((N & (N - 1)) == 0, "lane counts are powers of two");
  const int skew = real - 1;                           // the last real lane lags the input by skew
  const int tailLane = (skew - (G - 1) * N) & (N - 1); // its lane in the last vector
  T z1[G], z2[G], x[G], laneIndex[G];
  VectorKind kind[G];
  LoadGroupStates<V, G>(c, base, z1, z2);
  {
    alignas(64) double index[G * N];
    for (int l = 0; l < G * N; ++l)
      index[l] = l;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      x[g] = V::set1(0.0);
      laneIndex[g] = V::load(index + g * N);
      kind[g] = KindOf(c.peaking + base, g * N, std::min((g + 1) * N, real));
    }
  }
  x[0] = V::shiftIn(V::set1(buf[0]), V::set1(0.0));
  const LaneCoefficients coefs{c.b0 + base, c.b1 + base,        c.b2 + base,      c.a1 + base,
                               c.a2 + base, c.keepShelf + base, c.keepPeak + base};

  // One wavefront step. Masked: only lanes whose frame s - l lies in the block change state.
  auto step = [&]<bool Masked, int Lo, int Hi>(const int s) __attribute__((always_inline)) {
    const T threshold = V::set1(kFlushThreshold);
    T out[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      if (g < Lo || g >= Hi) {
        out[g] = x[g]; // left out of this step: reaches only lanes left out of the next
        continue;
      }
      out[g] = LaneBiquadStep<V, Masked, ByKind>(coefs, g * N, kind[g], x[g], z1[g], z2[g],
                                                 laneIndex[g], s, n, threshold);
    }
    const double next = s + 1 < n ? buf[s + 1] : 0.0;
    if (Hi == G && (!Masked || s >= skew)) {
      alignas(64) double tail[N];
      V::store(tail, out[G - 1]);
      buf[s - skew] = tail[tailLane];
    }
    // Lane l of the next step takes lane l - 1 of this step's output; lane 0 the next sample.
    if constexpr (V::kRotateThenBlend) {
      T rotated[G];
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g)
        rotated[g] = V::rotateUp(out[g]);
#pragma GCC unroll 8
      for (int g = G - 1; g > 0; --g)
        x[g] = V::withFirst(rotated[g], rotated[g - 1]);
      x[0] = V::withFirst(rotated[0], V::set1(next));
    } else {
#pragma GCC unroll 8
      for (int g = G - 1; g > 0; --g)
        x[g] = V::shiftIn(out[g - 1], out[g]);
      x[0] = V::shiftIn(V::set1(next), out[0]);
    }
  };
  RunWavefront<G, N>(step, n, skew);
  StoreGroupStates<V, G>(c, base, z1, z2);
}

// Runs the channel's lanes in groups of at most MaxVectors vectors, in cascade order; blocks of
// fewer than SlidingBelow frames as one wavefront (RunSlidingT).
template <class V, int MaxVectors, bool ByKind, int SlidingBelow>
void RunCascadeT(CascadeLanes& c, double* buf, int n) {
  constexpr int N = V::N;
  const int vectors = (c.count + N - 1) / N;
  if (vectors == 0 || n <= 0) return;
  if (n < SlidingBelow) {
    RunSlidingT<V, false>(c, buf, nullptr, n);
    return;
  }
  ForEachGroup<MaxVectors>(vectors, [&]<int G>(const int firstVector) {
    const int lane = firstVector * N;
    RunGroupT<V, G, ByKind>(c, lane, std::min(c.count - lane, G * N), buf, n);
  });
}

// out = gain * out on both channels, and the running peak over |out| (a NaN never raises it).
template <class V> double ScalePeakT(double* out0, double* out1, int n, double gain, double peak) {
  using T = typename V::T;
  constexpr int N = V::N;
  const T g = V::set1(gain);
  T p = V::set1(peak);
  int t = 0;
  for (; t + N <= n; t += N) {
    const T a = V::mul(g, V::loadu(out0 + t));
    const T b = V::mul(g, V::loadu(out1 + t));
    V::storeu(out0 + t, a);
    V::storeu(out1 + t, b);
    p = V::max(V::abs(a), p);
    p = V::max(V::abs(b), p);
  }
  alignas(64) double lanes[N];
  V::store(lanes, p);
  double result = peak;
  for (int l = 0; l < N; ++l)
    result = lanes[l] > result ? lanes[l] : result;
  for (; t < n; ++t) {
    out0[t] = gain * out0[t];
    out1[t] = gain * out1[t];
    const double a = out0[t] < 0 ? -out0[t] : out0[t];
    const double b = out1[t] < 0 ? -out1[t] : out1[t];
    result = a > result ? a : result;
    result = b > result ? b : result;
  }
  return result;
}

} // namespace
