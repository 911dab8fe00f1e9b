// The dispatcher's global actions through the editor: numbers without an action, the sweep
// (fader and plot), the levels, mode, crossfeed fader, switch and reset, and the About page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "editor/IMyBitmapControl.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButtonsControl.h"
#include "engine/Codes.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/actions/ActionsFixture.h"
#include "tests/support/Digest.h"

using Params = std::set<int>;

namespace {
// The plug-in's settings that any action could change, for before/after comparisons.
struct Globals {
  double sweepVolume, bypassVolume, sweepPosition, crossfeed, outputGainNorm, mode, crossfeedOn,
      sweepAmpTarget, bypassAmp, sweepFreqTarget, crossfeedFreq, outputGain;
  int current, floor, top, cursor;
  bool operator==(const Globals&) const = default;
};
Globals Read(const IPlugEffect& p) {
  return {p.mSweepVolume,   p.mBypassVolume, p.mSweepPosition,  p.mCrossfeed, p.mOutputGainNorm,
          p.mMode,          p.mCrossfeedOn,  p.mSweepAmpTarget, p.mBypassAmp, p.mSweepFreqTarget,
          p.mCrossfeedFreq, p.mOutputGain,   p.mCurrentFilter,  p.mUndoFloor, p.mUndoTop,
          p.mUndoCursor};
}
bool SameBank(const IPlugEffect& a, const FilterBank& b) {
  return std::memcmp(static_cast<const FilterBank*>(&a), &b, sizeof(FilterBank)) == 0;
}
double ExpectedCrossfeedCoef(double freq, double rate) {
  const double x = 6.283185307179586 * freq / rate;
  return 1.0 / (std::sin(x) + std::cos(x));
}
} // namespace

TEST_F(ActionsTest, NumbersWithoutAnActionDoNothing) {
  // Some state away from the defaults first, so that a stray reset would show.
  GainFaderClick(300);
  Button(action::NextFilter);
  auto shown = [this] {
    std::vector<bool> v;
    for (int i = 0; i < Gui()->GetNControls(); ++i)
      v.push_back(!Gui()->GetControl(i)->IsHidden());
    return v;
  };
  for (int id :
       {int{action::SweepOut}, 23, 25, 26, 33, 99, 102, 104, 150, 199, 201, -1, -200, 1 << 30}) {
    SCOPED_TRACE(id);
    const Globals before = Read(*plug);
    const FilterBank bank = *plug;
    const std::vector<bool> shownBefore = shown();
    Mark();
    Take();
    platform.ClearRecords();
    plug->from_GUI(id);
    EXPECT_EQ(Take(), std::vector<std::string>{"dispatch " + std::to_string(id)});
    EXPECT_EQ(Read(*plug), before);
    EXPECT_TRUE(SameBank(*plug, bank));
    EXPECT_FALSE(Designed());
    EXPECT_FALSE(CrossfeedUpdated());
    EXPECT_FALSE(PresetNameCleared());
    // Nothing reached the listener: no notice, prompt, text entry or document (the help page),
    // and no control was shown or hidden (the About page).
    EXPECT_TRUE(platform.Notices().empty());
    EXPECT_TRUE(platform.FilePrompts().empty());
    EXPECT_TRUE(platform.TextEntries().empty());
    EXPECT_TRUE(platform.OpenedDocuments().empty());
    EXPECT_EQ(shown(), shownBefore);
  }
}

TEST_F(ActionsTest, SweepFaderMovesTheSweepOnlyWhenTheValueChanges) {
  Mark();
  Click(45 + 6 + 100, 420); // 100/666 of the track
  const double v = plug->mSweepFader->GetValue();
  ASSERT_NE(v, 0.5);
  EXPECT_EQ(plug->mSweepPosition, v);
  EXPECT_DOUBLE_EQ(plug->mSweepFreqTarget, 20.0 * std::pow(10.0, 3.0 * v));
  EXPECT_TRUE(plug->mPlots->RedrawRequested());
  EXPECT_FALSE(PresetNameCleared());
  EXPECT_FALSE(Designed());
  // The same value again: not even a redraw of the plot.
  plug->mPlots->SetClean();
  plug->mPlots->SetClean();
  ASSERT_FALSE(plug->mPlots->IsDirty());
  plug->mSweepFreqTarget = -1.0;
  Click(45 + 6 + 100, 420);
  EXPECT_FALSE(plug->mPlots->IsDirty());
  EXPECT_FALSE(plug->mPlots->RedrawRequested());
  EXPECT_EQ(plug->mSweepFreqTarget, -1.0);
}

