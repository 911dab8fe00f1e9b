// The control base: its initial state, clamping, how values reach the host, and the moves that
// other parts of the plug-in make (from the host, from user input, double click, hide).
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Log = std::vector<std::string>;

class ControlBase : public ::testing::Test {
protected:
  void SetUp() override { plug.mLog = &log; }
  // Forgets the initial dirty mark and the log.
  void Settle(IControl& c) {
    c.SetClean();
    c.SetClean();
    log.clear();
  }
  Log log;
  RecordingPlug plug;
  ProbeControl bound{&plug, "bound", IRECT(0, 0, 10, 10), 2, &log};
  ProbeControl unbound{&plug, "unbound", IRECT(0, 0, 10, 10), -1, &log};
};

TEST_F(ControlBase, StartsAtValueZeroWithoutDefaultDirtyVisibleAndPromptDisabled) {
  EXPECT_EQ(bound.GetValue(), 0.0);
  EXPECT_LT(bound.GetDefaultValue(), 0.0);
  EXPECT_EQ(bound.GetClampLo(), 0.0);
  EXPECT_EQ(bound.GetClampHi(), 1.0);
  EXPECT_TRUE(bound.IsDirty());
  EXPECT_FALSE(bound.RedrawRequested());
  EXPECT_FALSE(bound.IsHidden());
  EXPECT_FALSE(bound.IsGrayed());
  EXPECT_TRUE(bound.IsPromptDisabled());
  EXPECT_STREQ(bound.GetTooltip(), "");
  EXPECT_EQ(bound.GetBlend().mMethod, IChannelBlend::kBlendNone);
  EXPECT_EQ(bound.ParamIdx(), 2);
  EXPECT_EQ(unbound.ParamIdx(), -1);
}

