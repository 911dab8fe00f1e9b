// Hostile and random blocks: non-finite and huge doubles in every position, mutated and random
// bytes, and random valid states that must round-trip byte for byte with the same sound.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GuiAction.h"
#include "core/files/PresetFile.h"
#include "framework/vst2/Vst2Effect.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/support/Vst3ModuleHost.h"

namespace {

using statetest::Read;

using statetest::Write;

class StateHostileTest : public coretest::PlugFixture {
protected:
  // What must hold after any read, whatever the block held.
  void ExpectConsistent(IPlugEffect& p) {
    ASSERT_GE(p.mCurrentFilter, 0);
    ASSERT_LE(p.mCurrentFilter, kMaxFilters - 1);
    ASSERT_NE(std::memchr(p.mPresetName, 0, sizeof(p.mPresetName)), nullptr);
    ASSERT_NE(std::memchr(p.mOutputGainString, 0, sizeof(p.mOutputGainString)), nullptr);
    for (int i = 0; i < kNumParams; ++i) {
      const double n = p.GetParam(i)->GetNormalized();
      ASSERT_TRUE(std::isfinite(n) && n >= 0.0 && n <= 1.0) << "parameter " << i << " " << n;
    }
    const std::vector<uint8_t> written = Write(p);
    ASSERT_EQ(written.size(), 3500u);
    ASSERT_EQ(Write(p), written);
    // What it writes reads back into another instance and is written again unchanged.
    ASSERT_EQ(Read(*mOtherPlug, written), 3500);
    ASSERT_EQ(Write(*mOtherPlug), written);
  }
  void SetUp() override {
    coretest::PlugFixture::SetUp();
    mOtherPlug = std::make_unique<IPlugEffect>(IPlugInstanceInfo{});
  }
  void TearDown() override {
    mOtherPlug.reset();
    coretest::PlugFixture::TearDown();
  }
  std::unique_ptr<IPlugEffect> mOtherPlug;
  // A short block in each mode; the sweep must not turn into NaN for ever.
  void RunEveryMode(IPlugEffect& p) {
    const double mode = p.mMode;
    for (double m : {0.0, 0.5, 1.0}) {
      p.mMode = m;
      statetest::Run(p, 64);
    }
    p.mMode = mode;
  }
};

// NaN, infinities and the extremes in every double of the block, one position at a time.
TEST_F(StateHostileTest, NonFiniteAndHugeDoublesInEveryPosition) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e308, -1e308};
  const std::vector<uint8_t> base = Write(*mPlug);
  std::vector<int> offsets;
  for (int at = 4; at < 2380; at += 8)
    offsets.push_back(at); // frequencies, gains, widths
  for (int at = tressel::kStateParamsOffset; at < tressel::kStateSize; at += 8)
    offsets.push_back(at);
  for (int at : offsets) {
    for (double v : bad) {
      SCOPED_TRACE(testing::Message() << "offset " << at << " value " << v);
      std::vector<uint8_t> block = base;
      std::memcpy(block.data() + at, &v, 8);
      // Filter values reach the sound only for the current filter and the design: put the
      // current filter on the damaged one now and then.
      if (at < 2380 && (at - 4) / 8 % kMaxFilters == 5) {
        const int32_t five = 5;
        std::memcpy(block.data() + 3172, &five, 4);
      }
      ASSERT_EQ(Read(*mPlug, block), 3500);
      ExpectConsistent(*mPlug);
      RunEveryMode(*mPlug);
    }
  }
  // After the worst sweep volumes the sweep still makes a finite signal.
  for (double v : bad) {
    std::vector<uint8_t> block = base;
    std::memcpy(block.data() + tressel::kStateParamsOffset, &v, 8);
    ASSERT_EQ(Read(*mPlug, block), 3500);
    EXPECT_TRUE(std::isfinite(mPlug->mSweepAmpTarget) && mPlug->mSweepAmpTarget > 0.0) << v;
    mPlug->mMode = 0.0;
    for (int k = 0; k < 40; ++k)
      statetest::Run(*mPlug, 64);
    for (double s : statetest::Run(*mPlug, 64))
      ASSERT_TRUE(std::isfinite(s)) << "sweep volume " << v;
  }
}

