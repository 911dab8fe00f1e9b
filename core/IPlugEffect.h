#pragma once
// The plug-in object: one per inserted effect. It holds the whole state of an instance in
// fixed-size members (the engine, the global settings, the undo ring, the editor texts, the
// per-user folder) and pointers to the editor controls it attached. Nothing grows after
// construction.
//
// Threads: the host's audio thread (ProcessDoubleReplacing), the editor thread (from_GUI,
// from_drawing and the controls) and the host thread (Reset, state, parameter hook) share the
// members; every change of the filter bank, the global settings, the derived values and the
// sweep targets, and every coefficient design, happens under the plug-in lock (GetMutex()).

#include <cstdint>
#include <memory>

#include "core/GuiAction.h"
#include "core/PlugHost.h"
#include "engine/EqualizerEngine.h"

class IBitmapControl;
class ITextControl;
class IGraphics;
class IMyRadioButtonsControl;
class IMyRadioButton;
class IMyFaderControl;
class IMyIndicator;
class IMyPlots;
class IMyBitmapControl;
class AlgDisplayN;

// Number of host parameter slots of the plug-in.
inline constexpr int kNumParams = 34;
// Number of slots of the undo ring.
inline constexpr int kUndoSlots = 1000;
// Editor surface size in pixels.
inline constexpr int kEditorWidth = 730;
inline constexpr int kEditorHeight = 609;
// Size of the per-user folder path buffer (at most 1027 characters and the terminating zero).
inline constexpr int kUserFolderSize = 1028;

class IPlugEffect : public IPlugHostBase, public EqualizerEngine {
public:
  // Builds the whole instance: base identity, defaults, undo ring, per-user folder, the 34
  // parameters, the editor, the hand-over of the editor, the first design and the default
  // preset "-". Host thread of the creator, inside the process-wide creation lock. Throws only
  // what allocation throws (nothing stays allocated then).
  explicit IPlugEffect(IPlugInstanceInfo instanceInfo);
  // Nothing of its own to release; the base deletes the editor surface and its controls.
  ~IPlugEffect() override;

  // Framework overrides -------------------------------------------------------------------

  // Host changed the sample rate or block size: under the lock, applies the engine's
  // sample-rate rule with the host's rate and, when it designed, the rest of RaschetKoef.
  // Host thread; takes the plug-in lock.
  void Reset() override;
  // A parameter changed: takes and releases the plug-in lock, nothing else (host values do not
  // reach the state). Any thread.
  void OnParamChange(int paramIdx) override;
  // The audio callback: the engine's block; after a clipped block, while the editor surface
  // exists, lights the clip lamp. Audio thread; the caller (framework) holds the lock.
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  // Writes the host state block. Takes the plug-in lock.
  bool SerializeState(ByteChunk* pChunk) override;
  // Reads a host state block from startPos; returns the position after it or -1. A block that
  // runs short anywhere is refused whole (-1) and changes nothing. Takes the plug-in lock.
  int UnserializeState(ByteChunk* pChunk, int startPos) override;
  // What UnserializeState would return for the block at startPos, without taking any of it.
  // Any thread; reads only the chunk.
  int CheckState(const ByteChunk* pChunk, int startPos) const override;
  // After a preset was restored: under the lock, marks every control dirty when the editor
  // surface exists. Host thread.
  void PresetsChangedByHost() override;

  // Own operations ------------------------------------------------------------------------

  // The editor-action dispatcher: id is an EGuiAction number. Ids below 0 or above 200, and
  // ids without a case, do nothing. Editor thread; each case takes the lock around its changes.
  void from_GUI(int id);
  // The sweep step of a left press or drag on the response plot at editor position x, y.
  // Editor thread; called by the plot with the plug-in lock held.
  void from_drawing(int x, int y);
  // Records a snapshot of filter mCurrentFilter as the newest undo entry. Caller holds the lock.
  void undo_add();
  // Cuts the undo history down to one entry, the snapshot of filter mCurrentFilter.
  // Caller holds the lock (or no other thread knows the object yet).
  void undo_reset();
  // Makes the per-filter controls (number box, filter lamp, gain and width faders, channel and
  // type groups) show filter mCurrentFilter. Editor thread, lock held.
  void filter_to_GUI();
  // The coefficient design: engine design, preset name emptied (and its line), plot marked for
  // redraw. Takes no lock: the caller holds it.
  void RaschetKoef();

  // Global settings (normalised 0..1), each the plug-in's copy of one host parameter. ---------
  // mMode and mCrossfeedOn are engine members (EngineSettings).
  double mSweepVolume = 0.8;
  double mBypassVolume = 1.0;
  double mSweepPosition = 0.5;
  double mCrossfeed = 0.5;
  // 6 (n - 1) dB; may sit slightly below 0 after the clip lamp's action.
  double mOutputGainNorm = 1.0;
  // Copies of the radio values (0, 0.5 or 1) of the channel and filter-type groups.
  double mChannelSelect = 0.0;
  double mFilterTypeSelect = 0.0;

