// The editor actions on the filter bank: the gain and width faders (while dragged and on
// release), the channel and filter-type groups, moving to the sweep frequency, the resets, and
// stepping the current filter. Each runs under the plug-in lock; the ones that change a filter
// design the coefficients anew, and every one but the fader steps records an undo entry.
#include "core/IPlugEffect.h"
#include "core/RadioCodes.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"

namespace {
void ResetFilter(FilterBank& bank, int i) {
  bank.mFilterFreq[i] = 0.5;
  bank.mFilterGain[i] = 0.5;
  bank.mFilterWidth[i] = bank.mDefaultWidth;
  bank.mFilterChannel[i] = ChannelLR;
  bank.mFilterType[i] = FilterPK;
}
} // namespace

// A filter with gain exactly 0.5 (0 dB) is inactive: its lamp is hidden.
void IPlugEffect::ActionGain() {
  WDL_MutexLock lock(mMutex);
  const int cur = CurrentFilterIndex();
  mFilterGain[cur] = ParamValue(action::Gain);
  if (mFilterLed) mFilterLed->Hide(mFilterGain[cur] == 0.5);
  RaschetKoef();
}

void IPlugEffect::ActionWidth() {
  WDL_MutexLock lock(mMutex);
  mFilterWidth[CurrentFilterIndex()] = ParamValue(action::Width);
  RaschetKoef();
}

// A drag of the gain or width fader is recorded once, when it ends.
void IPlugEffect::ActionFaderReleased() {
  WDL_MutexLock lock(mMutex);
  const int cur = CurrentFilterIndex();
  mFilterGain[cur] = ParamValue(action::Gain);
  if (mFilterLed) mFilterLed->Hide(mFilterGain[cur] == 0.5);
  mFilterWidth[cur] = ParamValue(action::Width);
  undo_add();
  RaschetKoef();
}

// Recorded and designed also when the code stays the same.
void IPlugEffect::ActionChannelSelect() {
  WDL_MutexLock lock(mMutex);
  mChannelSelect = ParamValue(action::ChannelSelect);
  mFilterChannel[CurrentFilterIndex()] = tressel::ChannelFromRadio(mChannelSelect);
  undo_add();
  RaschetKoef();
}

void IPlugEffect::ActionFilterTypeSelect() {
  WDL_MutexLock lock(mMutex);
  mFilterTypeSelect = ParamValue(action::FilterTypeSelect);
  mFilterType[CurrentFilterIndex()] = tressel::FilterTypeFromRadio(mFilterTypeSelect);
  undo_add();
  RaschetKoef();
}

// step -1 (previous) or +1 (next); the selection stays at the first or last filter, and is
// recorded in any case. No filter changes, so nothing is designed.
void IPlugEffect::ActionSelectFilter(int step) {
  WDL_MutexLock lock(mMutex);
  int cur = CurrentFilterIndex() + step;
  if (cur < 0) cur = 0;
  if (cur > kMaxFilters - 1) cur = kMaxFilters - 1;
  mCurrentFilter = cur;
  filter_to_GUI();
  undo_add();
  if (mPlots) mPlots->Redraw();
}

void IPlugEffect::ActionSetFilterFrequency() {
  WDL_MutexLock lock(mMutex);
  mFilterFreq[CurrentFilterIndex()] = mSweepPosition;
  undo_add();
  RaschetKoef();
}

// The number box keeps whatever it shows.
void IPlugEffect::ActionResetCurrentFilter() {
  WDL_MutexLock lock(mMutex);
  const int cur = CurrentFilterIndex();
  ResetFilter(*this, cur);
  if (mGainFader) mGainFader->SetValueFromUserInput(0.5);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[cur]);
  if (mChannelRadio) mChannelRadio->SetValueFromUserInput(0.0);
  if (mFilterTypeRadio) mFilterTypeRadio->SetValueFromUserInput(0.0);
  if (mFilterLed) mFilterLed->Hide(true);
  undo_add();
  RaschetKoef();
}

void IPlugEffect::ActionResetAllFilters() {
  WDL_MutexLock lock(mMutex);
  const int count =
      mFilterCount < 0 ? 0 : (mFilterCount > kMaxFilters ? kMaxFilters : mFilterCount);
  for (int i = 0; i < count; ++i)
    ResetFilter(*this, i);
  mCurrentFilter = 0;
  filter_to_GUI();
  undo_reset();
  RaschetKoef();
}
