// The audio callback: bypass, silence before a design, empty blocks, the clip rule, channel
// routing of the filters, the crossfeed, and recovery from non-finite input.

#include "engine/Process.h"
#include "engine/Design.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fills both inputs of a block with noise (different on each channel).
void FillNoise(StereoBlock& b, uint64_t seed, double amplitude = 0.5) {
  const std::vector<double> l = Noise(b.inL.size(), seed, amplitude);
  const std::vector<double> r = Noise(b.inR.size(), seed + 1, amplitude);
  for (size_t t = 0; t < l.size(); ++t) {
    b.inL[t] = l[t];
    b.inR[t] = r[t];
  }
}

EqualizerEngine DesignedEngine(uint64_t seed, int active = 12) {
  EqualizerEngine e;
  RandomBank(e, seed, active);
  e.mCrossfeedOn = 1.0;
  DesignCoefficients(e);
  return e;
}

} // namespace

// With no frames nothing is read, written or changed, in every mode and however the state is.
TEST(EngineProcess, EmptyBlockChangesNothing) {
  for (double mode : {ModeSweep, ModeEQ, ModeBypass}) {
    for (int frames : {0, -1, -1000}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " frames " << frames);
      EqualizerEngine e = DesignedEngine(1);
      e.mMode = mode;
      e.mSweepAmpTarget = 0.5; // a pending ramp must not start
      e.mClipPeak = 0.0;
      const EqualizerEngine before = e;
      StereoBlock b(16);
      FillNoise(b, 2, 3.0);
      const std::vector<double> inL = b.inL.Copy();
      const BlockResult r = ProcessBlock(e, b.in, b.out, frames, true);
      EXPECT_EQ(FirstDifference(e, before), "");
      EXPECT_TRUE(SameBits(b.inL.data(), inL.data(), 16));
      for (size_t t = 0; t < 16; ++t)
        ASSERT_EQ(b.outL[t], 0.0);
      EXPECT_FALSE(r.clipped);
      EXPECT_TRUE(b.GuardsIntact());
      // Nothing is read: not even the buffer arrays.
      EXPECT_FALSE(ProcessBlock(e, nullptr, nullptr, frames, true).clipped);
    }
  }
}

// The bypass passes the input at mBypassAmp, consults nothing else and changes no state; a loud
// input does not count as clipping.
TEST(EngineProcess, BypassIsExactAndStateless) {
  struct Case {
    double amp;
    int32_t ready;
  } cases[] = {{1.0, 1}, {1.0, 0}, {0.125, 1}, {0.3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "amp " << c.amp << " ready " << c.ready);
    EqualizerEngine e = DesignedEngine(3);
    e.mMode = ModeBypass;
    e.mBypassAmp = c.amp;
    e.CoefficientsReady = c.ready;
    e.mCrossfeedState = 0.2;
    const EqualizerEngine before = e;
    StereoBlock b(300);
    FillNoise(b, 4, 2.5);
    const BlockResult r = ProcessBlock(e, b.in, b.out, 300, true);
    for (size_t t = 0; t < 300; ++t) {
      ASSERT_TRUE(SameBits(b.outL[t], b.inL[t] * c.amp)) << t;
      ASSERT_TRUE(SameBits(b.outR[t], b.inR[t] * c.amp)) << t;
    }
    EXPECT_FALSE(r.clipped);
    EXPECT_EQ(FirstDifference(e, before), "");
    EXPECT_TRUE(b.GuardsIntact());
  }
}

