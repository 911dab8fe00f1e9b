// The sweep generator: routing of the test signal, the geometric 1000-frame ramps of amplitude and
// frequency, the phase range, and the equalizer that follows it.

#include "engine/Design.h"
#include "engine/Process.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

EqualizerEngine SweepEngine() {
  EqualizerEngine e;
  e.mMode = ModeSweep;
  DesignCoefficients(e);
  return e;
}

// Runs `frames` sweep frames and returns the block (inputs hold the generated signal).
void RunSweep(EqualizerEngine& e, StereoBlock& b, int frames) {
  ProcessBlock(e, b.in, b.out, frames, true);
  ASSERT_TRUE(b.GuardsIntact());
}

} // namespace

// The signal goes into both inputs, the left one only, or (any other code) the right one only,
// by the channel of the current filter; the host's input is lost.
TEST(EngineSweep, RoutedByTheCurrentFiltersChannel) {
  struct Case {
    int32_t code;
    bool left, right;
  } cases[] = {{ChannelLR, true, true},
               {ChannelL, true, false},
               {ChannelR, false, true},
               {3, false, true},
               {-7, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EqualizerEngine e = SweepEngine();
    e.mCurrentFilter = 7;
    e.mFilterChannel[7] = c.code;
    StereoBlock b(400);
    for (size_t t = 0; t < 400; ++t)
      b.inL[t] = b.inR[t] = 0.75; // host input, overwritten
    RunSweep(e, b, 400);
    bool leftZero = true, rightZero = true;
    for (size_t t = 0; t < 400; ++t) {
      leftZero &= SameBits(b.inL[t], 0.0);
      rightZero &= SameBits(b.inR[t], 0.0);
    }
    EXPECT_EQ(!leftZero, c.left);
    EXPECT_EQ(!rightZero, c.right);
    if (c.left && c.right) {
      EXPECT_TRUE(SameBits(b.inL.data(), b.inR.data(), 400));
    }
    // The inactive bank passes the generated signal through.
    EXPECT_TRUE(SameBits(b.outL.data(), b.inL.data(), 400));
    EXPECT_TRUE(SameBits(b.outR.data(), b.inR.data(), 400));
  }
}

// After construction the first sweep frame starts a fade-in from 1e-5 to the target: geometric,
// 1000 multiplications, ending at the target up to rounding and staying there.
TEST(EngineSweep, FadeInFromConstruction) {
  EqualizerEngine e = SweepEngine();
  const double target = e.mSweepAmpTarget;
  StereoBlock b(1000);
  RunSweep(e, b, 1);
  EXPECT_TRUE(SameBits(b.inL[0], 0.0)); // phase 0
  EXPECT_EQ(e.mSweepAmpSteps, 999);
  EXPECT_TRUE(SameBits(e.mSweepAmpLast, target));
  EXPECT_DOUBLE_EQ(e.mSweepAmpRatio, std::pow(target / 1e-5, 0.001));

  RunSweep(e, b, 499); // 500 multiplications: the geometric middle
  EXPECT_NEAR(e.mSweepAmp / std::sqrt(1e-5 * target), 1.0, 1e-12);
  RunSweep(e, b, 499); // 999 multiplications: not there yet
  EXPECT_EQ(e.mSweepAmpSteps, 1);
  EXPECT_NEAR(e.mSweepAmp * e.mSweepAmpRatio / target, 1.0, 1e-12); // one step short
  RunSweep(e, b, 1);                                                // the 1000th
  EXPECT_EQ(e.mSweepAmpSteps, 0);
  EXPECT_NEAR(e.mSweepAmp / target, 1.0, 1e-12);
  const double settled = e.mSweepAmp;
  RunSweep(e, b, 1000);
  EXPECT_TRUE(SameBits(e.mSweepAmp, settled)); // not snapped to the target afterwards
}

// A new target while a ramp runs starts a fresh 1000-frame ramp from the current value.
TEST(EngineSweep, NewTargetMidRampRestartsTheRamp) {
  EqualizerEngine e = SweepEngine();
  StereoBlock b(1000);
  RunSweep(e, b, 400);
  const double from = e.mSweepAmp;
  e.mSweepAmpTarget = 0.5;
  RunSweep(e, b, 1);
  EXPECT_EQ(e.mSweepAmpSteps, 999);
  EXPECT_DOUBLE_EQ(e.mSweepAmpRatio, std::pow(0.5 / from, 0.001));
  RunSweep(e, b, 998);
  EXPECT_EQ(e.mSweepAmpSteps, 1);
  RunSweep(e, b, 1);
  EXPECT_EQ(e.mSweepAmpSteps, 0);
  EXPECT_NEAR(e.mSweepAmp / 0.5, 1.0, 1e-12);
}

// The frequency glides the same way; a target changed and changed back before the generator runs
// starts no ramp, and a frequency set together with its last target takes effect at once.
TEST(EngineSweep, FrequencyRamp) {
  EqualizerEngine e = SweepEngine();
  StereoBlock b(1000);
  const double from = e.mSweepFreq;
  e.mSweepFreqTarget = 20000.0;
  RunSweep(e, b, 500);
  EXPECT_NEAR(e.mSweepFreq / std::sqrt(from * 20000.0), 1.0, 1e-12);
  RunSweep(e, b, 500);
  EXPECT_EQ(e.mSweepFreqSteps, 0);
  EXPECT_NEAR(e.mSweepFreq / 20000.0, 1.0, 1e-12);

  e.mSweepFreqTarget = 100.0;
  e.mSweepFreqTarget = e.mSweepFreqLast;
  const double before = e.mSweepFreq;
  RunSweep(e, b, 10);
  EXPECT_TRUE(SameBits(e.mSweepFreq, before));
  EXPECT_EQ(e.mSweepFreqSteps, 0);

  e.mSweepFreq = e.mSweepFreqLast = e.mSweepFreqTarget = 1234.5;
  RunSweep(e, b, 10);
  EXPECT_TRUE(SameBits(e.mSweepFreq, 1234.5));
}

// A settled generator is a sine of mSweepFreq: s[t+1] + s[t-1] = 2 cos(w) s[t].
TEST(EngineSweep, SettledSignalIsASineOfTheSetFrequency) {
  EqualizerEngine e = SweepEngine();
  e.mDspSampleRate = 48000.0;
  e.mSweepFreq = e.mSweepFreqLast = e.mSweepFreqTarget = 1000.0;
  StereoBlock b(2000);
  RunSweep(e, b, 2000);
  const double c = std::cos(2.0 * 3.141592653589793 * 1000.0 / 48000.0);
  for (size_t t = 1100; t + 1 < 2000; ++t)
    ASSERT_NEAR(b.inL[t + 1] + b.inL[t - 1], 2.0 * c * b.inL[t], 1e-12) << t;
  double top = 0.0;
  for (size_t t = 1100; t < 2000; ++t)
    top = std::max(top, std::fabs(b.inL[t]));
  EXPECT_NEAR(top, e.mSweepAmpTarget, 1e-3 * e.mSweepAmpTarget);
}

// At the highest frequency against the lowest rate the phase stays in 0 <= phase < 2 pi.
TEST(EngineSweep, PhaseStaysBelowTwoPi) {
  EqualizerEngine e = SweepEngine();
  e.mDspSampleRate = kSampleRateFloor;
  e.mSweepFreq = e.mSweepFreqLast = e.mSweepFreqTarget = 20000.0;
  StereoBlock b(1);
  for (int t = 0; t < 20000; ++t) {
    ProcessBlock(e, b.in, b.out, 1, true);
    ASSERT_GE(e.mSweepPhase, 0.0) << t;
    ASSERT_LT(e.mSweepPhase, kTwoPi) << t;
  }
}

// Outside the sweep the generator stands still; a target set meanwhile is taken up on the first
// sweep frame.
TEST(EngineSweep, GeneratorStandsStillInOtherModes) {
  for (double mode : {ModeEQ, ModeBypass}) {
    EqualizerEngine e = SweepEngine();
    e.mMode = mode;
    e.mSweepAmpTarget = 0.9;
    e.mSweepFreqTarget = 3000.0;
    const EqualizerEngine before = e;
    StereoBlock b(256);
    RunSweep(e, b, 256);
    EXPECT_EQ(FirstDifference(e, before), "");
    e.mMode = ModeSweep;
    RunSweep(e, b, 1);
    EXPECT_EQ(e.mSweepAmpSteps, 999);
    EXPECT_EQ(e.mSweepFreqSteps, 999);
  }
}

// In the sweep the generated signal runs through the equalizer (filters, ResponseNorm, output
// gain) as in the equalizer mode without crossfeed.
TEST(EngineSweep, SignalIsEqualized) {
  EqualizerEngine e;
  RandomBank(e, 21, 20);
  e.mMode = ModeSweep;
  e.mCrossfeedOn = 1.0;
  e.mOutputGain = 0.7;
  e.mFilterChannel[e.mCurrentFilter] = ChannelLR;
  DesignCoefficients(e);
  EqualizerEngine eq = e;
  eq.mMode = ModeEQ;
  eq.mCrossfeedOn = 0.0;

  StereoBlock sweep(3000), same(3000);
  ProcessBlock(e, sweep.in, sweep.out, 3000, true);
  for (size_t t = 0; t < 3000; ++t) {
    same.inL[t] = sweep.inL[t];
    same.inR[t] = sweep.inR[t];
  }
  ProcessBlock(eq, same.in, same.out, 3000, true);
  EXPECT_TRUE(SameBits(sweep.outL.data(), same.outL.data(), 3000));
  EXPECT_TRUE(SameBits(sweep.outR.data(), same.outR.data(), 3000));
}
