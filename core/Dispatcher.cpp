// The entry through which the editor controls reach the plug-in's actions, the plot's sweep
// step, and the routine that shows the current filter on the per-filter controls.
#include <cmath>

#include "core/IPlugEffect.h"
#include "core/RadioCodes.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"

void IPlugEffect::from_GUI(int id) {
  if (id < kFirstGuiAction || id > kLastGuiAction) return;
  switch (id) {
  default:
    // No case: nothing happens.
    break;
  }
}

void IPlugEffect::from_drawing(int x, int /*y*/) {
  mSweepPosition = static_cast<double>(x - 49) / 667.0;
  if (mSweepFader) mSweepFader->SetValueFromUserInput(mSweepPosition);
  mSweepFreqTarget = 20.0 * std::pow(10.0, 3.0 * mSweepPosition);
}

void IPlugEffect::filter_to_GUI() {
  const int cur = mCurrentFilter;
  if (cur < 0 || cur >= kMaxFilters) return;
  if (mFilterNumberEntry) {
    mFilterNumberEntry->mDisplayText.SetFormatted(AlgDisplayN::kDisplayLength, "%d", cur + 1);
    mFilterNumberEntry->Redraw();
  }
  if (mFilterLed) mFilterLed->Hide(mFilterGain[cur] == 0.5);
  if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[cur]);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[cur]);
  if (mChannelRadio)
    mChannelRadio->SetValueFromUserInput(tressel::ChannelRadioValue(mFilterChannel[cur]));
  if (mFilterTypeRadio)
    mFilterTypeRadio->SetValueFromUserInput(tressel::FilterTypeRadioValue(mFilterType[cur]));
}
