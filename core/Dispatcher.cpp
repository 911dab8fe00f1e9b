// The entry through which the editor controls reach the plug-in's actions, the plot's sweep
// step, and the routine that shows the current filter on the per-filter controls.
#include "core/IPlugEffect.h"
#include "core/RadioCodes.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyRadioButtonsControl.h"
#include "editor/PlotGeometry.h"
#include "engine/Units.h"
#include "framework/igraphics/IBitmapControl.h"

// Takes no lock of its own: the save, load and import actions reached from here open a prompt
// first and lock mMutex only afterwards, so a lock around this switch would be held for as long as
// the prompt stays open.
void IPlugEffect::from_GUI(int id) {
  // Only the outer bounds, 0 and 200, are tested here; a number in a gap, such as 23 or 150,
  // passes and ends in the default case.
  if (id < kFirstGuiAction || id > kLastGuiAction) return;
  switch (id) {
  case action::SweepSignalVolume:
    ActionSweepSignalVolume();
    break;
  case action::BypassSignalVolume:
    ActionBypassSignalVolume();
    break;
  case action::Sweep:
    ActionSweep();
    break;
  case action::Gain:
    ActionGain();
    break;
  case action::Width:
    ActionWidth();
    break;
  case action::Crossfeed:
    ActionCrossfeed();
    break;
  case action::OutputGain:
    ActionOutputGain();
    break;
  case action::ModeSelect:
    ActionModeSelect();
    break;
  case action::ChannelSelect:
    ActionChannelSelect();
    break;
  case action::CrossfeedOnOff:
    ActionCrossfeedOnOff();
    break;
  case action::FilterTypeSelect:
    ActionFilterTypeSelect();
    break;
  case action::Help:
    ActionHelp();
    break;
  case action::About:
    ActionAbout();
    break;
  case action::Save:
    ActionSave();
    break;
  case action::Load:
    ActionLoad();
    break;
  // Both arrows share one action and differ only in the step, -1 or +1.
  case action::PreviousFilter:
    ActionSelectFilter(-1);
    break;
  case action::NextFilter:
    ActionSelectFilter(+1);
    break;
  case action::SetFilterFrequency:
    ActionSetFilterFrequency();
    break;
  case action::ResetCurrentFilter:
    ActionResetCurrentFilter();
    break;
  case action::ResetAllFilters:
    ActionResetAllFilters();
    break;
  case action::Undo:
    ActionUndo();
    break;
  case action::Redo:
    ActionRedo();
    break;
  case action::RestoreDefault:
    ActionRestoreDefault();
    break;
  case action::AboutClose:
    ActionAboutClose();
    break;
  case action::Import:
    ActionImport();
    break;
  case action::FilterNumberEntry:
    ActionFilterNumberEntry();
    break;
  // The three value boxes share one handler, which gets the id to tell them apart.
  case action::FrequencyEntry:
  case action::GainEntry:
  case action::QEntry:
    ActionValueEntry(id);
    break;
  case action::FaderReleased:
    ActionFaderReleased();
    break;
  case action::ClipIndicatorClicked:
    ActionClipIndicatorClicked();
    break;
  default:
    // SweepOut and numbers without an action: nothing happens.
    break;
  }
}

// Turns a plot x into a fraction of the plot width: x = kLeft gives 0, x = kLeft + kWidth gives 1.
// The cast keeps the division in floating point.
void IPlugEffect::from_drawing(int x, int /*y*/) {
  mSweepPosition = static_cast<double>(x - plot::kLeft) / plot::kWidth;
  if (mSweepFader) mSweepFader->SetValueFromUserInput(mSweepPosition);
  // Derived from the position just stored, so the fader and the target frequency agree.
  mSweepFreqTarget = FrequencyHz(mSweepPosition);
}

// Reads the current filter's stored values and sets the controls from them. It neither locks nor
// redesigns the coefficients; both are left to the caller.
void IPlugEffect::filter_to_GUI() {
  const int cur = mCurrentFilter;
  // An index outside the bank returns before any of the per-filter arrays is read.
  if (cur < 0 || cur >= kMaxFilters) return;
  if (mFilterNumberEntry) {
    // Filters count from 0 inside and from 1 on screen: index 0 shows as "1".
    mFilterNumberEntry->mDisplayText.SetFormatted(AlgDisplayN::kDisplayLength, "%d", cur + 1);
    mFilterNumberEntry->Redraw();
  }
  // A stored gain of exactly 0.5 marks the filter as inactive, so the lamp is hidden.
  if (mFilterLed) mFilterLed->Hide(mFilterGain[cur] == 0.5);
  if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[cur]);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[cur]);
  // Channel and type are stored as codes and need converting to a radio value first.
  if (mChannelRadio)
    mChannelRadio->SetValueFromUserInput(tressel::ChannelRadioValue(mFilterChannel[cur]));
  if (mFilterTypeRadio)
    mFilterTypeRadio->SetValueFromUserInput(tressel::FilterTypeRadioValue(mFilterType[cur]));
}

// Clamps where filter_to_GUI gives up: -1 becomes 0, and kMaxFilters becomes kMaxFilters - 1.
int IPlugEffect::CurrentFilterIndex() const {
  return mCurrentFilter < 0 ? 0
                            : (mCurrentFilter >= kMaxFilters ? kMaxFilters - 1 : mCurrentFilter);
}

// A missing parameter reads as 0.0, which a caller cannot tell from a real zero.
double IPlugEffect::ParamValue(int idx) {
  const IParam* p = GetParam(idx);
  return p ? p->Value() : 0.0;
}
