#pragma once
// The machine's own arithmetic limit at a kernel's vector width: independent chains of double
// adds and multiplies (no fused multiply-add), as many of each kind as keep every adder and
// multiplier busy on current x86-64 cores (latency up to 4 cycles, two units of each kind).

#include "engine/fast/FastKernel.h"

#include <cstdint>

// Double operations (lanes counted one by one) that one call of RunLimitProbe makes per step.
int LimitProbeOpsPerStep(FastKernel k);
// Runs `steps` steps of the probe at the width of kernel k (available on this processor); the
// result only keeps the work from being optimised away.
double RunLimitProbe(FastKernel k, int64_t steps);