// Hostile levels never reach the host as infinities or NaN: the bypass level, the crossfeed
// cut-off and the output gain derived from a stored setting stay finite, and so does the sound
// of a finite signal in the bypass and EQ modes (crossfeed on).
TEST_F(StateHostileTest, HostileLevelsKeepTheOutputFinite) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e308, -1e308};
  const std::vector<uint8_t> base = Write(*mPlug);
  const double crossfeedOn = 1.0;
  for (int position : {1, 5, 6}) { // bypass volume, crossfeed, output gain
    for (double v : bad) {
      SCOPED_TRACE(testing::Message() << "position " << position << " value " << v);
      std::vector<uint8_t> block = base;
      std::memcpy(block.data() + tressel::kStateParamsOffset + 8 * 9, &crossfeedOn, 8);
      std::memcpy(block.data() + tressel::kStateParamsOffset + 8 * position, &v, 8);
      ASSERT_EQ(Read(*mPlug, block), 3500);
      EXPECT_TRUE(std::isfinite(mPlug->mBypassAmp) && mPlug->mBypassAmp > 0.0);
      EXPECT_TRUE(std::isfinite(mPlug->mOutputGain) && mPlug->mOutputGain > 0.0);
      EXPECT_TRUE(std::isfinite(mPlug->mCrossfeedFreq) && mPlug->mCrossfeedFreq > 0.0);
      EXPECT_EQ(std::strchr(mPlug->mOutputGainString, 'n'), nullptr) << mPlug->mOutputGainString;
      for (double mode : {1.0, 0.5}) {
        mPlug->mMode = mode;
        for (double s : statetest::Run(*mPlug, 64))
          ASSERT_TRUE(std::isfinite(s)) << "mode " << mode;
      }
    }
  }
}

// Mutated valid blocks and random bytes of random lengths at random starts.
TEST_F(StateHostileTest, RandomAndMutatedBlocksNeverBreakTheInstance) {
  const uint64_t seed = 0x5EED5EEDULL;
  std::printf("state random-input seed: 0x%llx\n", static_cast<unsigned long long>(seed));
  vst3test::Rng rng(seed);
  const std::vector<uint8_t> base = Write(*mPlug);
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> block;
    int start = 0;
    if (n % 3 == 0) {
      block.resize(static_cast<size_t>(n == 0 ? 1 << 20 : rng.Below(3600)));
      for (uint8_t& b : block)
        b = static_cast<uint8_t>(rng.Next());
      if (block.size() >= 4 && rng.Below(2)) std::memcpy(block.data(), base.data(), 4);
    } else {
      block = base;
      const int edits = 1 + rng.Below(12);
      for (int e = 0; e < edits; ++e) {
        const int at = rng.Below(static_cast<int>(block.size()) - 8);
        if (rng.Below(2)) {
          const uint64_t bits = rng.Next();
          std::memcpy(block.data() + at, &bits, 8);
        } else {
          block[static_cast<size_t>(at)] ^= static_cast<uint8_t>(1u << rng.Below(8));
        }
      }
      if (rng.Below(4) == 0) block.resize(static_cast<size_t>(rng.Below(3501)));
      if (rng.Below(4) == 0) {
        start = rng.Below(16);
        block.insert(block.begin(), static_cast<size_t>(start), 0x55);
      }
    }
    const int r = Read(*mPlug, block, n % 17 == 0 ? static_cast<int>(block.size()) + 1 : start);
    ASSERT_TRUE(r == -1 || r == start + 3500 || r == start + 3444) << r;
    ASSERT_EQ(mPlug->mUndoTop, 0);
    ExpectConsistent(*mPlug);
    if (n % 50 == 0) RunEveryMode(*mPlug);
  }
}

// Restores and saves on the host's thread while the audio thread runs blocks: the lock keeps the
// audio callback away from a half-restored state (checked by the sanitizers and the result).
TEST_F(StateHostileTest, RestoreWhileTheAudioThreadRuns) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop.load())
      statetest::Run(*mPlug, 64);
  });
  const std::vector<uint8_t> fresh = Write(*mPlug);
  std::vector<uint8_t> other = fresh;
  const double gain = 0.9;
  std::memcpy(other.data() + 4 + 792, &gain, 8);
  for (int n = 0; n < 200; ++n) {
    ASSERT_EQ(Read(*mPlug, n % 2 ? other : fresh), 3500);
    ASSERT_EQ(Write(*mPlug), n % 2 ? other : fresh);
  }
  stop.store(true);
  audio.join();
}

