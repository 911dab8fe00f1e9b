#pragma once
// One wavefront step of one vector of filter lanes, shared by the single-channel cascade
// (CascadeKernel.h) and the stereo-pair cascade (PairCascadeKernel.h). The lane arithmetic and
// its bit-identity argument are those described at the top of CascadeKernel.h.
// Included only by kernel translation units (after their target pragma); internal linkage.

#include "engine/fast/FastPlan.h"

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

} // namespace
