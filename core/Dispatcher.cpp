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

void IPlugEffect::from_GUI(int id) {
  if (id < kFirstGuiAction || id > kLastGuiAction) return;
  switch (id) {
  case SweepSignalVolume:
    ActionSweepSignalVolume();
    break;
  case BypassSignalVolume:
    ActionBypassSignalVolume();
    break;
  case Sweep:
    ActionSweep();
    break;
  case Gain:
    ActionGain();
    break;
  case Width:
    ActionWidth();
    break;
  case Crossfeed:
    ActionCrossfeed();
    break;
  case OutputGain:
    ActionOutputGain();
    break;
  case ModeSelect:
    ActionModeSelect();
    break;
  case ChannelSelect:
    ActionChannelSelect();
    break;
  case CrossfeedOnOff:
    ActionCrossfeedOnOff();
    break;
  case FilterTypeSelect:
    ActionFilterTypeSelect();
    break;
  case Help:
    ActionHelp();
    break;
  case About:
    ActionAbout();
    break;
  case Save:
    ActionSave();
    break;
  case Load:
    ActionLoad();
    break;
  case PreviousFilter:
    ActionSelectFilter(-1);
    break;
  case NextFilter:
    ActionSelectFilter(+1);
    break;
  case SetFilterFrequency:
    ActionSetFilterFrequency();
    break;
  case ResetCurrentFilter:
    ActionResetCurrentFilter();
    break;
  case ResetAllFilters:
    ActionResetAllFilters();
    break;
  case Undo:
    ActionUndo();
    break;
  case Redo:
    ActionRedo();
    break;
  case RestoreDefault:
    ActionRestoreDefault();
    break;
  case AboutClose:
    ActionAboutClose();
    break;
  case Import:
    ActionImport();
    break;
  case FilterNumberEntry:
    ActionFilterNumberEntry();
    break;
  case FrequencyEntry:
  case GainEntry:
  case QEntry:
    ActionValueEntry(id);
    break;
  case FaderReleased:
    ActionFaderReleased();
    break;
  case ClipIndicatorClicked:
    ActionClipIndicatorClicked();
    break;
  default:
    // SweepOut and numbers without an action: nothing happens.
    break;
  }
}

void IPlugEffect::from_drawing(int x, int /*y*/) {
  mSweepPosition = static_cast<double>(x - plot::kLeft) / plot::kWidth;
  if (mSweepFader) mSweepFader->SetValueFromUserInput(mSweepPosition);
  mSweepFreqTarget = FrequencyHz(mSweepPosition);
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

int IPlugEffect::CurrentFilterIndex() const {
  return mCurrentFilter < 0 ? 0
                            : (mCurrentFilter >= kMaxFilters ? kMaxFilters - 1 : mCurrentFilter);
}

double IPlugEffect::ParamValue(int idx) {
  const IParam* p = GetParam(idx);
  return p ? p->Value() : 0.0;
}
