#pragma once
// The response evaluation, written once for every vector wrapper V. Starting from a kept checkpoint
// of the channel products, every listed filter's row multiplies into the products of the channels
// it acts on, in index order, over all points at once (points in the lanes); the row of a filter
// whose inputs changed is computed just before (a shelf row whose cosine form lost points is
// repaired there, as the plain design repairs them). Each product P = P * m keeps its order per
// point, so the result is bit-identical to the point-by-point evaluation. Included only by kernel
// translation units (after their target pragma); everything here has internal linkage, except
// the repair it calls (compiled for the baseline instruction set).

#include "engine/ResponseMaximum.h"
#include "engine/fast/DesignCache.h"
#include "engine/fast/FastPlan.h"
#include "engine/fast/KernelTable.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// True when some lane is not zero.
template <class V> bool AnyLaneSet(typename V::T v) {
  alignas(64) double lanes[V::N];
  V::store(lanes, v);
  for (double x : lanes)
    if (x != 0.0) return true;
  return false;
}

// Fills one filter's row of squared magnitudes (all kResponsePointsPadded points) in the cache.
template <class V>
void MagnitudeRowT(const ResponseFilterList& f, int n, const ResponseTrigTable& trig,
                   DesignCache& cache) {
  using T = typename V::T;
  const T one = V::set1(1.0);
  double* row = cache.mCacheMagnitude[f.filter[n]];
  if (f.peaking[n]) {
    const T c0 = V::set1(f.k[0][n]);
    const T width = V::set1(f.k[1][n]);
    const T s0 = V::set1(f.k[2][n]);
    const T gg = V::set1(f.k[3][n]);
#pragma GCC unroll 4
    for (int j = 0; j < kResponsePointsPadded; j += V::N) {
      const T cw = V::load(trig.mCosW + j);
      const T sw = V::load(trig.mSinW + j);
      // d = ((c0 - cos w) * (A * 2Q)) / (sin w * s0); m = 1 + g (g + 2) / (d d + 1).
      const T d = V::div(V::mul(V::sub(c0, cw), width), V::mul(sw, s0));
      V::store(row + j, V::add(one, V::div(gg, V::add(V::mul(d, d), one))));
    }
  } else {
    const T n0 = V::set1(f.k[0][n]);
    const T n1 = V::set1(f.k[1][n]);
    const T n2 = V::set1(f.k[2][n]);
    const T d0 = V::set1(f.k[3][n]);
    const T d1 = V::set1(f.k[4][n]);
    const T d2 = V::set1(f.k[5][n]);
    const T zero = V::set1(0.0);
    const T infinity = V::set1(kInfinity);
    // 1 in a lane once a point of it is not above 0 or not finite (padding points never are).
    T lost = zero;
#pragma GCC unroll 4
    for (int j = 0; j < kResponsePointsPadded; j += V::N) {
      const T c1 = V::load(trig.mCos1 + j);
      const T c2 = V::load(trig.mCos2 + j);
      const T num = V::add(V::add(n0, V::mul(n1, c1)), V::mul(n2, c2));
      const T den = V::add(V::add(d0, V::mul(d1, c1)), V::mul(d2, c2));
      const T m = V::div(num, den);
      lost = V::select(V::both(V::lt(zero, m), V::lt(m, infinity)), lost, one);
      V::store(row + j, m);
    }
    // Rare (narrow shelves far below the rate): those points again in the sound form.
    if (AnyLaneSet<V>(lost)) RepairShelfMagnitudeRow(cache, f.filter[n], trig);
  }
}

// A row of ones: what a filter multiplies into a channel it does not act on, and what pads a group
// of rows. x * 1.0 is x, bit for bit, in every rounding direction; with flush-to-zero no product
// is subnormal to begin with, and with denormals-are-zero a subnormal product becomes the zero
// that its next use (a multiplication or the square root) would read it as anyway.
struct OnesRow {
  alignas(64) double v[kResponsePointsPadded];
  constexpr OnesRow() : v() {
    for (double& x : v)
      x = 1.0;
  }
};
alignas(64) constexpr OnesRow kOnesRow{};

// Filters multiplied per pass over the products: the products stay in the first-level cache and
// the rows stream through once each.
constexpr int kRowsPerPass = 4;

// left = left * rl[0] * rl[1] * ... and right likewise, in that order, over all points.
template <class V>
void MultiplyRowsT(double* left, double* right, const double* const* rl, const double* const* rr) {
  using T = typename V::T;
#pragma GCC unroll 2
  for (int j = 0; j < kResponsePointsPadded; j += V::N) {
    T l = V::load(left + j);
    T r = V::load(right + j);
#pragma GCC unroll 4
    for (int k = 0; k < kRowsPerPass; ++k) {
      l = V::mul(l, V::load(rl[k] + j));
      r = V::mul(r, V::load(rr[k] + j));
    }
    V::store(left + j, l);
    V::store(right + j, r);
  }
}

