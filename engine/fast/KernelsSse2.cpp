// The two-lane SSE2 kernel (the baseline x86-64 instruction set).
// The whole unit is compiled for that instruction set by a target pragma; everything in it has
// internal linkage except the table, so no code of it can be picked up by the rest of the module.
// Fused multiply-add is not enabled (it would change the bits).

#include "engine/fast/KernelTable.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

#include "engine/fast/SimdSse2.h"

#include "engine/fast/CascadeKernel.h"
#include "engine/fast/PairCascadeKernel.h"
#include "engine/fast/ResponseKernel.h"

namespace {

double ResponseSse2(const ResponseFilterList& f, const ResponseTrigTable& t, DesignCache& m,
                    double* l, double* r) {
  return EvaluateResponseT<VecSse2>(f, t, m, l, r);
}
// Both cascades by structure (measured as for the AVX2 kernel): the paired one (by structure is
// the one form of PairCascadeKernel.h) took 0.89-0.94 of the mixed form's time on the mixed bank,
// the per-channel one (two filters a vector) the same.
// Blocks under 32 frames as one wavefront: at 16 frames 0.89-0.94 of the group form's time on
// both banks, at 32 frames about the same, at 64 frames 1.11-1.21 (99 filters, one run).
void CascadeSse2(CascadeLanes& c, double* buf, int n) {
  RunCascadeT<VecSse2, 4, true, 32>(c, buf, n);
}
void PairCascadeSse2(CascadePairs& c, double* l, double* r, int n) {
  RunPairCascadeT<VecSse2, 4, 32>(c, l, r, n);
}
double ScalePeakSse2(double* o0, double* o1, int n, double g, double p) {
  return ScalePeakT<VecSse2>(o0, o1, n, g, p);
}

} // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const FastKernelTable kSse2Kernels = {ResponseSse2, CascadeSse2, PairCascadeSse2, ScalePeakSse2};

#endif