// While no design has completed the output is silent and the filters stand still; the sweep's
// generator still runs and writes the inputs.
TEST(EngineProcess, SilentWhileCoefficientsAreNotReady) {
  for (double mode : {ModeEQ, ModeSweep, 0.25}) {
    SCOPED_TRACE(mode);
    EqualizerEngine e = DesignedEngine(5);
    e.mMode = mode;
    e.CoefficientsReady = 0;
    e.mStateL1[0] = 0.5;
    e.mFilterChannel[e.mCurrentFilter] = ChannelLR;
    StereoBlock b(128);
    FillNoise(b, 6, 4.0);
    const EqualizerEngine before = e;
    const BlockResult r = ProcessBlock(e, b.in, b.out, 128, true);
    for (size_t t = 0; t < 128; ++t) {
      ASSERT_TRUE(SameBits(b.outL[t], 0.0)) << t;
      ASSERT_TRUE(SameBits(b.outR[t], 0.0)) << t;
    }
    EXPECT_FALSE(r.clipped);
    EXPECT_EQ(e.mClipPeak, 0.0);
    EXPECT_TRUE(SameBits(e.mStateL1, before.mStateL1, kMaxFilters));
    EXPECT_TRUE(SameBits(e.mCrossfeedState, before.mCrossfeedState));
    if (mode == ModeSweep) {
      EXPECT_NE(e.mSweepPhase, before.mSweepPhase);
      EXPECT_TRUE(SameBits(b.inL[0], 0.0)); // phase 0: the first sample is 0
      EXPECT_NE(b.inL[100], 0.0);
    } else {
      EXPECT_EQ(FirstDifference(e, before), "");
    }
    EXPECT_TRUE(b.GuardsIntact());
  }
}

// The block peak starts at 0.999; only a peak above 1.0 clips, and it raises mClipPeak only when
// it exceeds the value held and the editor surface exists.
TEST(EngineProcess, ClipRule) {
  const double justAbove = std::nextafter(1.0, 2.0);
  struct Case {
    double loudest; // placed on the right channel
    double heldBefore;
    bool surface;
    double peak;
    bool clipped;
    double heldAfter;
  } cases[] = {
      {0.5, 0.0, true, 0.999, false, 0.0}, {1.0, 0.0, true, 1.0, false, 0.0},
      {-1.0, 0.0, true, 1.0, false, 0.0},  {justAbove, 0.0, true, justAbove, true, justAbove},
      {-1.5, 1.2, true, 1.5, true, 1.5},   {1.5, 2.0, true, 1.5, true, 2.0},
      {1.5, 0.0, false, 1.5, true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loudest " << c.loudest << " held " << c.heldBefore);
    EqualizerEngine e;
    DesignCoefficients(e); // inactive bank: the output is the input
    e.mClipPeak = c.heldBefore;
    StereoBlock b(64);
    FillNoise(b, 7, 0.4);
    b.inR[33] = c.loudest;
    const BlockResult r = ProcessBlock(e, b.in, b.out, 64, c.surface);
    EXPECT_TRUE(SameBits(r.peak, c.peak));
    EXPECT_EQ(r.clipped, c.clipped);
    EXPECT_TRUE(SameBits(e.mClipPeak, c.heldAfter));
  }
}

// A filter acts on the channels its code names; other codes leave both channels alone.
TEST(EngineProcess, FilterChannelRouting) {
  struct Case {
    int32_t code;
    bool left, right;
  } cases[] = {{ChannelLR, true, true},
               {ChannelL, true, false},
               {ChannelR, false, true},
               {3, false, false},
               {-2, false, false}};
  for (int32_t type : {FilterPK, FilterLS, FilterHS}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << " code " << c.code);
      EqualizerEngine e;
      SetFilter(e, 40, 0.5, 0.2, 0.9, c.code, type);
      DesignCoefficients(e);
      StereoBlock b(256);
      FillNoise(b, 8);
      ProcessBlock(e, b.in, b.out, 256, true);
      // A channel no filter acts on is only scaled.
      bool leftScaledOnly = true, rightScaledOnly = true;
      for (size_t t = 0; t < 256; ++t) {
        leftScaledOnly &= SameBits(b.outL[t], e.ResponseNorm * b.inL[t]);
        rightScaledOnly &= SameBits(b.outR[t], e.ResponseNorm * b.inR[t]);
      }
      EXPECT_EQ(!leftScaledOnly, c.left);
      EXPECT_EQ(!rightScaledOnly, c.right);
    }
  }
}

