// The eight-lane AVX-512 kernel, chosen at run time on processors (and systems) that have AVX-512F.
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
#pragma clang attribute push(__attribute__((target("avx,avx2,avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx,avx2,avx512f")
// GCC 12's AVX-512 headers start several intrinsics from a deliberately undefined register, which
// its uninitialised-use analysis reports as a false positive.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/fast/SimdAvx512.h"

#include "engine/fast/CascadeKernel.h"
#include "engine/fast/ResponseKernel.h"

namespace {

double ResponseAvx512(const ResponseFilterList& f, const ResponseTrigTable& t, DesignCache& m,
                      double* l, double* r) {
  return EvaluateResponseT<VecAvx512>(f, t, m, l, r);
}
// The per-channel cascade in the mixed form: eight filters a vector seldom share one structure.
// (Not measured against the other form: no AVX-512 core was at hand.)
void CascadeAvx512(CascadeLanes& c, double* buf, int n) {
  RunCascadeT<VecAvx512, 6, false, 0>(c, buf, n);
}
double ScalePeakAvx512(double* o0, double* o1, int n, double g, double p) {
  return ScalePeakT<VecAvx512>(o0, o1, n, g, p);
}

} // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

const FastKernelTable kAvx512Kernels = {ResponseAvx512, CascadeAvx512, nullptr, ScalePeakAvx512};

#endif
