#include "engine/Process.h"

#include "engine/fast/ProcessFast.h"

#include <cmath>

namespace {
// A generator as constructed: what its amplitude returns to.
const SweepGenerator kFreshSweep;
} // namespace

BlockResult ProcessBlock(EqualizerEngine& e, double* const* in, double* const* out, int frames,
                         bool surfacePresent) {
  return ProcessBlockFast(e, in, out, frames, surfacePresent);
}

void RestoreNonFiniteStates(EqualizerEngine& e) {
  for (int i = 0; i < kMaxFilters; ++i) {
    if (!std::isfinite(e.mStateL1[i]) || !std::isfinite(e.mStateL2[i])) {
      e.mStateL1[i] = 0.0;
      e.mStateL2[i] = 0.0;
    }
    if (!std::isfinite(e.mStateR1[i]) || !std::isfinite(e.mStateR2[i])) {
      e.mStateR1[i] = 0.0;
      e.mStateR2[i] = 0.0;
    }
  }
  if (!std::isfinite(e.mCrossfeedState)) e.mCrossfeedState = 0.0;
  RestSweepIfNotFinite(e);
}

void RestSweepIfNotFinite(SweepGenerator& s) {
  const SweepGenerator& fresh = kFreshSweep;
  const auto positive = [](double v) { return v > 0.0 && std::isfinite(v); };
  // Amplitude: as at construction, so that the next sweep frame fades in to the target.
  if (!positive(s.mSweepAmp) || !positive(s.mSweepAmpRatio)) {
    s.mSweepAmp = fresh.mSweepAmp;
    s.mSweepAmpLast = fresh.mSweepAmpLast;
    s.mSweepAmpRatio = fresh.mSweepAmpRatio;
    s.mSweepAmpSteps = fresh.mSweepAmpSteps;
  }
  // Frequency: standing at the target (at the fresh frequency while the target itself is not
  // usable; the next frame then ramps towards it again).
  if (!positive(s.mSweepFreq) || !positive(s.mSweepFreqRatio)) {
    s.mSweepFreq = positive(s.mSweepFreqTarget) ? s.mSweepFreqTarget : fresh.mSweepFreq;
    s.mSweepFreqLast = s.mSweepFreq;
    s.mSweepFreqRatio = 1.0;
    s.mSweepFreqSteps = 0;
  }
  if (!std::isfinite(s.mSweepPhase)) s.mSweepPhase = 0.0;
}
