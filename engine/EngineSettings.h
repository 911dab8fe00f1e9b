#pragma once
// The global settings the engine reads (linear values already derived from the editor's
// normalised settings). Written on the editor or host thread under the plug-in lock.

#include "engine/Codes.h"
#include "engine/Units.h"

struct EngineSettings {
  // EMode: exactly 0.0 sweep, exactly 1.0 bypass, anything else the equalizer.
  EMode mMode = ModeEQ;
  // Crossfeed switch: runs only at exactly 1.0 (and never in the sweep).
  double mCrossfeedOn = 0.0;
  // Crossfeed cut-off in Hz, 100 * 10^(1.60206 n) for the normalised setting n (100 .. 4000).
  double mCrossfeedFreq = CrossfeedCutoffHz(0.5);
  // Linear output factor 10^(dB / 20), dB = 6 (n - 1).
  double mOutputGain = LinearFromDb(OutputGainDb(1.0));
  // Linear level of the bypass mode, 10^(3 (n - 1)).
  double mBypassAmp = BypassAmplitude(1.0);
  // Sample rate in Hz the coefficients and the sweep are made for; never below 44056 once the
  // host's rate has been applied.
  double mDspSampleRate = 44100.0;
};
