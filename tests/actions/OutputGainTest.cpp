// The output-gain fader and the clip lamp: the linear factor, the dB read-out (written with a
// decimal point whatever the process locale), the held peak and the lamp.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "editor/IMyFaderControl.h"
#include "editor/IMyIndicator.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/actions/ActionsFixture.h"
#include "tests/wdl/CommaLocale.h"

using Params = std::set<int>;

class OutputGainTest : public ActionsTest {
protected:
  void ClickLamp() { Click(33, 71); }
  std::string Readout() const { return plug->mOutputGainText->GetTextString(); }

  void RunFaderTable() {
    struct Case {
      double v;
      const char* readout;
      double factor;
    } cases[] = {
        {1.0, "0.0 dB", 1.0},        {0.5, "-3.0 dB", 0.70795},  {0.0, "-6.0 dB", 0.50119},
        {0.995, "-0.0 dB", 0.99655}, {0.75, "-1.5 dB", 0.84140}, {1.0, "0.0 dB", 1.0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.v);
      // The block plays at the factor the previous row left. Even the lowest, 0.50119, brings 2.5
      // to about 1.25, still above full scale.
      PlayBlock(2.5); // the lamp is lit and a peak held (at every factor below)
      ASSERT_EQ(plug->mClipIndicator->GetValue(), 1.0);
      Mark();
      HostThenNudge(plug->mOutputGainFader, c.v);
      EXPECT_EQ(plug->mOutputGainNorm, c.v);
      EXPECT_EQ(Readout(), c.readout);
      EXPECT_STREQ(plug->mOutputGainString, c.readout);
      EXPECT_NEAR(plug->mOutputGain, c.factor, 5e-6);
      // At the top of the fader the factor must be exactly 1, which the tolerance above would not
      // prove.
      if (c.v == 1.0) {
        EXPECT_EQ(plug->mOutputGain, 1.0);
      }
      EXPECT_EQ(plug->mClipIndicator->GetValue(), 0.0);
      EXPECT_EQ(plug->mClipPeak, 0.0);
      EXPECT_TRUE(PresetNameCleared());
      EXPECT_FALSE(Designed());
    }
  }

  void RunClipTable() {
    struct Case {
      double level; // of the block played before the click
      // A peak of 1.2 gives 1 / (1.2 * 1.01) = 0.82508. For 2.0 the same sum would be 0.495, but
      // 0.5 is expected: that is -6.02 dB, so the norm falls to -0.00343 while the fader stops at
      // 0.
      double factor, norm, fader;
      const char* readout;
    } cases[] = {
        {1.2, 0.82508, 0.72166, 0.72166, "-1.7 dB"},
        {2.0, 0.5, -0.00343, 0.0, "-6.0 dB"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.level);
      // Unity has to come back before each block: at the first row's 0.82508 the 2.0 block would
      // peak near 1.65, not 2.0.
      HostThenNudge(plug->mOutputGainFader, 1.0);
      PlayBlock(c.level);
      ASSERT_EQ(plug->mClipPeak, c.level);
      Mark();
      Take();
      ClickLamp();
      EXPECT_EQ(Told(Take()), Params{action::OutputGain});
      EXPECT_NEAR(plug->mOutputGain, c.factor, 5e-6);
      EXPECT_EQ(Readout(), c.readout);
      EXPECT_NEAR(plug->mOutputGainNorm, c.norm, 5e-6);
      EXPECT_NEAR(plug->mOutputGainFader->GetValue(), c.fader, 5e-6);
      EXPECT_NEAR(Param(action::OutputGain), c.fader, 5e-6);
      EXPECT_EQ(plug->mClipPeak, 0.0);
      EXPECT_EQ(plug->mClipIndicator->GetValue(), 0.0);
      EXPECT_TRUE(PresetNameCleared());
      EXPECT_FALSE(Designed());
    }
  }
};

TEST_F(OutputGainTest, FaderSetsFactorAndReadoutAndClearsTheLamp) {
  RunFaderTable();
}

TEST_F(OutputGainTest, ClipLampLowersTheGainBelowTheHeldPeak) {
  RunClipTable();
}

TEST_F(OutputGainTest, ClipLampWithoutAPeakAboveFullScaleChangesNothing) {
  // Exactly 1.0 still counts as unclipped, so no peak is held and the click has nothing to work
  // from.
  for (double level : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(level);
    PlayBlock(level);
    ASSERT_EQ(plug->mClipPeak, 0.0);
    Mark();
    Take();
    ClickLamp();
    EXPECT_EQ(Told(Take()), Params{});
    EXPECT_EQ(plug->mOutputGain, 1.0);
    EXPECT_EQ(Readout(), "0.0 dB");
    EXPECT_FALSE(PresetNameCleared());
  }
}

TEST_F(OutputGainTest, ReadoutsUnderACommaDecimalLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!tressel_test::SetCommaDecimalLocale()) GTEST_SKIP() << "no comma-decimal locale here";
  // A failed ASSERT inside a table returns from that helper only, so the locale is still put back
  // below.
  RunFaderTable();
  RunClipTable();
  EXPECT_TRUE(tressel_test::NumericLocaleUsesComma());
  std::setlocale(LC_NUMERIC, previous.c_str());
}
