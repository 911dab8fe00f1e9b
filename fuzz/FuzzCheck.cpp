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

// The audio check plays blocks of kCheckBlock frames.
constexpr int kCheckBlock = 512;

// Frames of the check signal: two sines and a little pattern noise, different on the two channels
// (so that a crossfeed acts on it), peak about 0.8. Made once.
constexpr int kCheckSignalFrames = 2048;
struct CheckSignal {
  double l[kCheckSignalFrames], r[kCheckSignalFrames];
  CheckSignal() {
    for (int t = 0; t < kCheckSignalFrames; ++t) {
      l[t] = 0.6 * std::sin(0.0627 * t) + 0.2 * ((t * 37 % 23) / 11.5 - 1.0);
      r[t] = -0.5 * std::sin(0.0138 * t) + 0.2 * ((t * 53 % 19) / 9.5 - 1.0);
    }
  }
};
const CheckSignal kCheckSignal;

// Plays `frames` (a multiple of kCheckBlock, at most kCheckSignalFrames) of the check signal
// through the framework's buffer path with samples of type T, as a host does; returns the first
// frame whose output is not finite, or -1.
template <class T> int PlayCheckSignal(IPlugEffect& plug, int frames) {
  T inL[kCheckBlock], inR[kCheckBlock], outL[kCheckBlock], outR[kCheckBlock];
  T* ins[2] = {inL, inR};
  T* outs[2] = {outL, outR};
  for (int at = 0; at < frames; at += kCheckBlock) {
    for (int t = 0; t < kCheckBlock; ++t) {
      inL[t] = static_cast<T>(kCheckSignal.l[at + t]);
      inR[t] = static_cast<T>(kCheckSignal.r[at + t]);
    }
    plug.ProcessBuffers(ins, 2, outs, 2, kCheckBlock);
    for (int t = 0; t < kCheckBlock; ++t)
      if (!std::isfinite(outL[t]) || !std::isfinite(outR[t])) return at + t;
  }
  return -1;
}

// Plays the check signal in each mode (the stored mode is put back after), first with 64-bit and
// then with 32-bit samples, and reports any output sample that is not finite: whatever the input
// stored, the listener never gets a NaN or an infinity. 2048 frames of the equalizer with its
// differing channels show an unstable crossfeed and a slow overflow, 1024 frames of the sweep
// its whole 1000-frame ramps, and the bypass, which keeps no state, shows in one block; the
// 32-bit pass shows a value too large for a float. The buffer path takes the plug-in lock as the
// host's audio thread does.
void CheckFiniteAudio(IPlugEffect& plug) {
  double storedMode;
  {
    WDL_MutexLock lock(plug.GetMutex());
    storedMode = plug.mMode;
  }
  const struct {
    double mode;
    int frames;
  } passes[] = {{0.0, 1024}, {0.5, 2048}, {1.0, kCheckBlock}};
  for (const auto& pass : passes) {
    const double mode = pass.mode;
    {
      WDL_MutexLock lock(plug.GetMutex());
      plug.mMode = mode;
    }
    for (int bits : {64, 32}) {
      const int frame = bits == 64 ? PlayCheckSignal<double>(plug, pass.frames)
                                   : PlayCheckSignal<float>(plug, pass.frames);
      if (frame >= 0) {
        fuzz::Fail("audio output not finite in mode " + std::to_string(mode) + " (" +
                   std::to_string(bits) + "-bit) at frame " + std::to_string(frame));
        break;
      }
    }
  }
  WDL_MutexLock lock(plug.GetMutex());
  plug.mMode = storedMode;
}

} // namespace

void fuzz::CheckPlugin(IPlugEffect& plug) {
  // First the sound of what the input left (the state checks below read a state back).
  CheckFiniteAudio(plug);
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
}

void fuzz::DrawEditor(IPlugEffect& plug) {
  IGraphics* g = plug.GetGUI();
  if (!g) return;
  g->SetAllControlsDirty();
  g->Draw();
}
