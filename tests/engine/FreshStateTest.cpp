// The fresh engine state and the stored codes: these values are written into presets and host
// state, and the fresh-state values must come out of the mapping formulas bit for bit.

#include "engine/Codes.h"
#include "engine/EqualizerEngine.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

// Two independent tests compare the engine's constants and a default-constructed engine with
// literal values, without running a design or an audio block. Doubles go through SameBits, so a
// change in the last digit fails, and so would -0.0 in place of 0.0. Integer codes and counters
// use plain equality.
TEST(EngineCodes, ValuesAreFixed) {
  EXPECT_EQ(ChannelLR, 0);
  EXPECT_EQ(ChannelL, 1);
  EXPECT_EQ(ChannelR, 2);
  EXPECT_EQ(FilterPK, 0);
  // Type codes step by four, so they cannot serve as consecutive array indices.
  EXPECT_EQ(FilterLS, 4);
  EXPECT_EQ(FilterHS, 8);
  EXPECT_TRUE(SameBits(ModeSweep, 0.0));
  EXPECT_TRUE(SameBits(ModeEQ, 0.5));
  EXPECT_TRUE(SameBits(ModeBypass, 1.0));
  EXPECT_EQ(kMaxFilters, 99);
  EXPECT_EQ(kResponsePoints, 668);
  EXPECT_TRUE(SameBits(kSampleRateFloor, 44056.0));
  EXPECT_TRUE(SameBits(kTwoPi, 6.283185307179586));
  EXPECT_TRUE(SameBits(kFourPi, 12.566370614359172));
}

TEST(EngineFreshState, SettingsAndGeneratorHaveTheirConstructionValues) {
  const EqualizerEngine e;
  EXPECT_EQ(e.mFilterCount, 99);
  EXPECT_EQ(e.mCurrentFilter, 0);
  EXPECT_TRUE(SameBits(e.mDefaultWidth, 0.85));
  for (int i = 0; i < kMaxFilters; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameBits(e.mFilterFreq[i], 0.5));
    // Gain 0.5 is the inactive setting, so a fresh bank holds no active filter.
    EXPECT_TRUE(SameBits(e.mFilterGain[i], 0.5));
    EXPECT_TRUE(SameBits(e.mFilterWidth[i], 0.85));
    EXPECT_EQ(e.mFilterChannel[i], ChannelLR);
    EXPECT_EQ(e.mFilterType[i], FilterPK);
  }

  EXPECT_TRUE(SameBits(e.mMode, ModeEQ));
  EXPECT_TRUE(SameBits(e.mCrossfeedOn, 0.0));
  // Differs from the sweep frequency below at the sixth decimal, 632.455538 against 632.455532, so
  // the literals are not interchangeable.
  EXPECT_TRUE(SameBits(e.mCrossfeedFreq, 632.4555383481451));
  EXPECT_TRUE(SameBits(e.mOutputGain, 1.0));
  EXPECT_TRUE(SameBits(e.mBypassAmp, 1.0));
  EXPECT_TRUE(SameBits(e.mDspSampleRate, 44100.0));

  EXPECT_TRUE(SameBits(e.ResponseNorm, 1.0));
  EXPECT_EQ(e.CoefficientsReady, 0);
  EXPECT_TRUE(SameBits(e.mCrossfeedState, 0.0));
  EXPECT_TRUE(SameBits(e.mClipPeak, 0.0));

  // The target lies above the current level while the step count is 0: the fade-in is pending, not
  // running.
  EXPECT_TRUE(SameBits(e.mSweepAmpTarget, 0.10000000000000005));
  EXPECT_TRUE(SameBits(e.mSweepAmpLast, 1e-5));
  EXPECT_TRUE(SameBits(e.mSweepAmpRatio, 1.0));
  EXPECT_EQ(e.mSweepAmpSteps, 0);
  EXPECT_TRUE(SameBits(e.mSweepAmp, 1e-5));
  // Target, last and current frequency are equal, so no glide is pending.
  EXPECT_TRUE(SameBits(e.mSweepFreqTarget, 632.4555320336758));
  EXPECT_TRUE(SameBits(e.mSweepFreqLast, 632.4555320336758));
  EXPECT_TRUE(SameBits(e.mSweepFreqRatio, 1.0));
  EXPECT_EQ(e.mSweepFreqSteps, 0);
  EXPECT_TRUE(SameBits(e.mSweepFreq, 632.4555320336758));
  EXPECT_TRUE(SameBits(e.mSweepPhase, 0.0));
}
