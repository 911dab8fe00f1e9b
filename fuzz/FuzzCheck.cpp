// The consistency check run after every fuzz input, and the editor's redraw pass.
#include <cmath>
#include <cstring>
#include <string>

#include "core/IPlugEffect.h"
#include "core/StateBlock.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/iplug/ByteChunk.h"
#include "framework/iplug/IParam.h"
#include "framework/wdl/WDL_Mutex.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool SameBytes(const ByteChunk& a, const ByteChunk& b) {
  return a.Size() == b.Size() &&
         (a.Size() == 0 || std::memcmp(a.GetBytes(), b.GetBytes(), a.Size()) == 0);
}

// Plays a 16-frame unit impulse on both channels through the audio callback in each mode (sweep,
// equalizer, bypass; the stored mode is put back after) and reports any output sample that is not
// finite: whatever the input stored, the listener never gets a NaN or an infinity. Takes the
// plug-in lock as the host's audio thread does.
void CheckFiniteAudio(IPlugEffect& plug) {
  constexpr int kFrames = 16;
  WDL_MutexLock lock(plug.GetMutex());
  const double storedMode = plug.mMode;
  for (double mode : {0.0, 0.5, 1.0}) {
    double in0[kFrames] = {1.0};
    double in1[kFrames] = {1.0};
    double out0[kFrames] = {};
    double out1[kFrames] = {};
    double* ins[2] = {in0, in1};
    double* outs[2] = {out0, out1};
    plug.mMode = mode;
    plug.ProcessDoubleReplacing(ins, outs, kFrames);
    for (int t = 0; t < kFrames; ++t)
      if (!std::isfinite(out0[t]) || !std::isfinite(out1[t])) {
        plug.mMode = storedMode;
        fuzz::Fail("audio output not finite in mode " + std::to_string(mode) + " at frame " +
                   std::to_string(t));
        return;
      }
  }
  plug.mMode = storedMode;
}

} // namespace

void fuzz::CheckPlugin(IPlugEffect& plug) {
  if (plug.mCurrentFilter < 0 || plug.mCurrentFilter > kMaxFilters - 1)
    Fail("mCurrentFilter outside 0..98: " + std::to_string(plug.mCurrentFilter));
  if (!std::memchr(plug.mPresetName, 0, sizeof(plug.mPresetName)))
    Fail("mPresetName not terminated within its buffer");
  if (plug.NParams() != kNumParams) Fail("parameter count " + std::to_string(plug.NParams()));
  for (int i = 0; i < plug.NParams(); ++i) {
    const double v = plug.GetParam(i)->GetNormalized();
    if (!(v >= 0.0 && v <= 1.0)) // NaN fails too
      Fail("host parameter " + std::to_string(i) + " not in [0,1]: " + std::to_string(v));
  }

  ByteChunk first, second;
  if (!plug.SerializeState(&first)) Fail("state writer failed");
  if (first.Size() != tressel::kStateSize)
    Fail("state writer gave " + std::to_string(first.Size()) + " bytes");
  if (!plug.SerializeState(&second) || !SameBytes(first, second)) Fail("two state writes differ");

  // What the plug-in wrote, read back, writes again unchanged.
  ByteChunk copy;
  copy.PutBytes(first.GetBytes(), first.Size());
  const int end = plug.UnserializeState(&copy, 0);
  if (end != tressel::kStateSize) Fail("own state read back to " + std::to_string(end));
  ByteChunk again;
  if (!plug.SerializeState(&again) || !SameBytes(first, again))
    Fail("own state read back writes different bytes");

  CheckFiniteAudio(plug);
}

void fuzz::DrawEditor(IPlugEffect& plug) {
  IGraphics* g = plug.GetGUI();
  if (!g) return;
  g->SetAllControlsDirty();
  g->Draw();
}