// Random valid states: written, read into a second instance, written again byte for byte, and
// both instances make the same sound from the same input.
TEST_F(StateHostileTest, RandomValidStatesRoundTripExactly) {
  const uint64_t seed = 0xC0FFEEULL;
  std::printf("state round-trip seed: 0x%llx\n", static_cast<unsigned long long>(seed));
  vst3test::Rng rng(seed);
  IPlugEffect& a = *mPlug;
  IPlugEffect b{IPlugInstanceInfo{}};
  auto unit = [&] { return static_cast<double>(rng.Next() >> 11) / 9007199254740992.0; };
  const double radio[3] = {0.0, 0.5, 1.0};
  const int32_t types[3] = {0, 4, 8};
  for (int n = 0; n < 1000; ++n) {
    SCOPED_TRACE(n);
    statetest::StateValues v;
    for (int i = 0; i < kMaxFilters; ++i) {
      v.freq[i] = unit();
      v.gain[i] = rng.Below(3) == 0 ? 0.5 : unit();
      v.width[i] = unit();
      v.channel[i] = rng.Below(3);
      v.type[i] = types[rng.Below(3)];
    }
    v.current = rng.Below(kMaxFilters);
    const int len = rng.Below(52);
    for (int i = 0; i < len; ++i)
      v.name[i] = static_cast<char>(' ' + rng.Below(95));
    for (int i : {0, 1, 2, 3, 4, 5, 6})
      v.params[i] = unit();
    for (int i : {7, 8, 10})
      v.params[i] = radio[rng.Below(3)];
    v.params[9] = rng.Below(2);
    const std::vector<uint8_t> block = statetest::Encode(v);
    ASSERT_EQ(Read(a, block), 3500);
    const std::vector<uint8_t> first = Write(a);
    ASSERT_EQ(first, block);
    ASSERT_EQ(Read(b, first), 3500);
    ASSERT_EQ(Write(b), first);
    ASSERT_EQ(statetest::Run(a, 64, 0.1 + 0.001 * n), statetest::Run(b, 64, 0.1 + 0.001 * n));
  }
}

// ---------------------------------------------------------------------------------------------
// Hostile stored settings through the built modules, as a host's project restore delivers them.
// Every stored setting outside 0..1 is taken as held into 0..1 wherever a value is derived from
// it, so an instance restored from such a block sounds, sample for sample, like its twin restored
// from the same block with the held values: never louder than in-range settings can make it, and
// finite.

constexpr int kBlock = 512;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Offsets of the filter arrays in the current layout.
constexpr int kFreqAt = 4;
constexpr int kGainAt = kFreqAt + 8 * kMaxFilters;
constexpr int kWidthAt = kGainAt + 8 * kMaxFilters;
constexpr int kTypeAt = kWidthAt + 8 * kMaxFilters + 4 * kMaxFilters;

void PutDouble(std::vector<uint8_t>& block, int at, double v) {
  std::memcpy(block.data() + at, &v, 8);
}
// A global setting sits in the block's parameter part at its host parameter's index, which is its
// control's action number (core/GuiAction.h).
void PutParam(std::vector<uint8_t>& block, int position, double v) {
  PutDouble(block, tressel::kStateParamsOffset + 8 * position, v);
}

// The lowest output gain setting the plug-in stores itself (the clip lamp's action): the output
// gain is held into this and 1.
const double kLowestOutputGain = 20.0 * std::log10(0.5) / 6.0 + 1.0;

// What a hostile stored setting is taken as: held into 0..1 (NaN as the lowest end), the output
// gain into kLowestOutputGain..1.
double Held(double v, bool outputGain = false) {
  const double lowest = outputGain ? kLowestOutputGain : 0.0;
  return v >= lowest ? (v <= 1.0 ? v : 1.0) : lowest;
}

