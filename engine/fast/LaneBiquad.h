#pragma once
// What the single-channel cascade (CascadeKernel.h) and the stereo-pair cascade
// (PairCascadeKernel.h) share: one wavefront step of one vector of filter lanes, the structure
// of a vector, the states of a group, the run of the steps over a block and the split of a
// cascade into groups, and the one-wavefront form of short blocks. The lane arithmetic and its
// bit-identity argument are those described at the top of CascadeKernel.h.
// Included only by kernel translation units (after their target pragma); internal linkage.

#include "engine/fast/FastPlan.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The structure of the real lanes of one vector: all peaking, all shelves, or both (then the
// switching masks choose per lane).
enum class VectorKind { Mixed, Peaking, Shelf };

// Coefficients of a group of lanes, lane 0 first.
struct LaneCoefficients {
  const double* b0;
  const double* b1;
  const double* b2;
  const double* a1;
  const double* a2;
  const double* keepShelf;
  const double* keepPeak;
};

// Runs the vector at lane offset l on its inputs xv with states z1, z2 and returns its outputs.
// ByKind and not Masked: a vector of one structure runs that structure alone. Masked: only the
// lanes whose frame s - index lies in the block (0 <= s - index < n) take their new states.
template <class V, bool Masked, bool ByKind>
__attribute__((always_inline)) inline typename V::T
LaneBiquadStep(const LaneCoefficients& c, const int l, const VectorKind kind,
               const typename V::T xv, typename V::T& z1, typename V::T& z2,
               const typename V::T index, const int s, const int n, const typename V::T threshold) {
  using T = typename V::T;
  T y = V::add(V::mul(V::load(c.b0 + l), xv), z1);
  y = V::flushTiny(y, threshold);
  const T q = V::sub(z2, V::mul(V::load(c.a1 + l), y));
  const T nz2 = V::sub(V::mul(V::load(c.b2 + l), xv), V::mul(V::load(c.a2 + l), y));
  T nz1;
  T out;
  if (ByKind && !Masked && kind == VectorKind::Peaking) {
    nz1 = q;
    out = V::add(y, xv);
  } else if (ByKind && !Masked && kind == VectorKind::Shelf) {
    nz1 = V::add(V::mul(V::load(c.b1 + l), xv), q);
    out = y;
  } else {
    nz1 = V::add(V::mul(V::bitAnd(xv, V::load(c.keepShelf + l)), V::load(c.b1 + l)), q);
    out = V::add(y, V::bitAnd(xv, V::load(c.keepPeak + l)));
  }
  if constexpr (Masked) {
    const T sd = V::set1(static_cast<double>(s));
    const T sdn = V::set1(static_cast<double>(s) - static_cast<double>(n));
    const auto valid = V::both(V::le(index, sd), V::gt(index, sdn));
    z1 = V::select(valid, nz1, z1);
    z2 = V::select(valid, nz2, z2);
  } else {
    z1 = nz1;
    z2 = nz2;
  }
  return out;
}

// The structure of the filters first .. last - 1 of a vector (peaking[f] != 0: peaking); a
// vector without filters counts as peaking.
inline VectorKind KindOf(const int32_t* peaking, int first, int last) {
  int peaks = 0;
  int filters = 0;
  for (int f = first; f < last; ++f, ++filters)
    peaks += peaking[f] != 0 ? 1 : 0;
  return peaks == filters ? VectorKind::Peaking
                          : (peaks == 0 ? VectorKind::Shelf : VectorKind::Mixed);
}

