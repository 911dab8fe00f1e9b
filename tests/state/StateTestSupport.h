#pragma once
// Shared helpers of the state block tests: building blocks field by field, reading them into an
// instance, and running the audio callback.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "core/StateBlock.h"
#include "editor/AlgDisplayN.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/iplug/ByteChunk.h"
#include "framework/iplug/IParam.h"
#include "tests/core/CoreTestSupport.h"

namespace statetest {

// Everything a block carries, as plain values.
struct StateValues {
  double freq[kMaxFilters], gain[kMaxFilters], width[kMaxFilters];
  int32_t channel[kMaxFilters], type[kMaxFilters];
  int32_t current = 0;
  char name[52] = {};
  double params[kNumParams] = {};
};

// The block of the current layout (tag and name) or of the older one (neither).
inline std::vector<uint8_t> Encode(const StateValues& s, bool currentLayout = true) {
  std::vector<uint8_t> b;
  auto put = [&](const void* p, size_t n) {
    const auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  };
  const int32_t tag = tressel::kStateTag;
  if (currentLayout) put(&tag, 4);
  put(s.freq, sizeof(s.freq));
  put(s.gain, sizeof(s.gain));
  put(s.width, sizeof(s.width));
  put(s.channel, sizeof(s.channel));
  put(s.type, sizeof(s.type));
  put(&s.current, 4);
  if (currentLayout) put(s.name, sizeof(s.name));
  put(s.params, sizeof(s.params));
  return b;
}

inline ByteChunk ToChunk(const std::vector<uint8_t>& bytes) {
  ByteChunk c;
  c.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return c;
}

inline int Read(IPlugEffect& p, const std::vector<uint8_t>& bytes, int start = 0) {
  ByteChunk c = ToChunk(bytes);
  return p.UnserializeState(&c, start);
}

inline std::vector<uint8_t> Write(IPlugEffect& p) {
  ByteChunk c;
  if (!p.SerializeState(&c)) return {};
  return std::vector<uint8_t>(c.GetBytes(), c.GetBytes() + c.Size());
}

// One block of the audio callback (taking the lock as the framework does); returns the output
// samples of both channels, left then right.
inline std::vector<double> Run(IPlugEffect& p, int frames, double seed = 0.25) {
  std::vector<double> in0(frames), in1(frames), out0(frames), out1(frames);
  for (int i = 0; i < frames; ++i) {
    in0[i] = seed * ((i * 37 % 23) / 11.5 - 1.0);
    in1[i] = seed * ((i * 53 % 19) / 9.5 - 1.0);
  }
  double* ins[2] = {in0.data(), in1.data()};
  double* outs[2] = {out0.data(), out1.data()};
  {
    WDL_MutexLock lock(p.GetMutex());
    p.ProcessDoubleReplacing(ins, outs, frames);
  }
  out0.insert(out0.end(), out1.begin(), out1.end());
  return out0;
}

// A VST 2 program chunk: the framework's header, then the block.
inline std::vector<uint8_t> ProgramChunk(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> chunk = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
  chunk.insert(chunk.end(), block.begin(), block.end());
  return chunk;
}

inline double Param(IPlugEffect& p, int i) {
  return p.GetParam(i)->Value();
}

// The bytes of everything a state read may change: the block the writer gives (filters, current
// filter, name, parameters), the undo ring, the derived values and the sweep generator, the
// coefficients, filter states and response, and what the editor shows of them. Equal snapshots:
// nothing changed.
inline std::vector<uint8_t> Snapshot(IPlugEffect& p) {
  std::vector<uint8_t> b = Write(p);
  auto put = [&](const void* v, size_t n) {
    const auto* c = static_cast<const uint8_t*>(v);
    b.insert(b.end(), c, c + n);
  };
  auto text = [&](const char* t) { put(t, std::strlen(t) + 1); };
  put(p.mUndoFilter, sizeof(p.mUndoFilter));
  put(p.mUndoFreq, sizeof(p.mUndoFreq));
  put(p.mUndoGain, sizeof(p.mUndoGain));
  put(p.mUndoWidth, sizeof(p.mUndoWidth));
  put(p.mUndoChannel, sizeof(p.mUndoChannel));
  put(p.mUndoType, sizeof(p.mUndoType));
  for (int32_t v : {p.mUndoFloor, p.mUndoTop, p.mUndoCursor, p.mCurrentFilter})
    put(&v, sizeof(v));
  for (double v : {p.mSweepVolume,     p.mBypassVolume,  p.mSweepPosition,    p.mCrossfeed,
                   p.mOutputGainNorm,  p.mChannelSelect, p.mFilterTypeSelect, p.mMode,
                   p.mCrossfeedOn,     p.mOutputGain,    p.mBypassAmp,        p.mCrossfeedFreq,
                   p.mSweepAmpTarget,  p.mSweepAmpLast,  p.mSweepAmpRatio,    p.mSweepAmp,
                   p.mSweepFreqTarget, p.mSweepFreqLast, p.mSweepFreqRatio,   p.mSweepFreq,
                   p.mSweepPhase,      p.mCrossfeedCoef, p.ResponseNorm})
    put(&v, sizeof(v));
  for (int32_t v : {p.mSweepAmpSteps, p.mSweepFreqSteps, p.CoefficientsReady})
    put(&v, sizeof(v));
  for (const double* a : {p.mCoefB0, p.mCoefB1, p.mCoefB2, p.mCoefA1, p.mCoefA2, p.mStateL1,
                          p.mStateL2, p.mStateR1, p.mStateR2})
    put(a, sizeof(double) * kMaxFilters);
  put(p.mResponseLeft, sizeof(p.mResponseLeft));
  put(p.mResponseRight, sizeof(p.mResponseRight));
  text(p.mPresetName);
  text(p.mOutputGainString);
  if (p.mPresetNameText) text(p.mPresetNameText->GetTextString());
  if (p.mOutputGainText) text(p.mOutputGainText->GetTextString());
  if (p.mFilterNumberEntry) text(p.mFilterNumberEntry->mDisplayText.Get());
  if (p.mFilterLed) b.push_back(p.mFilterLed->IsHidden() ? 1 : 0);
  return b;
}

} // namespace statetest
