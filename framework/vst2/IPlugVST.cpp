/*
 * Builds the effect record that a VST 2 host sees and turns the host's C-style calls into calls on
 * the C++ object. The constructor fills the record with static entry functions and a pointer back
 * to the object; PrepareForHost then settles the program count and hands the record out. Each
 * entry function recovers the object through FromEffect, forwards the call and swallows
 * exceptions. In the other direction, the parameter gesture methods check their arguments and
 * reach the host through CallHost, which passes the same record.
 */
#include "framework/vst2/IPlugVST.h"

#include <cmath>
#include <cstdint>

#include "framework/igraphics/IGraphics.h"
#include "framework/iplug/IPlugConstants.h"
#include "framework/vst2/Vst2Opcodes.h"

namespace {
// Editor size announced when the surface does not tell its own.
constexpr int kDefaultEditorWidth = 730;
constexpr int kDefaultEditorHeight = 609;
} // namespace

IPlugVST::IPlugVST(IPlugInstanceInfo instanceInfo, int nParams, const char* channelIOStr,
                   int nPresets, const char* effectName, const char* productName,
                   const char* mfrName, int vendorVersion, int uniqueID, int mfrID, int latency,
                   bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst)
    : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion,
                uniqueID, mfrID, latency, plugDoesMidi, plugDoesChunks, plugIsInst, kAPIVST2),
      mHostCallback(instanceInfo.mVSTHostCallback) {
  mEffect.magic = vst2::kEffectMagic;
  mEffect.dispatcher = &IPlugVST::DispatcherEntry;
  mEffect.process = &IPlugVST::ProcessEntry;
  mEffect.setParameter = &IPlugVST::SetParameterEntry;
  mEffect.getParameter = &IPlugVST::GetParameterEntry;
  mEffect.numPrograms = NPresets();
  mEffect.numParams = NParams();
  mEffect.numInputs = NInChannels();
  mEffect.numOutputs = NOutChannels();
  // Both replacing bits are unconditional because both function pointers are filled in below. The
  // editor bit is left out here; AttachGraphics adds it once there is a surface.
  mEffect.flags = vst2::kFlagCanReplacing | vst2::kFlagCanDoubleReplacing;
  if (plugDoesChunks) mEffect.flags |= vst2::kFlagProgramChunks;
  if (plugIsInst) mEffect.flags |= vst2::kFlagIsSynth;
  mEffect.initialDelay = GetLatency();
  mEffect.ioRatio = 1.0f;
  // FromEffect casts this void pointer straight back to IPlugVST*, so it must be stored as exactly
  // that type, not as a base class pointer.
  mEffect.object = this;
  mEffect.uniqueID = GetUniqueID();
  mEffect.version = GetEffectVersion(true);
  mEffect.processReplacing = &IPlugVST::ProcessReplacingEntry<float>;
  mEffect.processDoubleReplacing = &IPlugVST::ProcessReplacingEntry<double>;

  mEditRect.top = 0;
  mEditRect.left = 0;
  mEditRect.bottom = static_cast<std::int16_t>(kDefaultEditorHeight);
  mEditRect.right = static_cast<std::int16_t>(kDefaultEditorWidth);

  // Sized once here so that ProcessAccumulating needs no allocation on the audio thread. The
  // channels lie end to end, channel c starting at c * kMaxScratchFrames; without outputs one
  // channel's worth is still reserved.
  mAccumulateScratch.assign(static_cast<std::size_t>(kMaxScratchFrames) *
                                static_cast<std::size_t>(NOutChannels() > 0 ? NOutChannels() : 1),
                            0.0f);
}

IPlugVST::~IPlugVST() {
  mEffect.object = nullptr;
}

vst2::Effect* IPlugVST::PrepareForHost() {
  EnsureDefaultPreset();
  // Read again because EnsureDefaultPreset may have changed the count the constructor stored. A
  // count of 0 is announced as 1.
  mEffect.numPrograms = NPresets() > 1 ? NPresets() : 1;
  return &mEffect;
}

IPlugVST* IPlugVST::FromEffect(vst2::Effect* effect) {
  // The magic is compared before object is used, so a foreign record is turned away without
  // following its pointer.
  if (!effect || effect->magic != vst2::kEffectMagic || !effect->object) return nullptr;
  IPlugVST* plug = static_cast<IPlugVST*>(effect->object);
  // A record that does not sit inside its own object is not ours.
  if (&plug->mEffect != effect) return nullptr;
  return plug;
}

