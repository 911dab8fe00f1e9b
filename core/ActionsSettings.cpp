// The editor actions on the global settings: the sweep and bypass levels, the sweep position,
// the crossfeed (its fader, its reset to the middle and its switch), the mode, and the About
// page. None of them touches the filter bank, so none designs the filter coefficients.
#include <cstring>

#include "core/IPlugEffect.h"
#include "editor/IMyBitmapControl.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "engine/Design.h"
#include "engine/Units.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/ITextControl.h"

void IPlugEffect::ClearPresetName() {
  std::memset(mPresetName, 0, sizeof(mPresetName));
  if (mPresetNameText) mPresetNameText->SetTextFromPlug(mPresetName);
}

void IPlugEffect::UpdateCrossfeed() {
  mCrossfeedFreq = CrossfeedCutoffHz(mCrossfeed);
  mCrossfeedCoef = CrossfeedCoefficient(mCrossfeedFreq, mDspSampleRate);
  ClearPresetName();
}

void IPlugEffect::ActionSweepSignalVolume() {
  WDL_MutexLock lock(mMutex);
  mSweepVolume = ParamValue(action::SweepSignalVolume);
  mSweepAmpTarget = SweepAmplitude(mSweepVolume);
}

void IPlugEffect::ActionBypassSignalVolume() {
  WDL_MutexLock lock(mMutex);
  mBypassVolume = ParamValue(action::BypassSignalVolume);
  mBypassAmp = BypassAmplitude(mBypassVolume);
}

void IPlugEffect::ActionSweep() {
  WDL_MutexLock lock(mMutex);
  const double v = ParamValue(action::Sweep);
  if (v == mSweepPosition) return;
  mSweepPosition = v;
  mSweepFreqTarget = FrequencyHz(v);
  if (mPlots) {
    mPlots->SetDirty(true);
    mPlots->Redraw();
  }
}

void IPlugEffect::ActionCrossfeed() {
  WDL_MutexLock lock(mMutex);
  mCrossfeed = ParamValue(action::Crossfeed);
  UpdateCrossfeed();
}

// The crossfeed cut-off back to the middle of its range (632 Hz). When the fader already sits
// there only the setting is copied: cut-off, coefficient and preset name stay.
void IPlugEffect::ActionRestoreDefault() {
  WDL_MutexLock lock(mMutex);
  mCrossfeed = ParamValue(action::Crossfeed);
  if (mCrossfeed == 0.5) return;
  mCrossfeed = 0.5;
  if (mCrossfeedFader) mCrossfeedFader->SetValueFromUserInput(0.5);
  UpdateCrossfeed();
}

void IPlugEffect::ActionModeSelect() {
  WDL_MutexLock lock(mMutex);
  mMode = ParamValue(action::ModeSelect);
}

void IPlugEffect::ActionCrossfeedOnOff() {
  WDL_MutexLock lock(mMutex);
  mCrossfeedOn = ParamValue(action::CrossfeedOnOff);
  ClearPresetName();
  if (mPlots) mPlots->Redraw();
}

void IPlugEffect::ActionAbout() {
  WDL_MutexLock lock(mMutex);
  if (mAboutImage) mAboutImage->Hide(false);
  if (mVersionText) mVersionText->Hide(false);
  if (mAboutCloseButton) mAboutCloseButton->Hide(false);
}

void IPlugEffect::ActionAboutClose() {
  WDL_MutexLock lock(mMutex);
  if (mVersionText) mVersionText->Hide(true);
  if (mAboutImage) mAboutImage->Hide(true);
  if (mAboutCloseButton) mAboutCloseButton->Hide(true);
}
