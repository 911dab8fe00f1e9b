// Real pointer input (XTest) on both modules' editor windows: buttons with modifier keys, wheel
// notches, double clicks, drags that leave the window. Each gesture is also given to the
// in-process editor straight through its mouse dispatch: the module must end in the same
// state (read through its binary interface) and its window must show the same pixels.
#include "tests/window/WindowTestSupport.h"

#include <X11/keysym.h>

#include <thread>

using namespace std::chrono_literals;
using namespace windowtest;

namespace {

constexpr unsigned kLeft = 1, kRight = 3, kWheelUp = 4, kWheelDown = 5;
constexpr int kModeSelect = 7, kChannelSelect = 8, kGain = 3, kWidthParam = 4;

class EditorInputTest : public OpenEditorTest {
protected:
  void SetUp() override {
    OpenEditorTest::SetUp();
    reference = std::make_unique<ReferenceEditor>();
  }
  void TearDown() override {
    reference.reset();
    OpenEditorTest::TearDown();
  }

  // The same press, release, drag, wheel or double click on the reference editor.
  void RefDown(int x, int y, IMouseMod m = IMouseMod(true)) {
    reference->Gui()->OnMouseDown(x, y, &m);
  }
  void RefUp(int x, int y, IMouseMod m = IMouseMod(true)) { reference->Gui()->OnMouseUp(x, y, &m); }
  void RefDrag(int x, int y) {
    IMouseMod m(true);
    reference->Gui()->OnMouseDrag(x, y, &m);
  }
  void RefWheel(int x, int y, int d, IMouseMod m = IMouseMod()) {
    reference->Gui()->OnMouseWheel(x, y, &m, d);
  }

  // A left click on both.
  void Click(int x, int y) {
    host->Click(window, x, y, kLeft);
    RefDown(x, y);
    RefUp(x, y);
  }