TEST_F(ActionsTest, PressOnThePlotMovesTheSweepAndTellsTheHost) {
  Take();
  Click(382, 200);
  const double pos = 333.0 / 667.0;
  EXPECT_EQ(plug->mSweepPosition, pos);
  EXPECT_EQ(plug->mSweepFader->GetValue(), pos);
  EXPECT_EQ(Param(action::Sweep), pos);
  EXPECT_EQ(Told(Take()), Params{action::Sweep});
  EXPECT_DOUBLE_EQ(plug->mSweepFreqTarget, 20.0 * std::pow(10.0, 3.0 * pos));
  // SetFilterFrequency moves the current filter there.
  Mark();
  Button(action::SetFilterFrequency);
  EXPECT_EQ(plug->mFilterFreq[0], pos);
  EXPECT_EQ(plug->mUndoCursor, 1);
  EXPECT_EQ(plug->mUndoFreq[1], pos);
  EXPECT_TRUE(Designed());
  EXPECT_TRUE(PresetNameCleared());
}

// Golden digest of the values the global actions derive: the levels, sweep, crossfeed and
// output gain faders over a table of positions (the crossfeed at two rates), the crossfeed
// reset, presses on the plot over and beside it, and the clip lamp's action after a few peaks.
TEST_F(ActionsTest, GlobalActionsDeriveTheGoldenBits) {
  testsupport::Digest d;
  auto add = [&] {
    d.Value(plug->mSweepAmpTarget).Value(plug->mBypassAmp).Value(plug->mSweepPosition);
    d.Value(plug->mSweepFreqTarget).Value(plug->mCrossfeedFreq).Value(plug->mCrossfeedCoef);
    d.Value(plug->mOutputGain).Value(plug->mOutputGainNorm).Text(plug->mOutputGainString);
  };
  for (double rate : {44100.0, 96000.0}) {
    plug->mDspSampleRate = rate;
    for (double v : {0.0, 0.0001, 0.123456789, 0.25, 0.5, 0.61803398875, 0.8, 0.9999, 1.0}) {
      for (int slot : {action::SweepSignalVolume, action::BypassSignalVolume, action::Sweep,
                       action::Crossfeed, action::OutputGain}) {
        plug->GetParam(slot)->Set(v);
        plug->from_GUI(slot);
      }
      add();
    }
    plug->from_GUI(action::RestoreDefault);
    add();
  }
  for (int x : {49, 50, 300, 382, 715, 716, 717, 0, -100, 1000})
    plug->from_drawing(x, 200), add();
  for (double peak : {1.0001, 1.2, 3.0, 100.0}) {
    plug->mClipPeak = peak;
    plug->from_GUI(action::ClipIndicatorClicked);
    add();
  }
  EXPECT_EQ(d.Hex(), "0x4570667792e66252");
}