// The states of the G vectors of a group from lane `base` of the arrays, and back.
template <class V, int G, class Lanes>
__attribute__((always_inline)) inline void LoadGroupStates(const Lanes& c, const int base,
                                                           typename V::T* z1, typename V::T* z2) {
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g) {
    z1[g] = V::load(c.z1 + base + g * V::N);
    z2[g] = V::load(c.z2 + base + g * V::N);
  }
}
template <class V, int G, class Lanes>
__attribute__((always_inline)) inline void
StoreGroupStates(Lanes& c, const int base, const typename V::T* z1, const typename V::T* z2) {
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g) {
    V::store(c.z1 + base + g * V::N, z1[g]);
    V::store(c.z2 + base + g * V::N, z2[g]);
  }
}

// Runs the steps s = 0 .. n + skew - 1 of a wavefront of G vectors, F filters a vector, whose
// last real filter lags the input by skew frames: step.template operator()<Masked, Lo, Hi>(s)
// runs vectors Lo .. Hi - 1 of the group, masked while some lane's frame s - lag lies outside
// the block (the first skew and the last skew steps), unmasked (all vectors) in between. A vector
// all of whose lanes are outside the block in a step is left out of it: it would change no state,
// and the output it would hand up the cascade reaches only lanes that are outside the block in
// the next step too. So the fill and the drain of the skew run about half their vector steps.
template <int G, int F, class Step>
__attribute__((always_inline)) inline void RunWavefront(Step& step, const int n, const int skew) {
  const int steps = n + skew;
  // Steps from .. to - 1, masked, on vectors Lo .. Hi - 1.
  auto masked = [&]<int Lo, int Hi>(const int from, const int to) __attribute__((always_inline)) {
    for (int s = from; s < to; ++s)
      step.template operator()<true, Lo, Hi>(s);
  };
  // Filling, before any lane has left the block: lane lag l runs from step l on, so vectors
  // 0 .. k - 1 hold every running lane in steps (k - 1) F .. k F - 1.
  const int fillEnd = std::min(skew, n);
  [&]<int... K>(std::integer_sequence<int, K...>) __attribute__((always_inline)) {
    (masked.template operator()<0, K + 1>(std::min(K * F, fillEnd), std::min((K + 1) * F, fillEnd)),
     ...);
  }
  (std::make_integer_sequence<int, G>{});
  int s = fillEnd;
  if (skew <= n) {
    for (; s < n; ++s)
      step.template operator()<false, 0, G>(s);
  } else {
    // A block shorter than the skew: lanes both not yet in it and past it.
    masked.template operator()<0, G>(n, skew);
    s = skew;
  }
  // Draining, from step max(n, skew) on: lane lag l has left the block after step n - 1 + l, so
  // vectors k .. G - 1 hold every running lane in steps n + k F - 1 .. n + (k + 1) F - 2.
  [&]<int... K>(std::integer_sequence<int, K...>) __attribute__((always_inline)) {
    (masked.template operator()<K, G>(std::clamp(n + K * F - 1, s, steps),
                                      std::clamp(n + (K + 1) * F - 1, s, steps)),
     ...);
  }
  (std::make_integer_sequence<int, G>{});
}

// Splits `vectors` vectors into groups of at most MaxVectors vectors (as even as possible, so no
// group is left with too few independent vectors to hide the latency of a step) and runs them in
// cascade order: run.template operator()<G>(firstVector) for a group of G vectors.
template <int MaxVectors, class Run> inline void ForEachGroup(const int vectors, Run&& run) {
  static_assert(MaxVectors >= 1 && MaxVectors <= 8);
  const int groups = (vectors + MaxVectors - 1) / MaxVectors;
  int first = 0;
  for (int gi = 0; gi < groups; ++gi) {
    const int gv = vectors / groups + (gi < vectors % groups ? 1 : 0);
    switch (gv) {
    case 1:
      run.template operator()<1>(first);
      break;
    case 2:
      if constexpr (MaxVectors >= 2) run.template operator()<2>(first);
      break;
    case 3:
      if constexpr (MaxVectors >= 3) run.template operator()<3>(first);
      break;
    case 4:
      if constexpr (MaxVectors >= 4) run.template operator()<4>(first);
      break;
    case 5:
      if constexpr (MaxVectors >= 5) run.template operator()<5>(first);
      break;
    case 6:
      if constexpr (MaxVectors >= 6) run.template operator()<6>(first);
      break;
    case 7:
      if constexpr (MaxVectors >= 7) run.template operator()<7>(first);
      break;
    case 8:
      if constexpr (MaxVectors >= 8) run.template operator()<8>(first);
      break;
    default:
      break;
    }
    first += gv;
  }
}