// Largest lane of a running maximum, or 1.0 (the strict rule: r = x > r ? x : r).
template <class V> double LargestLane(typename V::T m) {
  alignas(64) double lanes[V::N];
  V::store(lanes, m);
  double r = 1.0;
  for (double x : lanes)
    r = x > r ? x : r;
  return r;
}

template <class V>
double EvaluateResponseT(const ResponseFilterList& f, const ResponseTrigTable& trig,
                         DesignCache& cache, double* outLeft, double* outRight) {
  using T = typename V::T;
  alignas(64) double left[kResponsePointsPadded];
  alignas(64) double right[kResponsePointsPadded];
  const int start = f.startCheckpoint;
  // A changed row lies after the start checkpoint by construction; one before it is still made.
  for (int n = 0; n < f.checkpointAt[start]; ++n)
    if (f.recompute[n]) MagnitudeRowT<V>(f, n, trig, cache);
  const double* fromLeft = start == 0 ? kOnesRow.v : cache.mCacheCheckpointLeft[start - 1];
  const double* fromRight = start == 0 ? kOnesRow.v : cache.mCacheCheckpointRight[start - 1];
  for (int j = 0; j < kResponsePointsPadded; j += V::N) {
    V::store(left + j, V::load(fromLeft + j));
    V::store(right + j, V::load(fromRight + j));
  }
  int n = f.checkpointAt[start];
  for (int next = start + 1;; ++next) {
    const int end = next <= kResponseCheckpoints ? f.checkpointAt[next] : f.count;
    while (n < end) {
      const double* rl[kRowsPerPass];
      const double* rr[kRowsPerPass];
      for (int k = 0; k < kRowsPerPass; ++k, ++n) {
        // A changed row is made just before it is used, while it is still in the nearest cache.
        if (n < end && f.recompute[n]) MagnitudeRowT<V>(f, n, trig, cache);
        const double* row = n < end ? cache.mCacheMagnitude[f.filter[n]] : kOnesRow.v;
        const int32_t ch = n < end ? f.channels[n] : 0;
        rl[k] = (ch & 1) ? row : kOnesRow.v;
        rr[k] = (ch & 2) ? row : kOnesRow.v;
      }
      MultiplyRowsT<V>(left, right, rl, rr);
    }
    n = end;
    if (next > kResponseCheckpoints) break;
    for (int j = 0; j < kResponsePointsPadded; j += V::N) {
      V::store(cache.mCacheCheckpointLeft[next - 1] + j, V::load(left + j));
      V::store(cache.mCacheCheckpointRight[next - 1] + j, V::load(right + j));
    }
  }
  // Square roots and the strict maxima over the real points (if (v > m) m = v from m = 1: the
  // largest value above 1.0, whatever the order, as equal values above 1.0 have equal bits; the
  // vector maxima pass NaN points over, as the strict rule does), then the cap of
  // RaiseResponseMaximum (engine/ResponseMaximum.h): capping each point and then taking the
  // maximum is the same as taking the maximum and then capping it. Then ResponseNorm and the
  // scaled curves.
  constexpr int kWhole = kResponsePoints / V::N * V::N;
  T maxLeft = V::set1(1.0);
  T maxRight = V::set1(1.0);
  for (int j = 0; j < kWhole; j += V::N) {
    const T l = V::sqrt(V::load(left + j));
    const T r = V::sqrt(V::load(right + j));
    maxLeft = V::max(l, maxLeft);
    maxRight = V::max(r, maxRight);
    V::store(left + j, l);
    V::store(right + j, r);
  }
  double ml = RaiseResponseMaximum(1.0, LargestLane<V>(maxLeft));
  double mr = RaiseResponseMaximum(1.0, LargestLane<V>(maxRight));
  for (int j = kWhole; j < kResponsePoints; ++j) {
    left[j] = std::sqrt(left[j]);
    right[j] = std::sqrt(right[j]);
    ml = RaiseResponseMaximum(ml, left[j]);
    mr = RaiseResponseMaximum(mr, right[j]);
  }
  const double norm = 1.0 / (ml < mr ? mr : ml);
  const T scale = V::set1(norm);
  for (int j = 0; j < kWhole; j += V::N) {
    V::storeu(outLeft + j, V::mul(V::load(left + j), scale));
    V::storeu(outRight + j, V::mul(V::load(right + j), scale));
  }
  for (int j = kWhole; j < kResponsePoints; ++j) {
    outLeft[j] = left[j] * norm;
    outRight[j] = right[j] * norm;
  }
  return norm;
}

} // namespace
