// The values derived from the global settings after they were taken from stored data (a host
// state block or a preset file), which may hold anything.
#include "core/IPlugEffect.h"
#include "engine/HeldSetting.h"
#include "engine/Units.h"

namespace {

// The lowest output gain setting the plug-in stores itself: the clip lamp's action can leave it
// slightly below 0 (the factor 0.5, about -6.02 dB; the value in the action's own form). The
// output gain setting is held into this and 1 instead of 0..1, so that such a setting plays back
// as it was heard.
const double kLowestOutputGainNorm = OutputGainSetting(DbFromLinear(kLowestOutputFactor));

} // namespace

// Every level and frequency is worked out from the setting held into 0..1
// (engine/HeldSetting.h): a stored setting outside 0..1 would give an infinite or far too loud
// level, a sweep whose geometric ramps overflow, or a crossfeed cut-off near a quarter of the
// rate, whose pole leaves the unit circle.
void IPlugEffect::DeriveStoredSettings() {
  mSweepAmpTarget = SweepAmplitude(HeldSetting(mSweepVolume));
  mBypassAmp = BypassAmplitude(HeldSetting(mBypassVolume));
  // The sweep stands at the stored frequency at once, without a glide.
  const double sweepFreq = FrequencyHz(HeldSetting(mSweepPosition));
  mSweepFreqTarget = sweepFreq;
  mSweepFreq = sweepFreq;
  mSweepFreqLast = sweepFreq;
  EndFrequencyRamp();
  mCrossfeedFreq = CrossfeedCutoffHz(HeldSetting(mCrossfeed));

  const double stored = mOutputGainNorm;
  const double norm = stored >= kLowestOutputGainNorm ? (stored <= 1.0 ? stored : 1.0)
                                                      : kLowestOutputGainNorm; // NaN too
  const double dB = OutputGainDb(norm);
  mOutputGain = LinearFromDb(dB);
  ShowOutputGain(dB);
}