  // Serves the editor until its window shows what the reference draws now (a second at most).
  ::testing::AssertionResult ShowsTheReference() {
    reference->Gui()->OnTimer();
    const x11test::Image want = reference->Pixels();
    int different = 0;
    for (int i = 0; i < 50; ++i) {
      editor->Pump(20ms);
      different = host->Capture(window).CountDifferent(want, 0, 0, kWidth, kHeight);
      if (different == 0) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << different << " pixels differ from the reference";
  }

  void ExpectParam(int idx, double want) {
    editor->Pump(30ms);
    EXPECT_NEAR(editor->Param(idx), want, 1e-6) << "parameter " << idx;
    EXPECT_NEAR(reference->Param(idx), want, 1e-6) << "reference parameter " << idx;
  }

  std::unique_ptr<ReferenceEditor> reference;
};

TEST_P(EditorInputTest, ClicksSelectTheModes) {
  const IRECT mode = reference->RectOf(kModeSelect);
  const int x = (mode.L + mode.R) / 2;
  Click(x, mode.T + 4);
  ExpectParam(kModeSelect, 0.0); // sweep
  Click(x, mode.B - 4);
  ExpectParam(kModeSelect, 1.0); // bypass
  EXPECT_TRUE(ShowsTheReference());
}

TEST_P(EditorInputTest, DraggingTheGainFaderFollowsThePointerOutsideTheWindow) {
  const x11test::Image before = host->Capture(window);
  const IRECT fader = reference->RectOf(kGain);
  const IRECT plot(49, 97, 717, 392);
  const int y = (fader.T + fader.B) / 2;
  host->MoveTo(window, fader.L + 60, y);
  host->Press(kLeft);
  RefDown(fader.L + 60, y);
  for (int x : {fader.L + 120, fader.L + 200}) {
    host->MoveTo(window, x, y);
    editor->Pump(20ms);
    RefDrag(x, y);
  }
  const double inside = editor->Param(kGain);
  EXPECT_NEAR(inside, reference->Param(kGain), 1e-6);
  EXPECT_GT(inside, 0.5);
  // Past the window's right edge and below it: the fader still follows, to its end.
  host->MoveTo(window, kWidth + 200, kHeight + 50);
  editor->Pump(30ms);
  RefDrag(kWidth + 200, kHeight + 50);
  EXPECT_EQ(editor->Param(kGain), 1.0);
  host->MoveTo(window, fader.L + 90, y);
  editor->Pump(20ms);
  RefDrag(fader.L + 90, y);
  host->Release(kLeft);
  RefUp(fader.L + 90, y);
  ExpectParam(kGain, reference->Param(kGain));
  EXPECT_LT(editor->Param(kGain), 0.5);
  EXPECT_TRUE(ShowsTheReference());
  // The filter became active: the plot's curve moved.
  EXPECT_GT(host->Capture(window).CountDifferent(before, plot.L, plot.T, plot.R, plot.B), 100);
}

// Two drags on two faders, all queued before the editor serves any of it: each fader ends where
// its own drag left it (a run of motions is merged only up to the release that ends it).
TEST_P(EditorInputTest, TwoDragsQueuedTogetherEachMoveTheirOwnFader) {
  const IRECT gain = reference->RectOf(kGain);
  const IRECT width = reference->RectOf(kWidthParam);
  const int gy = (gain.T + gain.B) / 2, wy = (width.T + width.B) / 2;
  editor->Pump(30ms);
  host->MoveTo(window, gain.L + 60, gy);
  host->Press(kLeft);
  host->MoveTo(window, gain.L + 200, gy);
  host->Release(kLeft);
  host->MoveTo(window, width.L + 20, wy);
  host->Press(kLeft);
  host->MoveTo(window, width.L + 40, wy);
  host->Release(kLeft);
  RefDown(gain.L + 60, gy);
  RefDrag(gain.L + 200, gy);
  RefUp(gain.L + 200, gy);
  RefDown(width.L + 20, wy);
  RefDrag(width.L + 40, wy);
  RefUp(width.L + 40, wy);
  ExpectParam(kGain, reference->Param(kGain));
  ExpectParam(kWidthParam, reference->Param(kWidthParam));
  EXPECT_TRUE(ShowsTheReference());
}

TEST_P(EditorInputTest, WheelNotchesMoveTheWidthFaderFinerWithShiftOrCtrl) {
  const IRECT fader = reference->RectOf(kWidthParam);
  const int x = (fader.L + fader.R) / 2, y = (fader.T + fader.B) / 2;
  const double start = editor->Param(kWidthParam);
  host->MoveTo(window, x, y);
  for (int i = 0; i < 3; ++i)
    host->Click(window, x, y, kWheelUp);
  RefWheel(x, y, 3);
  ExpectParam(kWidthParam, start + 0.03);
  host->HoldKey(XK_Control_L, true);
  host->Click(window, x, y, kWheelDown);
  host->HoldKey(XK_Control_L, false);
  host->HoldKey(XK_Shift_L, true);
  host->Click(window, x, y, kWheelDown);
  host->HoldKey(XK_Shift_L, false);
  IMouseMod fine;
  fine.C = true;
  RefWheel(x, y, -1, fine);
  fine.C = false;
  fine.S = true;
  RefWheel(x, y, -1, fine);
  ExpectParam(kWidthParam, start + 0.03 - 0.002);
  EXPECT_TRUE(ShowsTheReference());
}

TEST_P(EditorInputTest, DoubleClickRestoresTheRadioGroupsDefault) {
  const IRECT radio = reference->RectOf(kChannelSelect);
  const int y = (radio.T + radio.B) / 2;
  const int middle = (radio.L + radio.R) / 2;
  // Two presses far apart in time are two clicks: the middle button stays chosen.
  Click(middle, y);
  std::this_thread::sleep_for(600ms);
  Click(middle, y);
  ExpectParam(kChannelSelect, 0.5);
  Click(radio.R - 3, y);
  ExpectParam(kChannelSelect, 1.0);
  // Two quick presses on one spot: the first chooses the middle button, the second (a double
  // click) goes back to the default, both channels.
  host->Click(window, middle, y);
  host->Click(window, middle + 1, y);
  RefDown(middle, y);
  RefUp(middle, y);
  IMouseMod m(true);
  reference->Gui()->OnMouseDblClick(middle + 1, y, &m);
  RefUp(middle + 1, y);
  ExpectParam(kChannelSelect, 0.0);
  EXPECT_TRUE(ShowsTheReference());
}

// The double-click time is the desktop's: its settings manager says 1.5 s, so two presses 0.7 s
// apart are a double click.
TEST_F(WindowTest, DoubleClickTimeIsTheDesktops) {
  host->PublishDesktopSetting("Net/DoubleClickTime", 1500);
  ReferenceEditor reference;
  const IRECT radio = reference.RectOf(kChannelSelect);
  const int x = (radio.L + radio.R) / 2, y = (radio.T + radio.B) / 2;
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst3Editor e;
  ASSERT_TRUE(e.Create(*m3));
  ASSERT_TRUE(e.Attach(parent));
  const Window w = EditorWindowIn(parent);
  host->Click(w, x, y);
  e.frame.Run(50ms);
  EXPECT_EQ(e.Param(kChannelSelect), 0.5);
  std::this_thread::sleep_for(700ms);
  host->Click(w, x, y);
  e.frame.Run(50ms);
  EXPECT_EQ(e.Param(kChannelSelect), 0.0);
}

// In the VST3 module a right press on a control bound to a parameter opens the host's menu for
// that parameter at the pointer, and the control stays as it was.
TEST_F(WindowTest, Vst3RightPressOpensTheHostsMenuForTheParameter) {
  ReferenceEditor reference;
  const IRECT fader = reference.RectOf(kGain);
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst3Editor e;
  ASSERT_TRUE(e.Create(*m3));
  vst3test::ComponentHandler handler(/*offerMenus=*/true);
  ASSERT_EQ(e.inst.controller->setComponentHandler(&handler), vst3::kResultOk);
  ASSERT_TRUE(e.Attach(parent));
  const Window w = EditorWindowIn(parent);
  const int x = fader.L + 200, y = (fader.T + fader.B) / 2;
  host->Click(w, x, y, kRight);
  e.frame.Run(50ms);
  EXPECT_EQ(handler.mMenu.mPopups, 1);
  EXPECT_EQ(handler.mMenu.mX, x);
  EXPECT_EQ(handler.mMenu.mY, y);
  EXPECT_EQ(handler.mMenuParams, (std::vector<vst3::ParamID>{kGain}));
  EXPECT_EQ(e.Param(kGain), 0.5);
  e.Close();
  e.inst.controller->setComponentHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothModules, EditorInputTest,
                         ::testing::Values(ModuleEditor::kVst3, ModuleEditor::kVst2), KindName);

} // namespace
