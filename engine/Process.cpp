#include "engine/Process.h"

#include "engine/fast/ProcessFast.h"

#include <cmath>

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
}
