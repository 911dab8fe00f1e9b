#include "engine/SampleRate.h"

#include "engine/Design.h"

#include <cmath>

bool ApplySampleRate(EqualizerEngine& e, double hostRate) {
  if (hostRate == e.mDspSampleRate) return false;
  // Below the floor, and any rate that is not a finite number, designs at the floor.
  e.mDspSampleRate =
      (std::isfinite(hostRate) && hostRate >= kSampleRateFloor) ? hostRate : kSampleRateFloor;
  DesignCoefficients(e);
  return true;
}
