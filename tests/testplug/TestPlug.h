// A small plug-in of the test suite, written once for every host wrapper:
// `TestPlug<IPlugVST3>` and `TestPlug<IPlugVST>` are built into test modules and driven through
// the binary interfaces by the module test hosts.
//
// What it does, so that a host can see each wrapper path from outside:
// - six host parameters: four initialised ones of different steps and ranges and two left as
//   fresh slots (empty name, value 0);
// - the sound follows its own state only: output = input * mGain, where mGain comes from the
//   state block (never from a host parameter), so host automation must not change the audio;
// - the audio callback overwrites its input buffers after reading them (the wrapper must hand
//   it buffers of its own) and works in place;
// - a state block of its own layout (below) whose reader refuses short blocks with -1 and then
//   changes nothing;
// - one preset "-" holding the state it was built with;
// - an editor surface of kEditorWidth x kEditorHeight with a control bound to parameter 0 and
//   one bound to no parameter (each counts its presses and sets its value on a press).
//
// State block (little-endian, TestPlugLayout): int32 tag kStateTag, double gain, then the
// kNumParams parameter values as doubles (IPlugBase::SerializeParams). kStateSize bytes.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

#include "framework/igraphics/IControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/iplug/ByteChunk.h"
#include "framework/wdl/WDL_Mutex.h"
#include "tests/testplug/TestPlugFacts.h"

namespace testplug {

// The editor's two controls' rectangles.
inline const IRECT kBoundControlRect(10, 10, 110, 60);    // bound to parameter 0
inline const IRECT kUnboundControlRect(120, 10, 190, 60); // bound to no parameter
// The value a press gives a control.
inline constexpr double kPressValue = 0.25;

// A control that counts its presses; a press sets kPressValue and informs the host through
// the framework (IControl::SetDirty). Editor thread.
class TestControl : public IControl {
public:
  TestControl(IPlugBase* pPlug, IRECT rect, int paramIdx) : IControl(pPlug, rect, paramIdx) {}
  void OnMouseDown(int, int, IMouseMod*) override {
    ++mPresses;
    mValue = kPressValue;
    SetDirty(true);
  }
  bool Draw(IGraphics*) override { return false; }
  int mPresses = 0;
};

template <class Base> class TestPlug : public Base {
public:
  // instanceInfo is whatever the wrapper's constructor takes first. Host thread.
  template <class InstanceInfo>
  explicit TestPlug(InstanceInfo instanceInfo)
      : Base(instanceInfo, kNumParams, kChannelIO, kNumPresets, kEffectName, kProductName, kMfrName,
             kVendorVersion, kUniqueID, kMfrID, 0, false, true, false) {
    for (const ParamDef& p : kParams)
      this->GetParam(p.index)->InitDouble(p.name, p.defaultValue, p.minValue, p.maxValue, p.step,
                                          p.label);
    IGraphics* gui = new IGraphics(this, kEditorWidth, kEditorHeight);
    mBoundControl = new TestControl(this, kBoundControlRect, 0);
    mUnboundControl = new TestControl(this, kUnboundControlRect, -1);
    gui->AttachControl(mBoundControl);
    gui->AttachControl(mUnboundControl);
    this->AttachGraphics(gui);
    this->MakeDefaultPreset(kDefaultPresetName, kNumPresets);
    ++sLiveInstances;
  }
  ~TestPlug() override { --sLiveInstances; }

  // Audio thread, plug-in lock held by the framework. Reads each frame's inputs, then writes
  // over them, then writes the outputs (in place allowed).
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override {
    const int nIn = this->NInChannels();
    const int nOut = this->NOutChannels();
    for (int t = 0; t < nFrames; ++t) {
      double frame[2] = {0.0, 0.0};
      for (int c = 0; c < nIn && c < 2; ++c) {
        frame[c] = inputs[c][t];
        inputs[c][t] = kScribble;
      }
      for (int c = 0; c < nOut && c < 2; ++c)
        outputs[c][t] = frame[c] * mGain;
    }
  }

  // Host thread. Counts the calls and keeps the rate seen.
  void Reset() override {
    WDL_MutexLock lock(this->GetMutex());
    ++mResetCount;
    mResetRate = this->GetSampleRate();
  }

  // Any thread: only takes and releases the lock (host changes never reach the sound).
  void OnParamChange(int) override {
    WDL_MutexLock lock(this->GetMutex());
    ++mParamChanges;
  }

  // Takes the lock. Appends tag, gain and the parameter block.
  bool SerializeState(ByteChunk* pChunk) override {
    WDL_MutexLock lock(this->GetMutex());
    const int32_t tag = kStateTag;
    if (pChunk->Put(&tag) <= 0 || pChunk->Put(&mGain) <= 0) return false;
    return this->SerializeParams(pChunk);
  }

  // Takes the lock. Returns the position after the block, or -1 when it is short or foreign
  // (then nothing changes); a gain that is not finite is refused (the gain stays).
  int UnserializeState(ByteChunk* pChunk, int startPos) override {
    WDL_MutexLock lock(this->GetMutex());
    ++mStateReads;
    if (CheckState(pChunk, startPos) < 0) return -1;
    double gain = 0.0;
    const int pos = pChunk->Get(&gain, startPos + kGainOffset);
    if (std::isfinite(gain)) mGain = gain;
    return this->UnserializeParams(pChunk, pos);
  }

  // The position after a whole block of this layout at startPos, or -1. Reads the chunk only.
  int CheckState(const ByteChunk* pChunk, int startPos) const override {
    int32_t tag = 0;
    const int pos = pChunk ? pChunk->Get(&tag, startPos) : -1;
    if (pos < 0 || tag != kStateTag) return -1;
    return Base::CheckState(pChunk, startPos + kParamBlockOffset);
  }

  void PresetsChangedByHost() override { ++mPresetRestores; }

  // The editor's controls (owned by the surface).
  TestControl* mBoundControl = nullptr;
  TestControl* mUnboundControl = nullptr;

  // Observations for tests that link the plug-in directly (guarded by the plug-in lock).
  double mGain = 1.0;
  int mResetCount = 0;
  double mResetRate = 0.0;
  int mParamChanges = 0;
  int mStateReads = 0;
  int mPresetRestores = 0;

  // What the callback leaves in its input buffers.
  static constexpr double kScribble = 0.25;
  // Instances alive in this module.
  static inline std::atomic<int> sLiveInstances{0};
};

} // namespace testplug