// A started instance (of a built module, or in this process) behind one face: project restores
// and stereo blocks, 32-bit or 64-bit as it was started.
class Player {
public:
  virtual ~Player() = default;
  // The block as a host's project restore hands it over; true when the plug-in took it.
  virtual bool Load(const std::vector<uint8_t>& block) = 0;
  // in -> out in blocks of kBlock frames (the samples go through floats in the 32-bit case; they
  // widen back exactly).
  void Play(const std::vector<double>& inL, const std::vector<double>& inR,
            std::vector<double>& outL, std::vector<double>& outR) {
    outL.assign(inL.size(), 0.0);
    outR.assign(inR.size(), 0.0);
    for (size_t at = 0; at < inL.size(); at += kBlock) {
      const int n = static_cast<int>(std::min<size_t>(kBlock, inL.size() - at));
      if (mWide)
        PlayBlock<double>(inL.data() + at, inR.data() + at, outL.data() + at, outR.data() + at, n);
      else
        PlayBlock<float>(inL.data() + at, inR.data() + at, outL.data() + at, outR.data() + at, n);
    }
  }

protected:
  explicit Player(bool wide) : mWide(wide) {}
  virtual void Process32(float** in, float** out, int n) = 0;
  virtual void Process64(double** in, double** out, int n) = 0;

private:
  template <class T>
  void PlayBlock(const double* l, const double* r, double* ol, double* orr, int n) {
    std::vector<T> il(l, l + n), ir(r, r + n), xl(n), xr(n);
    T* in[2] = {il.data(), ir.data()};
    T* out[2] = {xl.data(), xr.data()};
    if constexpr (sizeof(T) == sizeof(float))
      Process32(in, out, n);
    else
      Process64(in, out, n);
    std::copy(xl.begin(), xl.end(), ol);
    std::copy(xr.begin(), xr.end(), orr);
  }
  bool mWide;
};

class Vst3Player final : public Player {
public:
  Vst3Player(vst3test::Module& module, double rate, bool wide) : Player(wide) {
    mStarted =
        mInst.Create(module) && vst3test::StartInstance(mInst, &mContext, rate, kBlock,
                                                        wide ? vst3::kSample64 : vst3::kSample32);
  }
  ~Vst3Player() override {
    if (mStarted) vst3test::StopInstance(mInst);
  }
  bool Started() const { return mStarted; }
  bool Load(const std::vector<uint8_t>& block) override {
    vst3test::MemoryStream s(block);
    return mInst.component->setState(&s) == vst3::kResultOk;
  }

private:
  void Process32(float** in, float** out, int n) override {
    EXPECT_EQ(vst3test::Process<float>(mInst.processor, in, 2, out, 2, n), vst3::kResultOk);
  }
  void Process64(double** in, double** out, int n) override {
    EXPECT_EQ(vst3test::Process<double>(mInst.processor, in, 2, out, 2, n), vst3::kResultOk);
  }
  vst3test::HostContext mContext;
  vst3test::Instance mInst;
  bool mStarted = false;
};

class Vst2Player final : public Player {
public:
  Vst2Player(vst2test::Module& module, double rate, bool wide)
      : Player(wide), mInst(module.Entry()) {
    if (mInst.Valid()) mInst.Start(rate, kBlock);
  }
  bool Started() const { return mInst.Valid(); }
  // As a program chunk.
  bool Load(const std::vector<uint8_t>& block) override {
    const std::vector<uint8_t> chunk = statetest::ProgramChunk(block);
    return mInst.SetChunk(1, chunk.data(), chunk.size()) == 1;
  }

private:
  void Process32(float** in, float** out, int n) override {
    mInst.Get()->processReplacing(mInst.Get(), in, out, n);
  }
  void Process64(double** in, double** out, int n) override {
    mInst.Get()->processDoubleReplacing(mInst.Get(), in, out, n);
  }
  vst2test::Instance mInst;
};

// An instance in this process, through the framework's buffer path as the wrappers call it.
class PlugPlayer final : public Player {
public:
  PlugPlayer(double rate, bool wide) : Player(wide) {
    mPlug.SetSampleRate(rate);
    mPlug.SetBlockSize(kBlock);
    mPlug.Reset();
  }
  IPlugEffect& Plug() { return mPlug; }
  bool Load(const std::vector<uint8_t>& block) override { return Read(mPlug, block) >= 0; }

private:
  void Process32(float** in, float** out, int n) override {
    mPlug.ProcessBuffers(in, 2, out, 2, n);
  }
  void Process64(double** in, double** out, int n) override {
    mPlug.ProcessBuffers(in, 2, out, 2, n);
  }
  IPlugEffect mPlug{IPlugInstanceInfo{}};
};

