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
// The form of each cascade, by measurement (bench_engine, 99 filters, 512-frame blocks, both forms
// in one run on an AVX2 core without AVX-512):
// - per channel (four filters a vector) in the mixed form: by structure it took 0.99-1.06 of the
//   time on the split bank, where few vectors hold one structure only;
// - paired (two filters a vector) by structure, the one form of PairCascadeKernel.h: 0.84-0.98 of
//   the mixed form's time with peaking filters only (every vector then drops the shelf path and
//   its masks), 0.97-1.03 on the mixed bank, where half the vectors hold one structure.
// Blocks under 64 frames as one wavefront: 0.83 of the group form's time at 16 frames and 0.91
// at 32 on the mixed bank (0.89-0.97 and 0.96-1.0 split), the same at 64 (99 filters, one run).
void CascadeAvx2(CascadeLanes& c, double* buf, int n) {
  RunCascadeT<VecAvx2, 4, false, 64>(c, buf, n);
}
void PairCascadeAvx2(CascadePairs& c, double* l, double* r, int n) {
  RunPairCascadeT<VecAvx2, 4, 64>(c, l, r, n);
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
