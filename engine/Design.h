#pragma once
// The coefficient design: from the filter bank, mCrossfeedFreq and mDspSampleRate it computes every
// filter's coefficients (and sets every filter state to rest), mCrossfeedCoef, both response
// curves and ResponseNorm, clearing CoefficientsReady at the start and setting it at the end.
// Reads and writes nothing else (the sweep, the crossfeed state and mClipPeak stay as they are).
// Cannot fail; a filter setting outside 0..1 is taken as held into 0..1 (engine/HeldSetting.h;
// the stored value stays), a filter still left with a non-finite coefficient or an unstable pole
// pair (a rate below the floor) is disabled (identity coefficients, flat in the curves;
// engine/FilterGuard.h), and a shelf point the cosine form of the magnitude loses is evaluated in
// a sound form (engine/ShelfMagnitude.h). Requires mDspSampleRate > 0.
// Any thread; the caller holds the plug-in lock. Allocates nothing.

#include "engine/EqualizerEngine.h"

// The shipped design (the fast kernel); bit-identical to DesignCoefficientsPlain.
void DesignCoefficients(EqualizerEngine& e);

// Reference form: the direct per-point, per-filter evaluation, kept frozen as the baseline the
// fast design is tested and measured against.
void DesignCoefficientsPlain(EqualizerEngine& e);

// Crossfeed pole for a cut-off of freqHz at sampleRate: 1 / (cos x + sin x), x = freqHz * 2pi/fs.
// The design uses it; the crossfeed fader recomputes mCrossfeedCoef with it by itself.
double CrossfeedCoefficient(double freqHz, double sampleRate);
