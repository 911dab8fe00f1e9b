// The editor's file actions: the help page, saving and loading a preset file, and importing a
// filter list. Each manages the plug-in lock itself, never holding it while a prompt, a notice
// or the help page is open: files are read and checked without the lock, and the plug-in takes
// their contents under the lock in one step, only once they were accepted. Editor thread.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/HelpFiles.h"
#include "core/IPlugEffect.h"
#include "core/RadioCodes.h"
#include "core/files/FileActions.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButton.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/igraphics/ResourceRegistry.h"
#include "framework/platform/IPlatform.h"

namespace {

constexpr char kNoticeTitle[] = "Info";
constexpr char kMsgHelpNotFound[] = "Help file not found";

// An information notice. Editor thread, without the plug-in lock.
void Notice(const char* text) {
  IPlatform::Current()->ShowNotice(kNoticeTitle, text, ENoticeKind::kInfo);
}

// The file prompt of a preset or filter-list action, started in the per-user folder. Editor
// thread, without the plug-in lock. Empty when nothing was chosen.
std::string Prompt(EFileAction action, const char* extension, const char* folder) {
  return IPlatform::Current()->PromptForFile(action, extension, folder);
}

void Notice(const tressel::HelpNotice& notice) {
  IPlatform::Current()->ShowNotice(notice.mTitle, notice.mText, notice.mKind);
}

} // namespace

void IPlugEffect::ActionHelp() {
  // Touches no state of the plug-in: no lock.
  const std::string folder = tressel::HelpFolderPath();
  if (folder.empty()) {
    Notice(tressel::kHelpNoFolderNotice); // nothing written, nothing opened
    return;
  }
  tressel::CreateHelpFolder(folder);
  for (const tressel::HelpFile& file : tressel::kHelpFiles) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    const bool found = LookupResource(file.mResourceId, &data, &size);
    if (!found || !tressel::WriteHelpFile(folder, file.mName, data, size))
      Notice(tressel::kHelpWriteNotice);
  }
  const char* index = tressel::kHelpFiles[0].mName;
  if (!tressel::HelpFileExists(folder, index)) {
    Notice(kMsgHelpNotFound);
    return;
  }
  // Whether the browser could show the page is not looked at.
  IPlatform::Current()->OpenDocument((folder + index).c_str());
}

void IPlugEffect::ActionSave() {
  const std::string path = Prompt(kFileSave, "hdp", UserPresetFolder);
  if (path.empty()) return;
  tressel::PresetValues values;
  {
    WDL_MutexLock lock(mMutex);
    values.SetFilters(*this);
    values.mMode = mMode;
    values.mOutputGainNorm = mOutputGainNorm;
    values.mCrossfeedOn = mCrossfeedOn;
    values.mSweepVolume = mSweepVolume;
    values.mBypassVolume = mBypassVolume;
    values.mSweepPosition = mSweepPosition;
    values.mCrossfeed = mCrossfeed;
  }
  if (const char* message = tressel::SavePresetFile(path.c_str(), values)) Notice(message);
}