// Both built modules, loaded once per test.
class StateHostileModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mVst3.Ok()) << mVst3.Error();
    ASSERT_TRUE(mVst2.Loaded()) << mVst2.Error();
  }
  // A started instance of the VST3 (vst3 true) or VST 2 module.
  std::unique_ptr<Player> Start(bool vst3, double rate, bool wide) {
    if (vst3) {
      auto p = std::make_unique<Vst3Player>(mVst3, rate, wide);
      EXPECT_TRUE(p->Started());
      return p;
    }
    auto p = std::make_unique<Vst2Player>(mVst2, rate, wide);
    EXPECT_TRUE(p->Started());
    return p;
  }
  // The block a fresh instance writes.
  static std::vector<uint8_t> FreshBlock() {
    IPlugEffect fresh{IPlugInstanceInfo{}};
    return Write(fresh);
  }
  vst3test::Module mVst3{vst3test::TestBundleBinary()};
  vst2test::Module mVst2{vst2test::TestModulePath()};
};

// A stereo signal whose channels differ (so a crossfeed acts on it): two sines and a little
// pattern noise, peak about 0.8.
void StereoSignal(int frames, double rate, std::vector<double>& l, std::vector<double>& r,
                  int offset = 0) {
  l.resize(static_cast<size_t>(frames));
  r.resize(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const int t = i + offset;
    l[i] = 0.6 * std::sin(kTwoPi * 440.0 * t / rate) + 0.2 * ((t * 37 % 23) / 11.5 - 1.0);
    r[i] = -0.5 * std::sin(kTwoPi * 97.0 * t / rate) + 0.2 * ((t * 53 % 19) / 9.5 - 1.0);
  }
}

double Peak(const std::vector<double>& l, const std::vector<double>& r) {
  double p = 0.0;
  for (size_t i = 0; i < l.size(); ++i)
    p = std::max({p, std::fabs(l[i]), std::fabs(r[i])});
  return p;
}

// Index of the first sample (left then right, frame by frame) that is not finite, or -1.
long FirstNonFinite(const std::vector<double>& l, const std::vector<double>& r) {
  for (size_t i = 0; i < l.size(); ++i)
    if (!std::isfinite(l[i]) || !std::isfinite(r[i])) return static_cast<long>(i);
  return -1;
}

// One restored project: the block's edits, the mode and the frames to play.
struct Figure {
  const char* name;
  double rate;
  double mode;
  double crossfeedOn;
  int frames;
  std::function<void(std::vector<uint8_t>&, bool held)> edit;
};