// Any mode other than exactly 0.0 and 1.0 is the equalizer.
TEST(EngineProcess, OtherModeValuesAreTheEqualizer) {
  EqualizerEngine ref = DesignedEngine(9);
  StereoBlock a(200);
  FillNoise(a, 10);
  ProcessBlock(ref, a.in, a.out, 200, true);
  for (double mode : {0.25, 0.75, -1.0, 2.0, std::nextafter(0.0, 1.0), std::nextafter(1.0, 0.0)}) {
    SCOPED_TRACE(mode);
    EqualizerEngine e = DesignedEngine(9);
    e.mMode = mode;
    StereoBlock b(200);
    FillNoise(b, 10);
    ProcessBlock(e, b.in, b.out, 200, true);
    EXPECT_TRUE(SameBits(b.outL.data(), a.outL.data(), 200));
    EXPECT_TRUE(SameBits(b.outR.data(), a.outR.data(), 200));
    e.mMode = ref.mMode;
    EXPECT_EQ(FirstDifference(e, ref), "");
  }
}

// For steady inputs the crossfeed tends to 0.55 L + 0.45 R and 0.45 L + 0.55 R.
TEST(EngineCrossfeed, SteadyStateMixesFiftyFiveToFortyFive) {
  struct Case {
    double l, r;
  } cases[] = {{1.0, 0.0}, {0.0, 1.0}, {0.8, -0.4}};
  for (const Case& c : cases) {
    EqualizerEngine e;
    e.mCrossfeedOn = 1.0;
    e.mCrossfeedFreq = 700.0;
    DesignCoefficients(e);
    const int n = 20000;
    StereoBlock b(n);
    for (int t = 0; t < n; ++t) {
      b.inL[t] = c.l;
      b.inR[t] = c.r;
    }
    ProcessBlock(e, b.in, b.out, n, true);
    EXPECT_NEAR(b.outL[n - 1], 0.55 * c.l + 0.45 * c.r, 1e-12);
    EXPECT_NEAR(b.outR[n - 1], 0.45 * c.l + 0.55 * c.r, 1e-12);
  }
}

// The crossfeed runs only when switched on with exactly 1.0 and not in the sweep; otherwise its
// state stands still and the output is as without crossfeed.
TEST(EngineCrossfeed, RunsOnlyWhenOnAndNotSweeping) {
  struct Case {
    double mode, on;
    bool runs;
  } cases[] = {{ModeEQ, 1.0, true},  {0.25, 1.0, true},      {ModeSweep, 1.0, false},
               {ModeEQ, 0.0, false}, {ModeEQ, 0.999, false}, {ModeEQ, 2.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on " << c.on);
    EqualizerEngine e = DesignedEngine(11);
    e.mMode = c.mode;
    e.mCrossfeedOn = c.on;
    e.mCrossfeedState = 0.3;
    EqualizerEngine plain = e;
    plain.mCrossfeedOn = 0.0;
    StereoBlock b(500), p(500);
    FillNoise(b, 12);
    FillNoise(p, 12);
    ProcessBlock(e, b.in, b.out, 500, true);
    ProcessBlock(plain, p.in, p.out, 500, true);
    EXPECT_EQ(!SameBits(e.mCrossfeedState, 0.3), c.runs);
    EXPECT_EQ(!SameBits(b.outL.data(), p.outL.data(), 500), c.runs);
  }
}

// After the input falls silent the crossfeed and filter states end at exactly zero and never pass
// through subnormal numbers (which slow the audio thread down).
TEST(EngineCrossfeed, DecayIsFlushedToZero) {
  EqualizerEngine e;
  e.mCrossfeedOn = 1.0;
  SetFilter(e, 0, 0.3, 0.8, 0.5, ChannelLR, FilterPK);
  SetFilter(e, 1, 0.6, 0.3, 0.4, ChannelLR, FilterLS);
  SetFilter(e, 2, 0.7, 0.7, 0.4, ChannelLR, FilterHS);
  DesignCoefficients(e);
  StereoBlock b(64);
  FillNoise(b, 13);
  b.inL[63] = 1.0;
  b.inR[63] = -1.0;
  ProcessBlock(e, b.in, b.out, 64, true);
  for (size_t t = 0; t < 64; ++t)
    b.inL[t] = b.inR[t] = 0.0;
  for (int block = 0; block < 1000; ++block) {
    ProcessBlock(e, b.in, b.out, 64, true);
    ASSERT_TRUE(e.mCrossfeedState == 0.0 || std::fabs(e.mCrossfeedState) >= 1e-100) << block;
    for (int i = 0; i < 3; ++i) {
      for (double s : {e.mStateL1[i], e.mStateL2[i], e.mStateR1[i], e.mStateR2[i]})
        ASSERT_NE(std::fpclassify(s), FP_SUBNORMAL) << block << " filter " << i;
    }
  }
  EXPECT_EQ(e.mCrossfeedState, 0.0);
  for (size_t t = 0; t < 64; ++t)
    ASSERT_EQ(b.outL[t], 0.0);
}

// A non-finite input sample does not poison the states: the block it arrives in may be
// non-finite, but from the next block on the poisoned channel (both, through the crossfeed) runs
// exactly as after a fresh design, and a channel it never reached goes on undisturbed.
TEST(EngineProcess, RecoversFromNonFiniteInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {nan, inf, -inf}) {
    for (bool crossfeed : {true, false}) {
      for (bool onLeft : {true, false}) {
        SCOPED_TRACE(testing::Message() << bad << " crossfeed " << crossfeed << " left " << onLeft);
        EqualizerEngine e = DesignedEngine(14, 30);
        e.mCrossfeedOn = crossfeed ? 1.0 : 0.0;
        EqualizerEngine fresh = e;
        EqualizerEngine clean = e; // gets the first block without the bad sample
        StereoBlock first(100), firstClean(100);
        FillNoise(first, 15);
        FillNoise(firstClean, 15);
        (onLeft ? first.inL : first.inR)[10] = bad;
        (onLeft ? firstClean.inL : firstClean.inR)[10] = 0.0;
        ProcessBlock(e, first.in, first.out, 100, true);
        ProcessBlock(clean, firstClean.in, firstClean.out, 100, true);

        StereoBlock next(300), afterFresh(300), afterClean(300);
        FillNoise(next, 16);
        FillNoise(afterFresh, 16);
        FillNoise(afterClean, 16);
        ProcessBlock(e, next.in, next.out, 300, true);
        ProcessBlock(fresh, afterFresh.in, afterFresh.out, 300, true);
        ProcessBlock(clean, afterClean.in, afterClean.out, 300, true);
        const bool leftReset = crossfeed || onLeft;
        const bool rightReset = crossfeed || !onLeft;
        EXPECT_TRUE(
            SameBits(next.outL.data(), (leftReset ? afterFresh : afterClean).outL.data(), 300));
        EXPECT_TRUE(
            SameBits(next.outR.data(), (rightReset ? afterFresh : afterClean).outR.data(), 300));
      }
    }
  }
}

