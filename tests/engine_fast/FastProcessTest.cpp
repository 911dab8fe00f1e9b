// The fast audio callback against the plain one: every output bit, the block result and every
// state bit after each block, over random banks and settings, block sizes 1..1000 and beyond,
// in place and out of place, every signal kind that takes a different path (silence of either
// zero sign, values in the flush range, clipping levels), and every kernel the machine runs.
// Buffers carry guard words: a write outside the block fails the test.

#include "RandomEngine.h"

#include "engine/Design.h"
#include "engine/Process.h"
#include "engine/fast/ProcessFast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kGuard = 16;
constexpr double kGuardValue = -1234.5678;

// A stereo pair of guarded buffers: frames samples per channel between guard words.
struct Stereo {
  std::vector<double> data[2];
  explicit Stereo(int frames) {
    for (auto& d : data)
      d.assign(static_cast<size_t>(frames) + 2 * kGuard, kGuardValue);
  }
  double* ch(int c) { return data[c].data() + kGuard; }
  bool GuardsIntact(int frames) const {
    for (const auto& d : data)
      for (int i = 0; i < kGuard; ++i)
        if (d[i] != kGuardValue || d[kGuard + frames + i] != kGuardValue) return false;
    return true;
  }
};

enum class Signal { Noise, Loud, Tiny, Zeros, NegativeZeros, Sine };

void FillSignal(Rng& rng, Signal kind, double* l, double* r, int n) {
  std::normal_distribution<double> noise(0.0, 0.3);
  for (int t = 0; t < n; ++t) {
    switch (kind) {
    case Signal::Noise:
      l[t] = noise(rng);
      r[t] = noise(rng);
      break;
    case Signal::Loud:
      l[t] = 6.0 * noise(rng);
      r[t] = 6.0 * noise(rng);
      break;
    case Signal::Tiny:
      l[t] = 1e-98 * noise(rng);
      r[t] = 1e-300 * noise(rng);
      break;
    case Signal::Zeros:
      l[t] = 0.0;
      r[t] = 0.0;
      break;
    case Signal::NegativeZeros:
      l[t] = -0.0;
      r[t] = t % 3 == 0 ? 0.0 : -0.0;
      break;
    case Signal::Sine:
      l[t] = std::sin(0.01 * t);
      r[t] = std::cos(0.013 * t);
      break;
    }
  }
}

// How the host hands the buffers over.
enum class Layout { Separate, InPlace, Swapped, SharedOutput };

