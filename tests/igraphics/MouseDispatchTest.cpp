// Mouse dispatch of the editor surface: which control gets each event, capture, edits begun
// and ended around presses on bound controls, and the host's context menu.
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using Log = std::vector<std::string>;

class MouseDispatch : public ::testing::Test {
protected:
  void SetUp() override {
    plug.mLog = &log;
    gfx = std::make_unique<IGraphics>(&plug, 200, 100, 0);
    gfx->AttachControl(new ProbeControl(&plug, "back", IRECT(0, 0, 200, 100), -1, &log));
    gfx->AttachControl(new ProbeControl(&plug, "a", IRECT(10, 10, 60, 60), 2, &log));
    gfx->AttachControl(new ProbeControl(&plug, "b", IRECT(40, 40, 100, 90), -1, &log));
    hidden = new ProbeControl(&plug, "hidden", IRECT(0, 0, 200, 100), -1, &log);
    gfx->AttachControl(hidden);
    hidden->Hide(true);
    grey = new ProbeControl(&plug, "grey", IRECT(150, 0, 200, 50), -1, &log);
    gfx->AttachControl(grey);
    grey->GrayOut(true);
  }

  Log log;
  RecordingPlug plug;
  std::unique_ptr<IGraphics> gfx;
  ProbeControl* hidden = nullptr;
  ProbeControl* grey = nullptr;
  IMouseMod left{true};
  IMouseMod right{false, true};
};

TEST_F(MouseDispatch, PressGoesToTopmostVisibleHitControl) {
  struct Case {
    int x, y;
    const char* expected;
  } cases[] = {
      {20, 20, "a down @20,20"},      // only a (and the background) under the point
      {50, 50, "b down @50,50"},      // a and b overlap: b was attached later
      {45, 35, "a down @45,35"},      // inside a, above b
      {150, 20, "back down @150,20"}, // the greyed control takes no press
      {100, 60, "back down @100,60"}, // x = right edge of b is outside b
      {60, 30, "back down @60,30"},   // x = right edge of a
      {99, 89, "b down @99,89"},      // last pixel of b
  };
  for (const Case& c : cases) {
    log.clear();
    gfx->OnMouseDown(c.x, c.y, &left);
    gfx->OnMouseUp(c.x, c.y, &left);
    ASSERT_FALSE(log.empty());
    // The bound control's press is preceded by the begin of its edit.
    const std::string& first = log[0] == "begin 2" ? log[1] : log[0];
    EXPECT_EQ(first, c.expected) << "at " << c.x << "," << c.y;
  }
  // Outside every control nothing is hit.
  log.clear();
  gfx->OnMouseDown(300, 20, &left);
  gfx->OnMouseUp(300, 20, &left);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(gfx->GetMouseControlIdx(-1, 0), -1);
}

TEST_F(MouseDispatch, HiddenAndGreyedControlsComeBackWhenShown) {
  hidden->Hide(false);
  EXPECT_EQ(gfx->GetMouseControlIdx(20, 20), 3);
  grey->GrayOut(false);
  EXPECT_EQ(gfx->GetMouseControlIdx(160, 10), 4);
  hidden->Hide(true);
  EXPECT_EQ(gfx->GetMouseControlIdx(20, 20), 1);
}

TEST_F(MouseDispatch, EditOfBoundControlSpansPressAndRelease) {
  gfx->OnMouseDown(20, 20, &left);
  EXPECT_EQ(gfx->GetMouseCapture(), 1);
  gfx->OnMouseDrag(30, 25, &left);
  gfx->OnMouseUp(150, 95, &left); // released far outside: still the captured control
  EXPECT_EQ(log, (Log{"begin 2", "a down @20,20", "a drag 10,5 @30,25", "a up @150,95", "end 2"}));
  EXPECT_EQ(gfx->GetMouseCapture(), -1);

  // Unbound controls begin no edit.
  log.clear();
  gfx->OnMouseDown(50, 50, &left);
  gfx->OnMouseUp(50, 50, &left);
  EXPECT_EQ(log, (Log{"b down @50,50", "b up @50,50"}));
}

TEST_F(MouseDispatch, PressWithoutReleaseStillEndsItsEdit) {
  gfx->OnMouseDown(20, 20, &left);
  gfx->OnMouseDown(50, 50, &left); // the release of the first press never came
  gfx->OnMouseUp(50, 50, &left);
  EXPECT_EQ(log, (Log{"begin 2", "a down @20,20", "end 2", "b down @50,50", "b up @50,50"}));
}

