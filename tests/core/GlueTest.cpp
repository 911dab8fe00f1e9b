// The plug-in's side of the engine and the host hooks: the clip lamp, the sample-rate reset,
// the design's effects on the editor, parameter changes from the host, preset restores, the
// plot's sweep step and the display of the current filter.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/AlgDisplayN.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyIndicator.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/core/CoreTestSupport.h"

namespace {

class GlueTest : public coretest::PlugFixture {
protected:
  // Runs one block of constant input through the audio callback, as the framework does.
  void Block(double level, int frames = 256) {
    std::vector<double> l(frames, level), r(frames, level), ol(frames), orr(frames);
    double* in[2] = {l.data(), r.data()};
    double* out[2] = {ol.data(), orr.data()};
    WDL_MutexLock lock(mPlug->GetMutex());
    mPlug->ProcessDoubleReplacing(in, out, frames);
  }
  // Two redraw passes: the first turns pending redraw requests into dirty marks, the second
  // draws those and leaves every control clean with no request left.
  void DrawUntilClean() {
    IGraphics* g = mPlug->GetGUI();
    g->Draw();
    g->Draw();
    ASSERT_FALSE(g->IsDirty());
  }
  void NamePreset(const char* name) {
    std::snprintf(mPlug->mPresetName, sizeof(mPlug->mPresetName), "%s", name);
    mPlug->mPresetNameText->SetTextFromPlug(mPlug->mPresetName);
  }
};

TEST_F(GlueTest, ClippedBlockLightsTheLampAndRaisesThePeak) {
  Block(0.5);
  EXPECT_EQ(mPlug->mClipIndicator->GetValue(), 0.0);
  EXPECT_EQ(mPlug->mClipPeak, 0.0);

  Block(1.5);
  EXPECT_EQ(mPlug->mClipIndicator->GetValue(), 1.0);
  EXPECT_GT(mPlug->mClipPeak, 1.0);
  const double peak = mPlug->mClipPeak;

  // A quiet block later neither dims the lamp nor lowers the peak.
  Block(0.5);
  EXPECT_EQ(mPlug->mClipIndicator->GetValue(), 1.0);
  EXPECT_EQ(mPlug->mClipPeak, peak);
  // The lamp is bound to no parameter: lighting it informs no host.
  EXPECT_EQ(mPlug->mClipIndicator->ParamIdx(), -1);
}

// Exactly full scale is no clip.
TEST_F(GlueTest, FullScaleDoesNotClip) {
  Block(1.0);
  EXPECT_EQ(mPlug->mClipIndicator->GetValue(), 0.0);
}

TEST_F(GlueTest, ResetDesignsOnlyWhenTheHostRateChanges) {
  DrawUntilClean();
  NamePreset("kept");

  // Same rate as designed for: nothing happens.
  mPlug->SetSampleRate(44100.0);
  mPlug->Reset();
  EXPECT_STREQ(mPlug->mPresetName, "kept");
  EXPECT_FALSE(mPlug->mPlots->RedrawRequested());

  mPlug->SetSampleRate(48000.0);
  mPlug->Reset();
  EXPECT_EQ(mPlug->mDspSampleRate, 48000.0);
  EXPECT_EQ(mPlug->CoefficientsReady, 1);
  EXPECT_STREQ(mPlug->mPresetName, "");
  EXPECT_STREQ(mPlug->mPresetNameText->GetTextString(), "");
  EXPECT_TRUE(mPlug->mPlots->RedrawRequested());

  DrawUntilClean();
  NamePreset("kept");
  mPlug->Reset();
  EXPECT_STREQ(mPlug->mPresetName, "kept");

  // Below the floor the rate is raised, and since the host's rate never equals it, every reset
  // designs again.
  mPlug->SetSampleRate(32000.0);
  mPlug->Reset();
  EXPECT_EQ(mPlug->mDspSampleRate, 44056.0);
  NamePreset("again");
  mPlug->Reset();
  EXPECT_STREQ(mPlug->mPresetName, "");
}

TEST_F(GlueTest, DesignEmptiesThePresetNameAndMarksThePlot) {
  DrawUntilClean();
  NamePreset("Studio");
  mPlug->mFilterGain[0] = 0.8;
  mPlug->RaschetKoef();
  EXPECT_STREQ(mPlug->mPresetName, "");
  for (int i = 0; i < 52; ++i)
    EXPECT_EQ(mPlug->mPresetName[i], '\0');
  EXPECT_STREQ(mPlug->mPresetNameText->GetTextString(), "");
  EXPECT_TRUE(mPlug->mPlots->RedrawRequested());
  EXPECT_LT(mPlug->ResponseNorm, 1.0);
}

// A host's value reaches the parameter and the control, never the state or the sound.
TEST_F(GlueTest, HostParameterChangesLeaveTheStateAlone) {
  mPlug->SetParameterFromHost(7, 1.0);
  mPlug->SetParameterFromHost(3, 0.9);
  EXPECT_EQ(mPlug->GetParam(7)->Value(), 1.0);
  EXPECT_EQ(mPlug->mModeRadio->GetValue(), 1.0);
  EXPECT_EQ(mPlug->mMode, ModeEQ);
  EXPECT_EQ(mPlug->mFilterGain[0], 0.5);
}

TEST_F(GlueTest, RestoredPresetMarksEveryControl) {
  DrawUntilClean();
  ASSERT_TRUE(mPlug->RestorePreset(0));
  EXPECT_TRUE(mPlug->GetGUI()->IsDirty());
  IRECT r;
  mPlug->GetGUI()->IsDirty(&r);
  EXPECT_EQ(r, IRECT(0, 0, 730, 609));
}

TEST_F(GlueTest, PlotSweepStepMovesFaderParameterAndTarget) {
  mPlug->from_drawing(49 + 200, 123);
  const double pos = 200.0 / 667.0;
  EXPECT_EQ(mPlug->mSweepPosition, pos);
  EXPECT_EQ(mPlug->mSweepFader->GetValue(), pos);
  EXPECT_EQ(mPlug->GetParam(2)->Value(), pos);
  EXPECT_EQ(mPlug->mSweepFreqTarget, 20.0 * std::pow(10.0, 3.0 * pos));
  // The ramp is the callback's: the current frequency has not moved.
  EXPECT_EQ(mPlug->mSweepFreq, 632.4555320336758);
}

TEST_F(GlueTest, FilterDisplayShowsTheCurrentFilter) {
  IPlugEffect& p = *mPlug;
  p.mCurrentFilter = 41;
  p.mFilterGain[41] = 0.7;
  p.mFilterWidth[41] = 0.3;
  p.mFilterChannel[41] = ChannelL;
  p.mFilterType[41] = FilterHS;
  p.filter_to_GUI();
  EXPECT_STREQ(p.mFilterNumberEntry->mDisplayText.Get(), "42");
  EXPECT_TRUE(p.mFilterNumberEntry->RedrawRequested());
  EXPECT_FALSE(p.mFilterLed->IsHidden());
  EXPECT_EQ(p.GetParam(3)->Value(), 0.7);
  EXPECT_EQ(p.GetParam(4)->Value(), 0.3);
  EXPECT_EQ(p.GetParam(8)->Value(), 0.5);
  EXPECT_EQ(p.GetParam(10)->Value(), 1.0);
  EXPECT_EQ(p.mChannelRadio->GetValue(), 0.5);
  EXPECT_EQ(p.mFilterTypeRadio->GetValue(), 1.0);

  // An inactive filter hides the lamp again; a stray code shows as the third button.
  p.mCurrentFilter = 0;
  p.mFilterChannel[0] = 77;
  p.filter_to_GUI();
  EXPECT_TRUE(p.mFilterLed->IsHidden());
  EXPECT_EQ(p.mChannelRadio->GetValue(), 1.0);
  EXPECT_STREQ(p.mFilterNumberEntry->mDisplayText.Get(), "1");
}

// The recorded history wraps around its 1000 slots, dropping the oldest entry.
TEST_F(GlueTest, UndoRecordingWrapsAndDropsTheOldest) {
  IPlugEffect& p = *mPlug;
  for (int k = 1; k <= 1000; ++k) {
    p.mCurrentFilter = k % 99;
    p.mFilterFreq[k % 99] = k / 1000.0;
    p.undo_add();
  }
  // 1001 entries were made: slot 0 (the first) has been overwritten by the last.
  EXPECT_EQ(p.mUndoCursor, 0);
  EXPECT_EQ(p.mUndoTop, 0);
  EXPECT_EQ(p.mUndoFloor, 1);
  EXPECT_EQ(p.mUndoFilter[0], 1000 % 99);
  EXPECT_EQ(p.mUndoFreq[0], 1.0);
  EXPECT_EQ(p.mUndoFreq[999], 0.999);

  p.undo_reset();
  EXPECT_EQ(p.mUndoFloor, 0);
  EXPECT_EQ(p.mUndoTop, 0);
  EXPECT_EQ(p.mUndoCursor, 0);
  EXPECT_EQ(p.mUndoFilter[0], 1000 % 99);
}

} // namespace