// Bitwise equality; with nanAsClass, any NaN equals any NaN (payloads are not part of the
// contract) while everything else must still match bit for bit.
bool SameValue(double a, double b, bool nanAsClass) {
  if (nanAsClass && std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult SameArray(const char* name, const double* p, const double* f, int n,
                                     bool nanAsClass = false) {
  for (int i = 0; i < n; ++i)
    if (!SameValue(p[i], f[i], nanAsClass))
      return ::testing::AssertionFailure()
             << name << "[" << i << "]: plain " << p[i] << ", fast " << f[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameState(const EqualizerEngine& p, const EqualizerEngine& f) {
  for (auto r : {SameArray("mStateL1", p.mStateL1, f.mStateL1, kMaxFilters),
                 SameArray("mStateL2", p.mStateL2, f.mStateL2, kMaxFilters),
                 SameArray("mStateR1", p.mStateR1, f.mStateR1, kMaxFilters),
                 SameArray("mStateR2", p.mStateR2, f.mStateR2, kMaxFilters),
                 SameArray("mCrossfeedState", &p.mCrossfeedState, &f.mCrossfeedState, 1),
                 SameArray("mClipPeak", &p.mClipPeak, &f.mClipPeak, 1),
                 SameArray("mSweepAmp", &p.mSweepAmp, &f.mSweepAmp, 1),
                 SameArray("mSweepFreq", &p.mSweepFreq, &f.mSweepFreq, 1),
                 SameArray("mSweepPhase", &p.mSweepPhase, &f.mSweepPhase, 1)})
    if (!r) return r;
  if (p.mSweepAmpSteps != f.mSweepAmpSteps || p.mSweepFreqSteps != f.mSweepFreqSteps)
    return ::testing::AssertionFailure() << "sweep ramp steps differ";
  return ::testing::AssertionSuccess();
}

// Runs one block through both forms with identical copies of the buffers and compares everything.
::testing::AssertionResult RunBoth(Rng& rng, EqualizerEngine& plain, EqualizerEngine& fast,
                                   int frames, Signal signal, Layout layout, bool surface,
                                   bool nanAsClass = false, const double* injected = nullptr) {
  Stereo inP(frames), outP(frames);
  FillSignal(rng, signal, inP.ch(0), inP.ch(1), frames);
  if (injected != nullptr)
    for (int t = 0; t < frames; ++t)
      if (!std::isfinite(injected[t])) inP.ch(t % 2)[t] = injected[t];
  Stereo inF = inP, outF = outP;
  auto arrange = [&](Stereo& in, Stereo& out, double** ins, double** outs) {
    ins[0] = in.ch(0);
    ins[1] = in.ch(1);
    switch (layout) {
    case Layout::Separate:
      outs[0] = out.ch(0);
      outs[1] = out.ch(1);
      break;
    case Layout::InPlace:
      outs[0] = in.ch(0);
      outs[1] = in.ch(1);
      break;
    case Layout::Swapped:
      outs[0] = in.ch(1);
      outs[1] = in.ch(0);
      break;
    case Layout::SharedOutput:
      outs[0] = out.ch(0);
      outs[1] = out.ch(0);
      break;
    }
  };
  double* insP[2];
  double* outsP[2];
  double* insF[2];
  double* outsF[2];
  arrange(inP, outP, insP, outsP);
  arrange(inF, outF, insF, outsF);
  const BlockResult rp = ProcessBlockPlain(plain, insP, outsP, frames, surface);
  const BlockResult rf = ProcessBlockFast(fast, insF, outsF, frames, surface);
  if (!inF.GuardsIntact(frames) || !outF.GuardsIntact(frames))
    return ::testing::AssertionFailure() << "fast form wrote outside the block";
  for (int c = 0; c < 2; ++c) {
    if (auto r = SameArray(c == 0 ? "in0" : "in1", inP.ch(c), inF.ch(c), frames, nanAsClass); !r)
      return r;
    if (auto r = SameArray(c == 0 ? "out0" : "out1", outP.ch(c), outF.ch(c), frames, nanAsClass);
        !r)
      return r;
  }
  if (!SameValue(rp.peak, rf.peak, false) || rp.clipped != rf.clipped)
    return ::testing::AssertionFailure()
           << "block result: plain " << rp.peak << ", fast " << rf.peak;
  return SameState(plain, fast);
}

// Block sizes: the small ones, both sides of every vector and group width, and larger blocks
// (9000 spans two of the pieces a long block is cascaded in).
const int kSizes[] = {1,   2,   3,   4,   5,   7,   8,   9,   15,  16,   17,   23,   24,   25,
                      31,  32,  33,  47,  63,  64,  65,  96,  99,  100,  127,  128,  129,  255,
                      256, 257, 333, 500, 511, 512, 513, 777, 999, 1000, 1024, 2027, 4096, 9000};

TEST(FastProcess, MatchesPlainBitForBit) {
  Rng rng(TestSeed(1218));
  const double kShares[] = {1.0, 1.0, 0.6, 0.15, 0.0};
  const Signal kSignals[] = {Signal::Noise, Signal::Noise,         Signal::Loud, Signal::Tiny,
                             Signal::Zeros, Signal::NegativeZeros, Signal::Sine};
  const Layout kLayouts[] = {Layout::Separate, Layout::InPlace, Layout::Swapped,
                             Layout::SharedOutput};
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    ASSERT_TRUE(scoped.taken);
    for (int trial = 0; trial < 24; ++trial) {
      auto plain = std::make_unique<EqualizerEngine>();
      // Odd trials: a stereo-linked bank (the paired cascade); even: every channel code.
      RandomizeBank(rng, *plain, kShares[trial % 5], trial % 2 == 1);
      plain->mDspSampleRate = trial % 3 == 0 ? 96000.0 : 44100.0;
      DesignCoefficientsPlain(*plain);
      RandomizeSettings(rng, *plain);
      if (trial % 11 == 5) plain->CoefficientsReady = 0;
      auto fast = std::make_unique<EqualizerEngine>(*plain);
      for (int block = 0; block < 5; ++block) {
        const int frames = pick(4) == 0 ? 1 + pick(1000) : kSizes[pick(std::size(kSizes))];
        const Signal signal = kSignals[pick(std::size(kSignals))];
        const Layout layout = kLayouts[pick(std::size(kLayouts))];
        if (block == 3)
          RandomizeSettings(rng, *plain), *fast = *plain; // a settings change between blocks
        ASSERT_TRUE(RunBoth(rng, *plain, *fast, frames, signal, layout, pick(2) == 0))
            << "kernel " << FastKernelName(kernel) << ", trial " << trial << ", block " << block
            << ", frames " << frames << ", signal " << static_cast<int>(signal) << ", layout "
            << static_cast<int>(layout) << ", mode " << plain->mMode;
      }
    }
  }
}

TEST(FastProcess, NonFiniteInputRecoversLikePlain) {
  Rng rng(TestSeed(99));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    for (int c = 0; c < 6; ++c) {
      const double bad = c % 3 == 0 ? nan : (c % 3 == 1 ? inf : -inf);
      const bool linked = c >= 3;
      auto plain = std::make_unique<EqualizerEngine>();
      RandomizeBank(rng, *plain, 1.0, linked);
      DesignCoefficientsPlain(*plain);
      plain->mMode = ModeEQ;
      plain->mCrossfeedOn = 1.0;
      auto fast = std::make_unique<EqualizerEngine>(*plain);
      std::vector<double> injected(300, 0.0);
      injected[37] = bad;
      injected[200] = bad;
      ASSERT_TRUE(RunBoth(rng, *plain, *fast, 300, Signal::Noise, Layout::Separate, true, true,
                          injected.data()))
          << "kernel " << FastKernelName(kernel) << ", input " << bad << ", linked " << linked;
      // The states are back at rest where they were not finite: the next block is exact again.
      ASSERT_TRUE(RunBoth(rng, *plain, *fast, 300, Signal::Noise, Layout::Separate, true))
          << "kernel " << FastKernelName(kernel) << ", after input " << bad;
    }
  }
}

} // namespace