// The stored figures that once sent infinities, NaN or +60 dB: through both modules, in float,
// each on a fresh instance and on its twin restored with the held values. Both play the same,
// finite, and at what the held (in-range) settings give.
TEST_F(StateHostileModuleTest, HostileFiguresPlayAsTheirHeldSettingsInFloat) {
  const auto param = [](int position, double v) {
    return [position, v](std::vector<uint8_t>& b, bool held) {
      PutParam(b, position, held ? Held(v, position == action::OutputGain) : v);
    };
  };
  // Eleven filters of the foreign type code 12 (a high shelf) with gain setting 32.5.
  const auto foreignShelves = [](std::vector<uint8_t>& b, bool held) {
    for (int i = 0; i < 11; ++i) {
      PutDouble(b, kFreqAt + 8 * i, 0.1 + 0.08 * i);
      PutDouble(b, kGainAt + 8 * i, held ? 1.0 : 32.5);
      const int32_t type = 12;
      std::memcpy(b.data() + kTypeAt + 4 * i, &type, 4);
    }
  };
  std::vector<Figure> figures = {
      {"output gain 200", 44100.0, ModeEQ, 0.0, 4096, param(action::OutputGain, 200.0)},
      {"output gain 1000", 48000.0, ModeEQ, 1.0, 4096, param(action::OutputGain, 1000.0)},
      {"bypass level 20", 44100.0, ModeBypass, 0.0, 4096, param(action::BypassSignalVolume, 20.0)},
      {"bypass level 2.0", 48000.0, ModeBypass, 0.0, 4096, param(action::BypassSignalVolume, 2.0)},
      {"sweep level 1.5", 44100.0, ModeSweep, 0.0, 4096, param(action::SweepSignalVolume, 1.5)},
      {"sweep level 62", 48000.0, ModeSweep, 0.0, 4096, param(action::SweepSignalVolume, 62.0)},
      {"eleven foreign shelves at gain 32.5", 44100.0, ModeEQ, 0.0, 4096, foreignShelves},
  };
  // The crossfeed cut-off reached a quarter of the rate from about 1.28 (44.1 kHz) or 1.30
  // (48 kHz) up: one second of each.
  for (double rate : {44100.0, 48000.0})
    for (double v : {1.28, 1.3, 1.5, 2.0})
      figures.push_back(
          {"crossfeed", rate, ModeEQ, 1.0, static_cast<int>(rate), param(action::Crossfeed, v)});

  const std::vector<uint8_t> fresh = FreshBlock();
  for (const Figure& f : figures) {
    for (bool vst3 : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << f.name << ", rate " << f.rate << ", " << (vst3 ? "VST3" : "VST 2"));
      std::vector<uint8_t> hostile = fresh;
      PutParam(hostile, action::ModeSelect, f.mode);
      PutParam(hostile, action::CrossfeedOnOff, f.crossfeedOn);
      std::vector<uint8_t> held = hostile;
      f.edit(hostile, false);
      f.edit(held, true);
      std::unique_ptr<Player> a = Start(vst3, f.rate, false);
      std::unique_ptr<Player> b = Start(vst3, f.rate, false);
      ASSERT_TRUE(a->Load(hostile));
      ASSERT_TRUE(b->Load(held));
      std::vector<double> inL, inR, outA, outAR, outB, outBR;
      StereoSignal(f.frames, f.rate, inL, inR);
      a->Play(inL, inR, outA, outAR);
      b->Play(inL, inR, outB, outBR);
      ASSERT_EQ(FirstNonFinite(outA, outAR), -1);
      ASSERT_EQ(FirstNonFinite(outB, outBR), -1);
      ASSERT_EQ(outA, outB);
      ASSERT_EQ(outAR, outBR);
      const double peak = Peak(outA, outAR);
      if (f.mode == ModeBypass) {
        // At the held level 1.0 the bypass is the identity (on the float samples).
        for (size_t i = 0; i < inL.size(); ++i)
          ASSERT_EQ(outA[i], static_cast<float>(inL[i])) << "frame " << i;
      } else if (f.mode == ModeSweep) {
        // The fade-in has reached the held level: a 0 dBFS sine at most.
        EXPECT_LE(peak, 1.0);
        EXPECT_GT(peak, 0.9);
      } else {
        // The input peaks at 0.8; the held output gain is 0 dB and the held shelves are
        // normalised by ResponseNorm; the crossfeed mixes at most 0.45 of the other channel.
        EXPECT_LT(peak, 2.0);
      }
      // A good block afterwards plays as on a fresh instance's twin.
      ASSERT_TRUE(a->Load(fresh));
      ASSERT_TRUE(b->Load(fresh));
      StereoSignal(kBlock, f.rate, inL, inR, 7);
      a->Play(inL, inR, outA, outAR);
      b->Play(inL, inR, outB, outBR);
      ASSERT_EQ(FirstNonFinite(outA, outAR), -1);
      ASSERT_EQ(outA, outB);
    }
  }
}

