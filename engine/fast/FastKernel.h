#pragma once
// Choice of the instruction-set kernel behind the fast design and the fast audio callback. Every
// kernel gives the same bits; they differ only in speed. The widest kernel the processor (and the
// operating system) supports is chosen on first use, except that the coefficient design, bound by
// divisions, takes the four-lane kernel where it runs; tests and benchmarks may force another.

#include <cstdint>

// Stored nowhere; the values only name the kernels in test and benchmark output.
enum class FastKernel : int32_t {
  Portable = 0, // one lane, plain C++ (any processor)
  Sse2 = 1,     // two lanes, the baseline x86-64 instruction set
  Avx2 = 2,     // four lanes
  Avx512 = 3,   // eight lanes (AVX-512 foundation)
};

// True when `k` is built into this module and runs on this processor. Any thread.
bool FastKernelAvailable(FastKernel k);

// The kernel the fast forms use now: the forced one if set, else the widest available. Any thread.
FastKernel ActiveFastKernel();

// Test and benchmark hook: use `k` from now on (ignored when it is not available; returns whether
// it was taken). Any thread, but not while another thread runs a fast form.
bool ForceFastKernel(FastKernel k);

// Back to the automatic choice. Any thread, as ForceFastKernel.
void ClearForcedFastKernel();

// Short lower-case name ("portable", "sse2", "avx2", "avx512") for printing.
const char* FastKernelName(FastKernel k);
