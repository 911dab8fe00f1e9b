// The four-lane AVX2 kernel, chosen at run time on processors that have AVX2.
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
#pragma clang attribute push(__attribute__((target("avx,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx,avx2")
#endif

#include "engine/fast/SimdAvx2.h"

#include "engine/fast/CascadeKernel.h"
#include "engine/fast/PairCascadeKernel.h"
#include "engine/fast/ResponseKernel.h"

namespace {

double ResponseAvx2(const ResponseFilterList& f, const ResponseTrigTable& t, DesignCache& m,
                    double* l, double* r) {
  return EvaluateResponseT<VecAvx2>(f, t, m, l, r);
}
void CascadeAvx2(CascadeLanes& c, double* buf, int n) {
  RunCascadeT<VecAvx2, 4, false>(c, buf, n);
}
void PairCascadeAvx2(CascadePairs& c, double* l, double* r, int n) {
  RunPairCascadeT<VecAvx2, 4, false>(c, l, r, n);
}
double ScalePeakAvx2(double* o0, double* o1, int n, double g, double p) {
  return ScalePeakT<VecAvx2>(o0, o1, n, g, p);
}

} // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const FastKernelTable kAvx2Kernels = {ResponseAvx2, CascadeAvx2, PairCascadeAvx2, ScalePeakAvx2};

#endif
