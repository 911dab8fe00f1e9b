// Hostile and random blocks: non-finite and huge doubles in every position, mutated and random
// bytes, and random valid states that must round-trip byte for byte with the same sound.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "tests/state/StateTestSupport.h"
#include "tests/vst3/Vst3ModuleHost.h"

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

} // namespace