// Hostile counts and indices stay inside the bank: a filter count above 99 processes the whole
// bank, one at 0 or below none, and a current filter outside 0..98 routes the sweep by the
// nearest filter of the bank.
TEST(EngineProcess, CountsAndIndicesAreHeldInsideTheBank) {
  EqualizerEngine ref = DesignedEngine(17, 99);
  EqualizerEngine big = ref;
  big.mFilterCount = 1 << 30;
  StereoBlock a(300), b(300);
  FillNoise(a, 18);
  FillNoise(b, 18);
  ProcessBlock(ref, a.in, a.out, 300, true);
  ProcessBlock(big, b.in, b.out, 300, true);
  EXPECT_TRUE(SameBits(a.outL.data(), b.outL.data(), 300));
  EXPECT_TRUE(SameBits(a.outR.data(), b.outR.data(), 300));

  EqualizerEngine none = DesignedEngine(17, 99);
  none.mFilterCount = -3;
  none.mCrossfeedOn = 0.0;
  StereoBlock c(300);
  FillNoise(c, 18);
  ProcessBlock(none, c.in, c.out, 300, true);
  for (size_t t = 0; t < 300; ++t)
    ASSERT_TRUE(SameBits(c.outL[t], (none.mOutputGain * none.ResponseNorm) * c.inL[t])) << t;

  struct Case {
    int32_t current;
    int nearest;
  } cases[] = {{99, 98}, {5000, 98}, {-1, 0}, {-100000, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.current);
    EqualizerEngine e;
    e.mMode = ModeSweep;
    DesignCoefficients(e);
    e.mFilterChannel[k.nearest] = ChannelL;
    e.mCurrentFilter = k.current;
    StereoBlock s(64);
    ProcessBlock(e, s.in, s.out, 64, true);
    EXPECT_NE(s.inL[10], 0.0);
    EXPECT_EQ(s.inR[10], 0.0);
  }
}