TEST_F(ControlBase, SetDirtyClampsAndInformsTheHostOfABoundParameter) {
  struct Case {
    double raw, clamped;
  } cases[] = {{0.3, 0.3},
               {-0.5, 0.0},
               {1.5, 1.0},
               {std::numeric_limits<double>::quiet_NaN(), 0.0},
               {std::numeric_limits<double>::infinity(), 1.0},
               {-std::numeric_limits<double>::infinity(), 0.0}};
  for (const Case& c : cases) {
    log.clear();
    bound.SetRawValue(c.raw);
    bound.SetDirty(true);
    EXPECT_EQ(bound.GetValue(), c.clamped) << c.raw;
    EXPECT_EQ(log, Log{"inform 2 " + RecordingPlug::Number(c.clamped)});
    EXPECT_EQ(plug.GetParam(2)->GetNormalized(), c.clamped);
  }
  // Without the push, or without a parameter, the host hears nothing.
  log.clear();
  bound.SetRawValue(2.0);
  bound.SetDirty(false);
  unbound.SetRawValue(-1.0);
  unbound.SetDirty(true);
  EXPECT_EQ(bound.GetValue(), 1.0);
  EXPECT_EQ(unbound.GetValue(), 0.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(ControlBase, OwnValueRangeIsWhatSetDirtyClampsTo) {
  unbound.Clamp(0.75, 0.25); // given in reverse
  unbound.SetRawValue(0.9);
  unbound.SetDirty(false);
  EXPECT_EQ(unbound.GetValue(), 0.75);
  unbound.SetRawValue(0.1);
  unbound.SetDirty(false);
  EXPECT_EQ(unbound.GetValue(), 0.25);
}

TEST_F(ControlBase, SetValueFromUserInputActsOnlyOnADifferentValue) {
  Settle(bound);
  bound.SetValueFromUserInput(0.0); // equal to the present value
  EXPECT_FALSE(bound.IsDirty());
  EXPECT_FALSE(bound.RedrawRequested());
  EXPECT_TRUE(log.empty());

  bound.SetValueFromUserInput(0.5);
  EXPECT_TRUE(bound.IsDirty());
  EXPECT_TRUE(bound.RedrawRequested());
  EXPECT_EQ(log, Log{"inform 2 0.5"}); // no handler ran: only the host was told

  Settle(bound);
  bound.SetValueFromUserInput(0.5);
  EXPECT_FALSE(bound.IsDirty());
  EXPECT_TRUE(log.empty());

  // A value out of range is taken, then clamped before the host hears of it.
  bound.SetValueFromUserInput(3.0);
  EXPECT_EQ(bound.GetValue(), 1.0);
  EXPECT_EQ(log, Log{"inform 2 1"});
}

TEST_F(ControlBase, FirstValueFromPlugAlsoBecomesTheDefault) {
  Settle(bound);
  bound.SetValueFromPlug(0.85);
  EXPECT_EQ(bound.GetValue(), 0.85);
  EXPECT_EQ(bound.GetDefaultValue(), 0.85);
  EXPECT_TRUE(bound.IsDirty());
  EXPECT_FALSE(bound.RedrawRequested());

  Settle(bound);
  bound.SetValueFromPlug(0.2);
  EXPECT_EQ(bound.GetValue(), 0.2);
  EXPECT_EQ(bound.GetDefaultValue(), 0.85);
  EXPECT_TRUE(bound.IsDirty());

  Settle(bound);
  bound.SetValueFromPlug(0.2); // unchanged: nothing to redraw
  EXPECT_FALSE(bound.IsDirty());
  bound.SetValueFromPlug(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(bound.GetValue(), 0.2);
  EXPECT_TRUE(log.empty()); // the host never hears of values it sent itself
}

TEST_F(ControlBase, DefaultDoubleClickRestoresTheDefaultWhenThereIsOne) {
  Settle(bound);
  bound.IControl::OnMouseDblClick(0, 0, nullptr); // no default yet: nothing
  EXPECT_FALSE(bound.IsDirty());
  EXPECT_TRUE(log.empty());

  bound.SetValueFromPlug(0.5);
  bound.SetValueFromUserInput(0.9);
  log.clear();
  bound.IControl::OnMouseDblClick(0, 0, nullptr);
  EXPECT_EQ(bound.GetValue(), 0.5);
  EXPECT_EQ(log, Log{"inform 2 0.5"});
}

TEST_F(ControlBase, HideMarksForRedrawWithoutTheHost) {
  Settle(bound);
  bound.Hide(true);
  EXPECT_TRUE(bound.IsHidden());
  EXPECT_TRUE(bound.IsDirty());
  EXPECT_TRUE(bound.RedrawRequested());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(bound.IsHit(20, 20));
  EXPECT_TRUE(bound.IsHit(0, 0));
  EXPECT_TRUE(bound.IsHit(9, 9));
  EXPECT_FALSE(bound.IsHit(10, 9));
}

TEST_F(ControlBase, PushFromPlugReachesEveryBoundControl) {
  IGraphics gfx(&plug, 50, 50);
  auto* a = new ProbeControl(&plug, "a", IRECT(0, 0, 5, 5), 3, &log);
  auto* b = new ProbeControl(&plug, "b", IRECT(5, 5, 9, 9), 3, &log);
  auto* other = new ProbeControl(&plug, "c", IRECT(5, 5, 9, 9), 4, &log);
  gfx.AttachControl(a);
  gfx.AttachControl(b);
  gfx.AttachControl(other);
  gfx.SetParameterFromPlug(3, 0.25, true);
  EXPECT_EQ(a->GetValue(), 0.25);
  EXPECT_EQ(b->GetValue(), 0.25);
  EXPECT_EQ(other->GetValue(), 0.0);
  EXPECT_EQ(a->GetDefaultValue(), 0.25);

  // A plain value is normalised through the plug-in's parameter first.
  plug.GetParam(4)->InitDouble("freq", 50.0, 0.0, 200.0, 1.0);
  gfx.SetParameterFromPlug(4, 150.0, false);
  EXPECT_EQ(other->GetValue(), 0.75);
  EXPECT_TRUE(log.empty());
}

TEST(ControlAttach, PlugInBasePushesParameterValuesOnAttach) {
  RecordingPlug plug;
  plug.GetParam(1)->InitDouble("level", 0.8, 0.0, 1.0, 0.01);
  auto* gfx = new IGraphics(&plug, 20, 20);
  Log log;
  auto* c = new ProbeControl(&plug, "c", IRECT(0, 0, 5, 5), 1, &log);
  gfx->AttachControl(c);
  EXPECT_EQ(c->GetGUI(), gfx);
  plug.AttachGraphics(gfx); // the plug-in now owns the surface
  EXPECT_EQ(c->GetValue(), 0.8);
  EXPECT_EQ(c->GetDefaultValue(), 0.8);
}

} // namespace