TEST_F(MouseDispatch, RightPressOnBoundControlAsksForHostMenu) {
  // A host with a context menu takes the press: the control hears nothing, nothing is captured.
  plug.mHostOffersMenu = true;
  gfx->OnMouseDown(20, 20, &right);
  EXPECT_EQ(gfx->GetMouseCapture(), -1);
  gfx->OnMouseDrag(25, 25, &right);
  gfx->OnMouseUp(25, 25, &right); // the menu's release reaches no control either
  EXPECT_EQ(log, (Log{"menu 2"}));

  // Without a host menu the press reaches the control as usual.
  log.clear();
  plug.mHostOffersMenu = false;
  gfx->OnMouseDown(20, 20, &right);
  gfx->OnMouseUp(20, 20, &right);
  EXPECT_EQ(log, (Log{"menu 2", "begin 2", "a down @20,20", "a up @20,20", "end 2"}));

  // Unbound controls never ask; a left press never asks.
  log.clear();
  plug.mHostOffersMenu = true;
  gfx->OnMouseDown(50, 50, &right);
  gfx->OnMouseUp(50, 50, &right);
  gfx->OnMouseDown(20, 20, &left);
  gfx->OnMouseUp(20, 20, &left);
  EXPECT_EQ(log, (Log{"b down @50,50", "b up @50,50", "begin 2", "a down @20,20", "a up @20,20",
                      "end 2"}));
}

TEST_F(MouseDispatch, DragsReachOnlyTheCaptureAndOnlyWhenThePointerMoved) {
  gfx->OnMouseDrag(30, 30, &left); // no press: nobody
  gfx->OnMouseDown(20, 20, &left);
  gfx->OnMouseDrag(20, 20, &left); // same position as the press: nothing
  gfx->OnMouseDrag(25, 22, &left);
  gfx->OnMouseDrag(25, 22, &left); // not moved since the last drag
  gfx->OnMouseDrag(70, 70, &left); // over b: still a
  gfx->OnMouseUp(70, 70, &left);
  gfx->OnMouseDrag(80, 80, &left); // after the release: nobody
  EXPECT_EQ(log, (Log{"begin 2", "a down @20,20", "a drag 5,2 @25,22", "a drag 45,48 @70,70",
                      "a up @70,70", "end 2"}));
}

TEST_F(MouseDispatch, DoubleClickGoesToTopmostHitWithoutCaptureOrEdit) {
  gfx->OnMouseDblClick(20, 20, &left);
  EXPECT_EQ(gfx->GetMouseCapture(), -1);
  gfx->OnMouseDrag(30, 30, &left); // no capture: no drag
  gfx->OnMouseUp(50, 50, &left);   // no capture: the topmost hit control, and no edit to end
  EXPECT_EQ(log, (Log{"a dblclick @20,20", "b up @50,50"}));
}

TEST_F(MouseDispatch, WheelGoesToCaptureElseTopmostHit) {
  gfx->OnMouseWheel(50, 50, &left, 3);
  gfx->OnMouseDown(20, 20, &left);
  gfx->OnMouseWheel(150, 90, &left, -1); // captured: a, wherever the pointer is
  gfx->OnMouseUp(20, 20, &left);
  gfx->OnMouseWheel(150, 90, &left, 0);
  gfx->OnMouseWheel(300, 300, &left, 1); // nothing under the pointer
  EXPECT_EQ(log, (Log{"b wheel 3 @50,50", "begin 2", "a down @20,20", "a wheel -1 @150,90",
                      "a up @20,20", "end 2", "back wheel 0 @150,90"}));
}

TEST_F(MouseDispatch, NullModifiersAndExtremeCoordinatesAreHarmless) {
  gfx->OnMouseDown(INT_MIN, INT_MAX, nullptr);
  gfx->OnMouseDown(20, 20, nullptr);
  gfx->OnMouseDrag(INT_MAX, INT_MIN, nullptr);
  gfx->OnMouseWheel(INT_MIN, INT_MIN, nullptr, INT_MIN);
  gfx->OnMouseDblClick(INT_MAX, INT_MAX, nullptr);
  gfx->OnMouseUp(INT_MAX, INT_MAX, nullptr);
  ASSERT_GE(log.size(), 3u);
  // The movement saturates instead of overflowing.
  EXPECT_EQ(log[2], "a drag " + std::to_string(INT_MAX - 20) + "," + std::to_string(INT_MIN) +
                        " @" + std::to_string(INT_MAX) + "," + std::to_string(INT_MIN));
}

} // namespace