void IPlugEffect::ActionLoad() {
  const std::string path = Prompt(kFileOpen, "hdp", UserPresetFolder);
  if (path.empty()) return;
  const tressel::PresetDecodeResult file = tressel::LoadPresetFile(path.c_str());
  if (!file.Accepted()) {
    Notice(file.mMessage);
    return;
  }
  const tressel::PresetValues& v = file.mValues;
  WDL_MutexLock lock(mMutex);
  // The current filter (already within 0..98) and its number box.
  mCurrentFilter = v.mCurrentFilter < 0
                       ? 0
                       : (v.mCurrentFilter >= kMaxFilters ? kMaxFilters - 1 : v.mCurrentFilter);
  if (mFilterNumberEntry) {
    mFilterNumberEntry->mDisplayText.SetFormatted(AlgDisplayN::kDisplayLength, "%d",
                                                  mCurrentFilter + 1);
    mFilterNumberEntry->Redraw();
  }
  mMode = v.mMode;
  if (mModeRadio) mModeRadio->SetValueFromUserInput(mMode);
  mOutputGainNorm = v.mOutputGainNorm;
  if (mOutputGainFader) mOutputGainFader->SetValueFromUserInput(mOutputGainNorm);
  mCrossfeedOn = v.mCrossfeedOn;
  if (mCrossfeedSwitch) mCrossfeedSwitch->SetValueFromUserInput(mCrossfeedOn);
  mSweepVolume = v.mSweepVolume;
  if (mSweepVolumeFader) mSweepVolumeFader->SetValueFromUserInput(mSweepVolume);
  mBypassVolume = v.mBypassVolume;
  if (mBypassVolumeFader) mBypassVolumeFader->SetValueFromUserInput(mBypassVolume);
  mSweepPosition = v.mSweepPosition;
  if (mSweepFader) mSweepFader->SetValueFromUserInput(mSweepPosition);
  mCrossfeed = v.mCrossfeed;
  if (mCrossfeedFader) mCrossfeedFader->SetValueFromUserInput(mCrossfeed);
  // The bank: values, channels and types as the file gives them (the older version's widths
  // and types were turned into the current meaning by the reader).
  const int current = mCurrentFilter;
  v.GetFilters(*this);
  mCurrentFilter = current;
  if (mFilterTypeRadio)
    mFilterTypeRadio->SetValueFromUserInput(tressel::FilterTypeRadioValue(mFilterType[current]));
  DeriveStoredSettings();
  if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[current]);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[current]);
  if (mFilterLed) mFilterLed->Hide(mFilterGain[current] == 0.5);
  if (mChannelRadio)
    mChannelRadio->SetValueFromUserInput(tressel::ChannelRadioValue(mFilterChannel[current]));
  undo_reset();
  RaschetKoef();
  // The design emptied the name: the file's name follows it.
  const std::string name = tressel::PresetNameFromPath(path);
  std::memset(mPresetName, 0, sizeof(mPresetName));
  std::memcpy(mPresetName, name.data(), std::min(name.size(), sizeof(mPresetName) - 1));
  if (mPresetNameText) mPresetNameText->SetTextFromPlug(mPresetName);
  if (IGraphics* g = GetGUI()) g->SetAllControlsDirty();
  if (mPlots) mPlots->Redraw();
}

void IPlugEffect::ActionImport() {
  const std::string path = Prompt(kFileOpen, "txt", UserPresetFolder);
  if (path.empty()) return;
  tressel::FilterList list;
  if (const char* message = tressel::LoadFilterListFile(path.c_str(), list)) {
    Notice(message);
    return;
  }
  WDL_MutexLock lock(mMutex);
  // Every filter reset and filter 0 shown, then the list's filters stored.
  tressel::ApplyFilterList(tressel::FilterList{}, *this);
  if (mFilterLed) mFilterLed->Hide(true);
  mCurrentFilter = 0;
  if (mChannelRadio) mChannelRadio->SetValueFromUserInput(0.0);
  if (mFilterTypeRadio) mFilterTypeRadio->SetValueFromUserInput(0.0);
  if (mFilterNumberEntry) {
    mFilterNumberEntry->mDisplayText.Set("1");
    mFilterNumberEntry->Redraw();
  }
  if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[0]);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[0]);
  tressel::ApplyFilterList(list, *this);
  if (mGainFader) mGainFader->SetValueFromUserInput(mFilterGain[0]);
  if (mWidthFader) mWidthFader->SetValueFromUserInput(mFilterWidth[0]);
  if (mFilterTypeRadio)
    mFilterTypeRadio->SetValueFromUserInput(tressel::FilterTypeRadioValue(mFilterType[0]));
  if (mFilterLed) mFilterLed->Hide(mFilterGain[0] == 0.5);
  if (mChannelRadio)
    mChannelRadio->SetValueFromUserInput(tressel::ChannelRadioValue(mFilterChannel[0]));
  undo_reset();
  RaschetKoef();
  if (IGraphics* g = GetGUI()) g->SetAllControlsDirty();
  if (mPlots) mPlots->Redraw();
}
