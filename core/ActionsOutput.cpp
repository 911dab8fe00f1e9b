// The output-gain fader and the clip lamp's action: the linear output factor, its dB read-out
// and the held peak.
#include <algorithm>

#include "core/IPlugEffect.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyIndicator.h"
#include "engine/Units.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/platform/CLocale.h"

namespace {
// Values this close below 0 dB count as 0, so the read-out never shows "-0.0 dB" for 0.
double SnapToZeroDb(double dB) {
  return dB > -1e-7 ? 0.0 : dB;
}
} // namespace

// The read-out is written the "C" way (decimal point) whatever locale the host runs in.
void IPlugEffect::ShowOutputGain(double dB) {
  CLocaleSnprintf(mOutputGainString, sizeof(mOutputGainString), "%2.1f dB", SnapToZeroDb(dB));
  if (mOutputGainText) mOutputGainText->SetTextFromPlug(mOutputGainString);
}

void IPlugEffect::ActionOutputGain() {
  WDL_MutexLock lock(mMutex);
  const double v = ParamValue(action::OutputGain);
  mOutputGainNorm = v;
  const double dB = SnapToZeroDb(OutputGainDb(v));
  ShowOutputGain(dB);
  mOutputGain = LinearFromDb(dB);
  if (mClipIndicator) mClipIndicator->SetValueFromUserInput(0.0);
  mClipPeak = 0.0;
  ClearPresetName();
}

// Lowers the output factor so that the held peak would come out at 1/1.01 of full scale, but
// never below the factor 0.5. The fader shows the result within its range; mOutputGainNorm keeps
// the unclamped setting.
void IPlugEffect::ActionClipIndicatorClicked() {
  WDL_MutexLock lock(mMutex);
  if (!(mClipPeak > 1.0)) return;
  mOutputGain = std::max(kLowestOutputFactor, mOutputGain / (1.01 * mClipPeak));
  const double dB = SnapToZeroDb(DbFromLinear(mOutputGain));
  ShowOutputGain(dB);
  mOutputGainNorm = OutputGainSetting(dB);
  if (mOutputGainFader) mOutputGainFader->SetValueFromUserInput(mOutputGainNorm);
  mClipPeak = 0.0;
  ClearPresetName();
}
