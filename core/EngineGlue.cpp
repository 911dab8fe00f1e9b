// The plug-in's side of the engine: the coefficient design with its editor effects, the audio
// callback with the clip lamp, the sample-rate reset, and the two host hooks that only touch
// the lock or the surface.
#include <cstring>

#include "core/IPlugEffect.h"
#include "editor/IMyIndicator.h"
#include "editor/IMyPlots.h"
#include "engine/Design.h"
#include "engine/Process.h"
#include "engine/SampleRate.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"

void IPlugEffect::RaschetKoef() {
  DesignCoefficients(*this);
  FinishDesign();
}

void IPlugEffect::FinishDesign() {
  std::memset(mPresetName, 0, sizeof(mPresetName));
  if (mPresetNameText) mPresetNameText->SetTextFromPlug(mPresetName);
  if (mPlots) mPlots->Redraw();
}

void IPlugEffect::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) {
  const bool surface = GetGUI() != nullptr;
  const BlockResult r = ProcessBlock(*this, inputs, outputs, nFrames, surface);
  if (r.clipped && surface && mClipIndicator) mClipIndicator->SetValueFromUserInput(1.0);
}

void IPlugEffect::Reset() {
  WDL_MutexLock lock(mMutex);
  // The engine designs when the host's rate differs; the editor's side of a design follows.
  if (ApplySampleRate(*this, GetSampleRate())) FinishDesign();
}

void IPlugEffect::OnParamChange(int /*paramIdx*/) {
  // Host values stay in the parameters; the lock only orders this call after a running block.
  WDL_MutexLock lock(mMutex);
}

void IPlugEffect::PresetsChangedByHost() {
  WDL_MutexLock lock(mMutex);
  if (IGraphics* g = GetGUI()) g->SetAllControlsDirty();
}