// The whole cascade as one wavefront, for short blocks: the group form fills and drains its skew
// once per group, and those steps hold few vectors, so they wait on the latency of one step; here
// the skew is filled and drained once per block, and each step runs every vector that holds a
// lane inside the block (about n / F + 1 of them, F filters a vector), enough to keep the units
// busy. States and the outputs handed up the cascade live in memory between steps. The lanes run
// the operations of the group form in its order (the mixed structure throughout): bit-identical.
// Pairs: each filter on a pair of lanes (left, right) over bufL and bufR, F = N / 2; otherwise
// one lane a filter over bufL, F = N.
template <class V, bool Pairs, class Lanes>
void RunSlidingT(Lanes& c, double* const bufL, double* const bufR, const int n) {
  using T = typename V::T;
  constexpr int N = V::N;
  constexpr int F = Pairs ? N / 2 : N;
  constexpr int kVectors = Lanes::kLanes / N;
  const int skew = c.count - 1;
  const int lastVector = skew / F;
  T outs[kVectors];
  for (int v = 0; v <= lastVector; ++v)
    outs[v] = V::set1(0.0);
  alignas(64) double index0[N];
  for (int l = 0; l < N; ++l)
    index0[l] = l / (N / F);
  const T firstIndex = V::load(index0);
  const LaneCoefficients coefs{c.b0, c.b1, c.b2, c.a1, c.a2, c.keepShelf, c.keepPeak};
  const T threshold = V::set1(kFlushThreshold);
  for (int s = 0; s < n + skew; ++s) {
    const int lo = std::max(0, s - n + 1) / F;
    const int hi = std::min(s, skew) / F;
    // Frame s on lane 0, once the block has run out: 0.0 (lane 0 is then outside the block).
    const bool inBlock = s < n;
    // Downwards, so that each vector reads the outputs of the previous step.
    for (int v = hi; v >= lo; --v) {
      T x;
      if constexpr (Pairs)
        x = v == 0 ? V::pairInject(inBlock ? bufL[s] : 0.0, inBlock ? bufR[s] : 0.0, outs[0])
                   : V::pairShiftIn(outs[v - 1], outs[v]);
      else
        x = V::shiftIn(v == 0 ? V::set1(inBlock ? bufL[s] : 0.0) : outs[v - 1], outs[v]);
      T z1 = V::load(c.z1 + v * N);
      T z2 = V::load(c.z2 + v * N);
      const T index = V::add(firstIndex, V::set1(static_cast<double>(v * F)));
      // Only the end vectors of the run can hold lanes outside the block.
      outs[v] = v == lo || v == hi
                    ? LaneBiquadStep<V, true, false>(coefs, v * N, VectorKind::Mixed, x, z1, z2,
                                                     index, s, n, threshold)
                    : LaneBiquadStep<V, false, false>(coefs, v * N, VectorKind::Mixed, x, z1, z2,
                                                      index, s, n, threshold);
      V::store(c.z1 + v * N, z1);
      V::store(c.z2 + v * N, z2);
    }
    if (s >= skew) {
      alignas(64) double lanes[N];
      V::store(lanes, outs[lastVector]);
      if constexpr (Pairs) {
        bufL[s - skew] = lanes[2 * (skew % F)];
        bufR[s - skew] = lanes[2 * (skew % F) + 1];
      } else {
        bufL[s - skew] = lanes[skew % F];
      }
    }
  }
}

} // namespace