TEST_F(ActionsTest, LevelsAndModeChangeOnlyTheirSettings) {
  struct Case {
    const char* name;
    int x, y;
    double* setting;
    double* derived;
    double (*formula)(double);
  } cases[] = {
      {"sweep volume", 376 + 6 + 50, 30, &plug->mSweepVolume, &plug->mSweepAmpTarget,
       [](double v) { return std::pow(10.0, 5.0 * (v - 1.0)); }},
      {"bypass volume", 376 + 6 + 20, 75, &plug->mBypassVolume, &plug->mBypassAmp,
       [](double v) { return std::pow(10.0, 3.0 * (v - 1.0)); }},
      {"mode, sweep", 290, 30, &plug->mMode, nullptr, nullptr},
      {"mode, bypass", 290, 80, &plug->mMode, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark();
    const int cursor = plug->mUndoCursor;
    Take();
    Click(c.x, c.y);
    const auto log = Take();
    const std::set<int> told = Told(log);
    ASSERT_EQ(told.size(), 1u);
    const int param = *told.begin();
    EXPECT_EQ(*c.setting, Param(param));
    if (c.derived) {
      EXPECT_DOUBLE_EQ(*c.derived, c.formula(*c.setting));
    }
    EXPECT_FALSE(Designed());
    EXPECT_FALSE(CrossfeedUpdated());
    EXPECT_FALSE(PresetNameCleared());
    EXPECT_EQ(plug->mUndoCursor, cursor);
  }
  EXPECT_EQ(plug->mMode, ModeBypass);
}

TEST_F(ActionsTest, CrossfeedFaderSwitchAndReset) {
  const double rate = plug->mDspSampleRate;
  // At the middle already: RestoreDefault only copies the setting.
  Mark();
  Take();
  Button(action::RestoreDefault);
  EXPECT_EQ(Told(Take(), action::RestoreDefault), Params{});
  EXPECT_EQ(plug->mCrossfeed, 0.5);
  EXPECT_FALSE(CrossfeedUpdated());
  EXPECT_FALSE(PresetNameCleared());

  // The fader to its start: 100 Hz.
  Mark();
  Click(215 + 6, 570);
  EXPECT_EQ(plug->mCrossfeed, 0.0);
  EXPECT_DOUBLE_EQ(plug->mCrossfeedFreq, 100.0);
  EXPECT_DOUBLE_EQ(plug->mCrossfeedCoef, ExpectedCrossfeedCoef(100.0, rate));
  EXPECT_TRUE(PresetNameCleared());
  EXPECT_FALSE(Designed());

  // Away from the middle: the fader jumps back and the host hears of it.
  Mark();
  Take();
  Button(action::RestoreDefault);
  EXPECT_EQ(Told(Take(), action::RestoreDefault), Params{action::Crossfeed});
  EXPECT_EQ(plug->mCrossfeed, 0.5);
  EXPECT_EQ(plug->mCrossfeedFader->GetValue(), 0.5);
  EXPECT_EQ(Param(action::Crossfeed), 0.5);
  EXPECT_NEAR(plug->mCrossfeedFreq, 632.46, 0.005);
  EXPECT_DOUBLE_EQ(plug->mCrossfeedCoef, ExpectedCrossfeedCoef(plug->mCrossfeedFreq, rate));
  EXPECT_TRUE(PresetNameCleared());
  EXPECT_FALSE(Designed());

  // The switch: on, with the name cleared and the plot redrawn, no design.
  Mark();
  plug->mPlots->SetClean();
  Click(40, 570);
  EXPECT_EQ(plug->mCrossfeedOn, 1.0);
  EXPECT_TRUE(PresetNameCleared());
  EXPECT_TRUE(plug->mPlots->RedrawRequested());
  EXPECT_FALSE(Designed());
  EXPECT_FALSE(CrossfeedUpdated());
}

TEST_F(ActionsTest, AboutPageIsShownAndHiddenAsAWhole) {
  IControl* page[] = {plug->mAboutImage, plug->mVersionText, plug->mAboutCloseButton};
  auto shown = [&] {
    int n = 0;
    for (IControl* c : page)
      n += !c->IsHidden();
    return n;
  };
  ASSERT_EQ(shown(), 0);
  for (int round = 0; round < 2; ++round) {
    Button(action::About);
    EXPECT_EQ(shown(), 3);
  }
  EXPECT_STREQ(plug->mVersionText->GetTextString(), "1.5.2");
  Mark();
  // The close button lies over the plot and takes the press.
  const IRECT r = plug->mAboutCloseButton->GetRECT();
  const double sweep = plug->mSweepPosition;
  Take();
  Click((r.L + r.R) / 2, (r.T + r.B) / 2);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(plug->mSweepPosition, sweep);
  EXPECT_FALSE(PresetNameCleared());
  plug->from_GUI(action::AboutClose);
  EXPECT_EQ(shown(), 0);
}
