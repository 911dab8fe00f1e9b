#pragma once
// Entry points of each instruction-set kernel (internal to the fast forms).

#include "engine/fast/DesignCache.h"
#include "engine/fast/FastKernel.h"
#include "engine/fast/FastPlan.h"

struct FastKernelTable {
  // Computes the rows of the listed filters marked for it into the cache, multiplies every listed
  // filter's row from filters.startCheckpoint on into the left and right products in list order
  // (keeping the products at every later checkpoint), takes their square roots and returns
  // ResponseNorm; left and right receive the scaled curves (kResponsePoints each).
  double (*response)(const ResponseFilterList& filters, const ResponseTrigTable& trig,
                     DesignCache& cache, double* left, double* right);
  // Runs `frames` samples of buf through the lanes' cascade in place, updating lanes.z1/z2.
  void (*cascade)(CascadeLanes& lanes, double* buf, int frames);
  // Runs `frames` samples of bufL and bufR through the paired cascade in place, updating
  // pairs.z1/z2. nullptr: the kernel has no paired form (the per-channel cascade is used).
  void (*cascadePairs)(CascadePairs& pairs, double* bufL, double* bufR, int frames);
  // out = gain * out on both channels; returns the running peak max(peak, |out|) over all samples.
  double (*scalePeak)(double* out0, double* out1, int frames, double gain, double peak);
};

// Called by the response kernels after they made a shelf's row of squared magnitudes in the
// cosine form (cache.mCacheMagnitude[filter], from the filter's kept coefficients) when some real
// point of it is not a finite value above 0: replaces exactly those points by the sound form of
// engine/ShelfMagnitude.h at the table's rate, as the plain design does point by point. Compiled
// for the baseline instruction set. Lock held by the design's caller.
void RepairShelfMagnitudeRow(DesignCache& cache, int filter, const ResponseTrigTable& trig);

// The table of a kernel (nullptr when it is not built in). Does not check the processor.
const FastKernelTable* KernelTableFor(FastKernel k);
const FastKernelTable* ActiveKernelTable();
// The table the coefficient design uses: the forced kernel if one is set; otherwise the four-lane
// kernel where it runs (the design is bound by divisions and square roots, whose throughput per
// value eight-lane vectors do not raise), else the active one.
const FastKernelTable* DesignKernelTable();

extern const FastKernelTable kPortableKernels;
#if defined(__x86_64__) || defined(__i386__)
extern const FastKernelTable kSse2Kernels;
extern const FastKernelTable kAvx2Kernels;
extern const FastKernelTable kAvx512Kernels;
#endif
