#pragma once
// Fast coefficient design: the same outputs as DesignCoefficientsPlain, bit for bit (coefficients,
// states set to rest, mCrossfeedCoef, both curves, ResponseNorm, CoefficientsReady). The engine
// keeps the trigonometry of the 668 response frequencies for its sample rate, and per filter the
// coefficients and squared magnitudes of its last design together with the exact inputs they came
// from; a design recomputes only the filters whose inputs changed (a fader step: one), then forms
// the channel products in filter index order as the plain design does, resuming from the kept
// products at the last checkpoint before the first filter that changed.
// Any thread; the caller holds the plug-in lock. Allocates nothing. Requires mDspSampleRate > 0.

#include "engine/EqualizerEngine.h"

void DesignCoefficientsFast(EqualizerEngine& e);

// Forgets every kept filter entry (the trigonometry table stays), so that the next design works
// from scratch. Outputs are the same either way; benchmarks use it. Same thread rule as the design.
void InvalidateDesignCache(EqualizerEngine& e);