// The sampled grid: each derived setting x hostile values x mode x crossfeed x rate x 32/64-bit,
// through both modules. Per module, rate and precision one pair of twins runs the whole sampled
// sequence of restores (so the crossfeed and sweep states they carry from case to case stay
// alike); after every restore both play 1024 frames, and the hostile twin plays exactly as the
// held one.
TEST_F(StateHostileModuleTest, SampledGridOfHostileSettingsPlaysAsHeld) {
  const uint64_t seed = 0x6A1D5EEDULL;
  std::printf("hostile settings grid seed: 0x%llx\n", static_cast<unsigned long long>(seed));
  vst3test::Rng rng(seed);
  const double values[] = {
      kNaN, kInf, -kInf, 1e308, -1e308, -1.0,  -1e-300, std::nextafter(1.0, 2.0), 1.28, 1.3,
      1.5,  2.0,  20.0,  32.5,  62.0,   200.0, 1000.0};
  enum Setting {
    HostileSweepVolume,
    HostileBypassVolume,
    HostileSweepPosition,
    HostileCrossfeed,
    HostileOutputGain,
    HostileFreq,
    HostileGain,
    HostileWidth
  };
  const char* const names[] = {"sweep volume", "bypass volume", "sweep position", "crossfeed",
                               "output gain",  "frequency",     "gain",           "width"};
  const int positions[] = {action::SweepSignalVolume, action::BypassSignalVolume, action::Sweep,
                           action::Crossfeed, action::OutputGain};
  // A busy bank: eleven active filters of every structure (a foreign code among them).
  std::vector<uint8_t> base = FreshBlock();
  const int32_t types[] = {FilterPK, FilterLS, FilterHS, 12};
  for (int i = 0; i < 11; ++i) {
    PutDouble(base, kFreqAt + 8 * i, 0.05 + 0.09 * i);
    PutDouble(base, kGainAt + 8 * i, i % 2 ? 0.3 : 0.7);
    PutDouble(base, kWidthAt + 8 * i, 0.2 + 0.07 * i);
    std::memcpy(base.data() + kTypeAt + 4 * i, &types[i % 4], 4);
  }
  int cases = 0;
  for (bool vst3 : {true, false}) {
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
      for (bool wide : {false, true}) {
        SCOPED_TRACE(testing::Message() << (vst3 ? "VST3" : "VST 2") << ", rate " << rate << ", "
                                        << (wide ? "64" : "32") << "-bit");
        std::unique_ptr<Player> a = Start(vst3, rate, wide);
        std::unique_ptr<Player> b = Start(vst3, rate, wide);
        for (int setting = HostileSweepVolume; setting <= HostileWidth; ++setting) {
          for (double v : values) {
            for (double mode : {ModeSweep, ModeEQ, ModeBypass}) {
              for (double crossfeed : {0.0, 1.0}) {
                if (rng.Below(5) != 0) continue;
                ++cases;
                SCOPED_TRACE(testing::Message() << names[setting] << " " << v << ", mode " << mode
                                                << ", crossfeed " << crossfeed);
                std::vector<uint8_t> hostile = base;
                PutParam(hostile, action::ModeSelect, mode);
                PutParam(hostile, action::CrossfeedOnOff, crossfeed);
                std::vector<uint8_t> held = hostile;
                if (setting <= HostileOutputGain) {
                  PutParam(hostile, positions[setting], v);
                  PutParam(held, positions[setting], Held(v, setting == HostileOutputGain));
                } else {
                  const int filter = rng.Below(11);
                  const int at = (setting == HostileFreq   ? kFreqAt
                                  : setting == HostileGain ? kGainAt
                                                           : kWidthAt) +
                                 8 * filter;
                  PutDouble(hostile, at, v);
                  PutDouble(held, at, Held(v));
                }
                ASSERT_TRUE(a->Load(hostile));
                ASSERT_TRUE(b->Load(held));
                std::vector<double> inL, inR, outA, outAR, outB, outBR;
                StereoSignal(1024, rate, inL, inR, cases * 1024);
                a->Play(inL, inR, outA, outAR);
                b->Play(inL, inR, outB, outBR);
                ASSERT_EQ(FirstNonFinite(outA, outAR), -1);
                ASSERT_EQ(outA, outB);
                ASSERT_EQ(outAR, outBR);
              }
            }
          }
        }
      }
    }
  }
  std::printf("hostile settings grid: %d sampled cases\n", cases);
}

