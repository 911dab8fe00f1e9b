#pragma once
// The sine test signal of the sweep mode, with geometric 1000-frame ramps of amplitude and
// frequency. Targets are written on the editor or host thread under the plug-in lock; the rest is
// advanced by the audio callback in the sweep mode only.

#include "engine/Units.h"

#include <cstdint>

struct SweepGenerator {
  // Linear amplitude to move to: 10^(5 (v - 1)) for the sweep volume v (fresh: v = 0.8).
  double mSweepAmpTarget = SweepAmplitude(0.8);
  // Amplitude target of the last ramp started.
  double mSweepAmpLast = 1e-5;
  // Per-frame factor of the amplitude ramp.
  double mSweepAmpRatio = 1.0;
  // Frames left in the amplitude ramp (0 = idle).
  int32_t mSweepAmpSteps = 0;
  // Current linear amplitude.
  double mSweepAmp = 1e-5;
  // Frequency in Hz to move to: 20 * 10^(3 p) for the sweep position p (fresh: p = 0.5).
  double mSweepFreqTarget = FrequencyHz(0.5);
  // Frequency target of the last ramp started.
  double mSweepFreqLast = mSweepFreqTarget;
  // Per-frame factor of the frequency ramp.
  double mSweepFreqRatio = 1.0;
  // Frames left in the frequency ramp (0 = idle).
  int32_t mSweepFreqSteps = 0;
  // Current frequency in Hz.
  double mSweepFreq = mSweepFreqTarget;
  // Oscillator phase in radians, 0 <= phase < 2 pi.
  double mSweepPhase = 0.0;

  // Drops what is left of a running frequency ramp, so that a frequency set together with its
  // target and last target (a load) stands at once. Lock held by the caller.
  void EndFrequencyRamp() {
    mSweepFreqSteps = 0;
    mSweepFreqRatio = 1.0;
  }
};
