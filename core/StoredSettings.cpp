// The values derived from the global settings after they were taken from stored data (a host
// state block or a preset file), which may hold anything.
#include <cmath>

#include "core/IPlugEffect.h"
#include "engine/HeldSetting.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/platform/CLocale.h"

namespace {

// factor * 10^(scale * (setting - offset)), the form of every level and frequency mapping, from
// the setting held into 0..1 (engine/HeldSetting.h): a stored setting outside 0..1 would give
// an infinite or far too loud level, a sweep whose geometric ramps overflow, or a crossfeed
// cut-off near a quarter of the rate, whose pole leaves the unit circle.
double Derived(double setting, double scale, double offset, double factor) {
  return factor * std::pow(10.0, scale * (HeldSetting(setting) - offset));
}

// The lowest output gain setting the plug-in stores itself: the clip lamp's action can leave it
// slightly below 0 (the factor 0.5, about -6.02 dB; the value in the action's own form). The
// output gain setting is held into this and 1 instead of 0..1, so that such a setting plays back
// as it was heard.
const double kLowestOutputGainNorm = 20.0 * std::log10(0.5) / 6.0 + 1.0;

} // namespace

void IPlugEffect::DeriveStoredSettings() {
  mSweepAmpTarget = Derived(mSweepVolume, 5.0, 1.0, 1.0);
  mBypassAmp = Derived(mBypassVolume, 3.0, 1.0, 1.0);
  // The sweep stands at the stored frequency at once, without a glide.
  const double sweepFreq = Derived(mSweepPosition, 3.0, 0.0, 20.0);
  mSweepFreqTarget = sweepFreq;
  mSweepFreq = sweepFreq;
  mSweepFreqLast = sweepFreq;
  EndFrequencyRamp();
  mCrossfeedFreq = Derived(mCrossfeed, 1.60206, 0.0, 100.0);

  // d = -6 (1 - n) dB; the gain is 10^(d / 20) and the read-out shows 0 for d > -1e-7.
  const double stored = mOutputGainNorm;
  const double norm = stored >= kLowestOutputGainNorm ? (stored <= 1.0 ? stored : 1.0)
                                                      : kLowestOutputGainNorm; // NaN too
  const double dB = -6.0 * (1.0 - norm);
  mOutputGain = std::pow(10.0, dB / 20.0);
  CLocaleSnprintf(mOutputGainString, sizeof(mOutputGainString), "%2.1f dB", dB > -1e-7 ? 0.0 : dB);
  if (mOutputGainText) mOutputGainText->SetTextFromPlug(mOutputGainString);
}