vst2::IntPtr IPlugVST::CallHost(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                void* ptr, float opt) {
  if (!mHostCallback) return 0;
  return mHostCallback(&mEffect, opcode, index, value, ptr, opt);
}

void IPlugVST::BeginInformHostOfParamChange(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  CallHost(vst2::audioMasterBeginEdit, paramIdx, 0, nullptr, 0.0f);
}

void IPlugVST::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  if (paramIdx < 0 || paramIdx >= NParams() || !std::isfinite(normalizedValue)) return;
  double v = normalizedValue;
  // Written as a negated test so that -0.0 becomes plain 0.0 too. With the next line, -0.3 is sent
  // as 0 and 1.2 as 1.
  if (!(v > 0.0)) v = 0.0;
  if (v > 1.0) v = 1.0;
  CallHost(vst2::audioMasterAutomate, paramIdx, 0, nullptr, static_cast<float>(v));
}

void IPlugVST::EndInformHostOfParamChange(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  CallHost(vst2::audioMasterEndEdit, paramIdx, 0, nullptr, 0.0f);
}

bool IPlugVST::PopupHostContextMenuForParam(int /*paramIdx*/, int /*x*/, int /*y*/) {
  return false;
}

void IPlugVST::AttachGraphics(IEditorSurface* pGraphics) {
  // Must run first: GetGUI below depends on the surface handed over here.
  IPlugBase::AttachGraphics(pGraphics);
  IGraphics* gui = GetGUI();
  if (!gui) return;
  const int w = gui->Width(), h = gui->Height();
  // The rectangle holds 16-bit fields, so only sizes from 1 to 32767 are taken over. Any other
  // size keeps the default 730 by 609, and the editor is announced all the same.
  if (w > 0 && w <= INT16_MAX && h > 0 && h <= INT16_MAX) {
    mEditRect.right = static_cast<std::int16_t>(w);
    mEditRect.bottom = static_cast<std::int16_t>(h);
  }
  mEffect.flags |= vst2::kFlagHasEditor;
}

vst2::IntPtr TRESSEL_VST2_CALL IPlugVST::DispatcherEntry(vst2::Effect* effect, vst2::Int32 opcode,
                                                         vst2::Int32 index, vst2::IntPtr value,
                                                         void* ptr, float opt) {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return 0;
  try {
    // effClose deletes the object inside this call, so nothing after it may touch plug; the result
    // is returned directly.
    return plug->Dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void TRESSEL_VST2_CALL IPlugVST::ProcessEntry(vst2::Effect* effect, float** inputs, float** outputs,
                                              vst2::Int32 frames) {
  IPlugVST* plug = FromEffect(effect);
  if (!plug || frames <= 0) return;
  try {
    plug->ProcessAccumulating(inputs, outputs, frames);
  } catch (...) {
  }
}

template <class Sample>
void TRESSEL_VST2_CALL IPlugVST::ProcessReplacingEntry(vst2::Effect* effect, Sample** inputs,
                                                       Sample** outputs, vst2::Int32 frames) {
  IPlugVST* plug = FromEffect(effect);
  if (!plug || frames <= 0) return;
  try {
    // A null channel array is passed on with a count of 0, so its entries are not read.
    plug->ProcessBuffers(inputs, inputs ? plug->NInChannels() : 0, outputs,
                         outputs ? plug->NOutChannels() : 0, frames);
  } catch (...) {
  }
}

void TRESSEL_VST2_CALL IPlugVST::SetParameterEntry(vst2::Effect* effect, vst2::Int32 index,
                                                   float value) {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return;
  try {
    plug->HostSetParameter(index, value);
  } catch (...) {
  }
}

float TRESSEL_VST2_CALL IPlugVST::GetParameterEntry(vst2::Effect* effect, vst2::Int32 index) {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return 0.0f;
  try {
    // The result is already limited to 0..1 by HostGetParameter; a foreign record or an exception
    // reads as 0.
    return plug->HostGetParameter(index);
  } catch (...) {
    return 0.0f;
  }
}
