// Properties of the whole callback over random banks: an inactive bank is an identity, a
// left-only bank leaves the right channel alone, the split into blocks does not matter, and
// in-place processing equals out-of-place processing.

#include "engine/Design.h"
#include "engine/Process.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Output {
  std::vector<double> left, right;
};

// Processes `in` through e in consecutive blocks whose sizes cycle through `sizes`.
Output ProcessInBlocks(EqualizerEngine& e, const std::vector<double>& inL,
                       const std::vector<double>& inR, const std::vector<int>& sizes) {
  Output o{std::vector<double>(inL.size()), std::vector<double>(inR.size())};
  size_t pos = 0;
  for (size_t k = 0; pos < inL.size(); ++k) {
    const size_t n = std::min(inL.size() - pos, static_cast<size_t>(sizes[k % sizes.size()]));
    StereoBlock b(n);
    for (size_t t = 0; t < n; ++t) {
      b.inL[t] = inL[pos + t];
      b.inR[t] = inR[pos + t];
    }
    ProcessBlock(e, b.in, b.out, static_cast<int>(n), true);
    EXPECT_TRUE(b.GuardsIntact());
    for (size_t t = 0; t < n; ++t) {
      o.left[pos + t] = b.outL[t];
      o.right[pos + t] = b.outR[t];
    }
    pos += n;
  }
  return o;
}

} // namespace

TEST(EngineProperties, InactiveBankIsAnIdentityTimesTheOutputGain) {
  for (double gain : {1.0, 0.7}) {
    EqualizerEngine e;
    RandomBank(e, 31, 0); // every filter at gain 0.5, all types and channels
    e.mOutputGain = gain;
    DesignCoefficients(e);
    const std::vector<double> l = Noise(1000, 32), r = Noise(1000, 33);
    const Output o = ProcessInBlocks(e, l, r, {1000});
    for (size_t t = 0; t < l.size(); ++t) {
      ASSERT_TRUE(SameBits(o.left[t], gain * l[t])) << t;
      ASSERT_TRUE(SameBits(o.right[t], gain * r[t])) << t;
    }
  }
}

TEST(EngineProperties, LeftOnlyBankLeavesTheRightChannelAlone) {
  EqualizerEngine e;
  RandomBank(e, 34);
  for (int i = 0; i < kMaxFilters; ++i)
    e.mFilterChannel[i] = ChannelL;
  DesignCoefficients(e);
  const std::vector<double> l = Noise(2000, 35), r = Noise(2000, 36);
  const Output o = ProcessInBlocks(e, l, r, {2000});
  bool leftChanged = false;
  for (size_t t = 0; t < r.size(); ++t) {
    ASSERT_TRUE(SameBits(o.right[t], e.ResponseNorm * r[t])) << t;
    leftChanged |= !SameBits(o.left[t], e.ResponseNorm * l[t]);
  }
  EXPECT_TRUE(leftChanged);
}

// The output and the final state do not depend on how the stream is cut into blocks, in the
// equalizer with crossfeed and in the sweep with ramps running.
TEST(EngineProperties, BlockSplitDoesNotMatter) {
  const std::vector<std::vector<int>> splits = {{1}, {7}, {512}, {3, 1, 100, 64, 2, 999}};
  for (double mode : {ModeEQ, ModeSweep}) {
    EqualizerEngine proto;
    RandomBank(proto, 37);
    proto.mMode = mode;
    proto.mCrossfeedOn = 1.0;
    proto.mSweepFreqTarget = 5000.0;
    DesignCoefficients(proto);
    const std::vector<double> l = Noise(5000, 38), r = Noise(5000, 39);

    EqualizerEngine whole = proto;
    const Output ref = ProcessInBlocks(whole, l, r, {5000});
    for (const std::vector<int>& split : splits) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " first block " << split[0]);
      EqualizerEngine e = proto;
      const Output o = ProcessInBlocks(e, l, r, split);
      EXPECT_TRUE(SameBits(o.left.data(), ref.left.data(), 5000));
      EXPECT_TRUE(SameBits(o.right.data(), ref.right.data(), 5000));
      EXPECT_EQ(FirstDifference(e, whole), "");
    }
  }
}

// Processing with each output buffer being its channel's input gives the same result.
TEST(EngineProperties, InPlaceEqualsOutOfPlace) {
  for (double mode : {ModeEQ, ModeSweep, ModeBypass}) {
    SCOPED_TRACE(mode);
    EqualizerEngine proto;
    RandomBank(proto, 40);
    proto.mMode = mode;
    proto.mCrossfeedOn = 1.0;
    proto.mBypassAmp = 0.5;
    DesignCoefficients(proto);
    const std::vector<double> l = Noise(777, 41), r = Noise(777, 42);

    EqualizerEngine a = proto;
    const Output ref = ProcessInBlocks(a, l, r, {777});

    EqualizerEngine b = proto;
    GuardedBuffer bl(777), br(777);
    for (size_t t = 0; t < 777; ++t) {
      bl[t] = l[t];
      br[t] = r[t];
    }
    double* io[2] = {bl.data(), br.data()};
    ProcessBlock(b, io, io, 777, true);
    EXPECT_TRUE(bl.GuardsIntact() && br.GuardsIntact());
    EXPECT_TRUE(SameBits(bl.data(), ref.left.data(), 777));
    EXPECT_TRUE(SameBits(br.data(), ref.right.data(), 777));
    EXPECT_EQ(FirstDifference(a, b), "");
  }
}
