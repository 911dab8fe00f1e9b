// The values derived from the global settings after they were taken from stored data (a host
// state block or a preset file), which may hold anything.
#include <cmath>

#include "core/IPlugEffect.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/platform/CLocale.h"

namespace {

// factor * 10^(scale * (setting - offset)), the form of every level and frequency mapping.
// A hostile setting that makes it infinite, zero or NaN would stick: the sweep's geometric
// ramps would carry it on for ever, and an infinite level would reach the host's output. Then
// the value of the setting held into its range 0..1 (NaN as 0) is used instead; the setting
// itself stays as stored.
double Derived(double setting, double scale, double offset, double factor) {
  const double v = factor * std::pow(10.0, scale * (setting - offset));
  if (std::isfinite(v) && v > 0.0) return v;
  const double held = setting >= 0.0 ? (setting <= 1.0 ? setting : 1.0) : 0.0;
  return factor * std::pow(10.0, scale * (held - offset));
}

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
  double norm = mOutputGainNorm;
  double dB = -6.0 * (1.0 - norm);
  mOutputGain = std::pow(10.0, dB / 20.0);
  if (!(std::isfinite(mOutputGain) && mOutputGain > 0.0)) {
    norm = norm >= 0.0 ? (norm <= 1.0 ? norm : 1.0) : 0.0;
    dB = -6.0 * (1.0 - norm);
    mOutputGain = std::pow(10.0, dB / 20.0);
  }
  CLocaleSnprintf(mOutputGainString, sizeof(mOutputGainString), "%2.1f dB", dB > -1e-7 ? 0.0 : dB);
  if (mOutputGainText) mOutputGainText->SetTextFromPlug(mOutputGainString);
}
