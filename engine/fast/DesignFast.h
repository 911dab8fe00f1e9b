#pragma once
// Fast coefficient design: the same outputs as DesignCoefficientsPlain, bit for bit (coefficients,
// states set to rest, mCrossfeedCoef, both curves, ResponseNorm, CoefficientsReady). The
// trigonometry of the 668 response frequencies depends only on the sample rate and is kept in a
// table between calls (per engine when the engine carries a ResponseTrigTable, else per thread);
// the per-point evaluation then runs across points in vector lanes.
// Any thread; the caller holds the plug-in lock. Allocates nothing. Requires mDspSampleRate > 0.

#include "engine/EqualizerEngine.h"

void DesignCoefficientsFast(EqualizerEngine& e);