// The preset reader takes the same figures the same way. Preset files holding them, loaded with
// the editor's Load action into one instance, play as the same files with the held values loaded
// into a twin, through the framework's 64-bit and 32-bit paths; the stored values stay as stored.
TEST_F(StateHostileTest, HostilePresetFilesPlayAsTheirHeldSettings) {
  using Values = tressel::PresetValues;
  struct Case {
    const char* name;
    double rate;
    std::function<void(Values&, bool held)> edit;
  };
  const auto global = [](double Values::*member, double v, double mode, double crossfeedOn) {
    return [=](Values& p, bool held) {
      p.mMode = mode;
      p.mCrossfeedOn = crossfeedOn;
      p.*member = held ? Held(v, member == &Values::mOutputGainNorm) : v;
    };
  };
  std::vector<Case> cases;
  for (double v : {200.0, 1000.0, -1e308, kNaN})
    cases.push_back({"output gain", 44100.0, global(&Values::mOutputGainNorm, v, ModeEQ, 0.0)});
  for (double v : {20.0, 2.0, kInf})
    cases.push_back({"bypass level", 48000.0, global(&Values::mBypassVolume, v, ModeBypass, 0.0)});
  for (double v : {1.5, 62.0, -kInf})
    cases.push_back({"sweep level", 44100.0, global(&Values::mSweepVolume, v, ModeSweep, 0.0)});
  for (double v : {1.5, -3.0, kNaN})
    cases.push_back(
        {"sweep position", 48000.0, global(&Values::mSweepPosition, v, ModeSweep, 0.0)});
  for (double rate : {44100.0, 48000.0})
    for (double v : {1.28, 1.3, 2.0, 1e300})
      cases.push_back({"crossfeed", rate, global(&Values::mCrossfeed, v, ModeEQ, 1.0)});
  cases.push_back({"eleven foreign shelves at gain 32.5", 44100.0, [](Values& p, bool held) {
                     for (int i = 0; i < 11; ++i) {
                       p.mFilterFreq[i] = 0.1 + 0.08 * i;
                       p.mFilterGain[i] = held ? 1.0 : 32.5;
                       p.mFilterType[i] = 12;
                     }
                   }});
  cases.push_back({"filter settings far outside", 48000.0, [](Values& p, bool held) {
                     p.mCrossfeedOn = 1.0;
                     const double v[] = {-7.0, kInf, 1e200, kNaN};
                     for (int i = 0; i < 4; ++i) {
                       p.mFilterFreq[i] = held ? Held(v[i]) : v[i];
                       p.mFilterGain[i] = held ? Held(v[3 - i]) : v[3 - i];
                       p.mFilterWidth[i] = held ? Held(v[(i + 1) % 4]) : v[(i + 1) % 4];
                       p.mFilterType[i] = 4 * (i % 3);
                     }
                   }});

  const auto load = [&](IPlugEffect& plug, const Values& values, const char* file) {
    const std::string path = mDocs.Path() + "/" + file;
    const tressel::PresetFileBytes bytes = tressel::EncodePresetFile(values);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    mPlatform.QueueFilePromptAnswer(path);
    plug.from_GUI(action::Load);
  };
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      Values hostile, held;
      c.edit(hostile, false);
      c.edit(held, true);
      SCOPED_TRACE(testing::Message()
                   << c.name << " (sweep " << hostile.mSweepVolume << ", bypass "
                   << hostile.mBypassVolume << ", position " << hostile.mSweepPosition
                   << ", crossfeed " << hostile.mCrossfeed << ", output " << hostile.mOutputGainNorm
                   << "), rate " << c.rate << ", " << (wide ? 64 : 32) << "-bit");
      PlugPlayer a(c.rate, wide);
      PlugPlayer b(c.rate, wide);
      load(a.Plug(), hostile, "hostile.hdp");
      load(b.Plug(), held, "held.hdp");
      EXPECT_TRUE(mPlatform.Notices().empty());
      mPlatform.ClearRecords();
      EXPECT_TRUE(std::memcmp(&a.Plug().mOutputGainNorm, &hostile.mOutputGainNorm, 8) == 0);
      EXPECT_TRUE(
          std::memcmp(a.Plug().mFilterGain, hostile.mFilterGain, sizeof(hostile.mFilterGain)) == 0);
      std::vector<double> inL, inR, outA, outAR, outB, outBR;
      StereoSignal(4096, c.rate, inL, inR);
      a.Play(inL, inR, outA, outAR);
      b.Play(inL, inR, outB, outBR);
      ASSERT_EQ(FirstNonFinite(outA, outAR), -1);
      ASSERT_EQ(outA, outB);
      ASSERT_EQ(outAR, outBR);
    }
  }
}

} // namespace