  // Texts (zero-terminated, fixed buffers). ------------------------------------------------
  // Output-gain read-out, "%2.1f dB".
  char mOutputGainString[52] = {};
  // Name of the loaded preset file, at most 51 characters.
  char mPresetName[52] = {};
  // Text last typed into a numeric entry box, at most 11 characters (written by the box).
  char mEntryText[12] = {};
  // Path of the per-user folder, no separator at the end; empty when none could be formed.
  char UserPresetFolder[kUserFolderSize] = {};

  // Undo ring: six parallel arrays and three slot numbers (0..999, wrapping). ----------------
  int32_t mUndoFilter[kUndoSlots] = {};
  double mUndoFreq[kUndoSlots] = {};
  double mUndoGain[kUndoSlots] = {};
  double mUndoWidth[kUndoSlots] = {};
  int32_t mUndoChannel[kUndoSlots] = {};
  int32_t mUndoType[kUndoSlots] = {};
  int32_t mUndoFloor = 0;
  int32_t mUndoTop = 0;
  int32_t mUndoCursor = 0;

  // Control pointers, owned by the editor surface; valid for the object's life. ------------
  IMyRadioButtonsControl* mModeRadio = nullptr;
  IMyRadioButtonsControl* mChannelRadio = nullptr;
  IMyRadioButtonsControl* mFilterTypeRadio = nullptr;
  IMyRadioButton* mCrossfeedSwitch = nullptr;
  IMyFaderControl* mSweepVolumeFader = nullptr;
  IMyFaderControl* mBypassVolumeFader = nullptr;
  IMyFaderControl* mSweepFader = nullptr;
  IMyFaderControl* mGainFader = nullptr;
  IMyFaderControl* mWidthFader = nullptr;
  IMyFaderControl* mCrossfeedFader = nullptr;
  IMyFaderControl* mOutputGainFader = nullptr;
  IMyIndicator* mClipIndicator = nullptr;
  ITextControl* mOutputGainText = nullptr;
  ITextControl* mPresetNameText = nullptr;
  IMyPlots* mPlots = nullptr;
  IBitmapControl* mAboutImage = nullptr;
  ITextControl* mVersionText = nullptr;
  IMyBitmapControl* mAboutCloseButton = nullptr;
  IMyBitmapControl* mSweepOutButton = nullptr;
  IBitmapControl* mFilterLed = nullptr;
  AlgDisplayN* mFilterNumberEntry = nullptr;
  AlgDisplayN* mFrequencyEntry = nullptr;
  AlgDisplayN* mGainEntry = nullptr;
  AlgDisplayN* mQEntry = nullptr;

private:
  // Construction steps (IPlugEffect.cpp, EditorLayout.cpp).
  void SetDefaults();
  void CreateUserFolder();
  void InitParams();
  std::unique_ptr<IGraphics> BuildEditor();
  // The editor's side of every design: preset name emptied and shown, plot marked for redraw.
  void FinishDesign();

  // Editor actions (core/Actions*.cpp, core/NumericEntry.cpp, core/UndoRing.cpp), reached
  // only through from_GUI. Editor thread; each takes the plug-in lock around its changes of
  // state, except the file actions, which manage the lock themselves around their prompts.
  void ActionSweepSignalVolume();
  void ActionBypassSignalVolume();
  void ActionSweep();
  void ActionGain();
  void ActionWidth();
  void ActionCrossfeed();
  void ActionOutputGain();
  void ActionModeSelect();
  void ActionChannelSelect();
  void ActionCrossfeedOnOff();
  void ActionFilterTypeSelect();
  void ActionAbout();
  void ActionAboutClose();
  void ActionSelectFilter(int step);
  void ActionSetFilterFrequency();
  void ActionResetCurrentFilter();
  void ActionResetAllFilters();
  void ActionUndo();
  void ActionRedo();
  void ActionRestoreDefault();
  void ActionFaderReleased();
  void ActionClipIndicatorClicked();
  void ActionFilterNumberEntry();
  // FrequencyEntry, GainEntry or QEntry: the number typed into that box.
  void ActionValueEntry(int action);
  void ActionHelp();
  void ActionSave();
  void ActionLoad();
  void ActionImport();

  // Helpers of the actions. Lock held by the caller.
  // mCurrentFilter kept inside the bank (a stray value never indexes outside it).
  int CurrentFilterIndex() const;
  // The normalised value of host parameter idx (0..kNumParams - 1).
  double ParamValue(int idx);
  // mPresetName emptied and the preset-name line given the empty text.
  void ClearPresetName();
  // After the global settings were taken from a state block or a preset file: the sweep
  // targets (the frequency without a glide), the bypass level, the crossfeed cut-off, the output
  // gain and its read-out. Values that a hostile setting would make infinite or NaN are worked
  // out from the setting held into 0..1. Lock held by the caller.
  void DeriveStoredSettings();
  // Cut-off and coefficient of the crossfeed from mCrossfeed, then the preset name cleared.
  void UpdateCrossfeed();
  // mOutputGainString and its line for an output gain of dB ("%2.1f dB"; just below 0 shows 0).
  void ShowOutputGain(double dB);
  // Makes slot s of the undo ring the current filter's settings, shows it and designs.
  void RestoreUndoSlot(int s);
};
