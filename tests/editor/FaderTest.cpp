// The faders: press, drag, release, double click, wheel and right button through the surface's
// mouse dispatch; the value bar checked on rendered pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "editor/IMyFaderControl.h"
#include "framework/lice/LICE_Pixel.h"
#include "tests/editor/LogFilter.h"
#include "tests/support/Vst3Fixture.h"

using editortest::B;
using editortest::D;
using editortest::E;
using editortest::Only;
using editortest::Perform;
using Lines = std::vector<std::string>;

namespace {
// The value bar's colour: opaque, red 0, green 184, blue 194.
constexpr LICE_pixel kBar = LICE_RGBA(0, 184, 194, 255);
// Differs from the bar colour in red, green and blue, so an exact pixel comparison tells painted
// columns from untouched ones.
constexpr LICE_pixel kCanvas = LICE_RGBA(255, 0, 255, 255);
} // namespace

// The handle is 12 wide on a 310 wide track, so its centre travels 298 columns, from 51 to 349,
// and the value is (x - 51) / 298. The press at 200 gives 149 / 298 = 0.5.
TEST_F(Vst3EditorTest, GainFaderDragFollowsThePointerAndCommitsOnRelease) {
  IMouseMod left(true);
  IMyFaderControl* f = plug->mGainFader;
  ASSERT_EQ(f->GetRECT(), IRECT(45, 438, 355, 450));
  Press(200, 445); // on the track, away from the handle: the handle's centre jumps there
  Gui()->OnMouseDrag(51, 445, &left);
  // Row 300 is far above the fader: the press captured the mouse, so the drag still arrives, and
  // only the column counts for a horizontal fader.
  Gui()->OnMouseDrag(10, 300, &left);  // beyond the start: 0
  Gui()->OnMouseDrag(349, 445, &left); // 1
  Gui()->OnMouseDrag(900, 445, &left); // beyond the end: still 1, reported again
  Release(900, 445);
  // Each move tells the host the value first and then dispatches the action. FaderReleased comes
  // before the end line, so the commit still runs inside the host's edit.
  const Lines expected = {
      B(action::Gain), Perform(action::Gain, 0.5), D(action::Gain), Perform(action::Gain, 0.0),
      D(action::Gain), Perform(action::Gain, 0.0), D(action::Gain), Perform(action::Gain, 1.0),
      D(action::Gain), Perform(action::Gain, 1.0), D(action::Gain), D(action::FaderReleased),
      E(action::Gain)};
  EXPECT_EQ(Only(Take(), action::Gain, {action::Gain, action::FaderReleased}), expected);
  EXPECT_EQ(f->GetValue(), 1.0);
  EXPECT_EQ(Param(action::Gain), 1.0);
}

TEST_F(Vst3EditorTest, OnlyGainAndWidthSendFaderReleased) {
  // Where x is written as a sum, it is the fader's left edge, plus 6 for half the handle, plus the
  // distance travelled. For width, 149 of 298 columns gives 0.5; for sweep volume no distance
  // gives 0.0.
  struct Case {
    const char* name;
    int action, x, y;
    double value;
    bool released;
  } cases[] = {
      {"width", action::Width, 413 + 6 + 149, 440, 0.5, true},
      {"sweep volume", action::SweepSignalVolume, 376 + 6, 30, 0.0, false},
      {"bypass volume", action::BypassSignalVolume, 530, 80, 1.0, false},
      {"sweep", action::Sweep, 45 + 6 + 333, 420, 0.5, false},
      {"crossfeed", action::Crossfeed, 215 + 6, 570, 0.0, false},
      {"output gain", action::OutputGain, 49 + 6 + 143, 75, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Take();
    Click(c.x, c.y);
    Lines expected = {B(c.action), Perform(c.action, c.value), D(c.action)};
    // The filter lets FaderReleased through for all six faders, so one sent by a fader that should
    // not commit would show up as an extra line.
    if (c.released) expected.push_back(D(action::FaderReleased));
    expected.push_back(E(c.action));
    EXPECT_EQ(Only(Take(), c.action, {c.action, action::FaderReleased}), expected);
  }
}

TEST_F(Vst3EditorTest, DoubleClickRestoresTheDefaultWhateverFilterIsShown) {
  IMouseMod left(true);
  ASSERT_EQ(plug->mGainFader->GetDefaultValue(), 0.5);
  Click(100, 445);
  Gui()->OnMouseDblClick(100, 445, &left);
  Release(100, 445);
  // 49 / 298, about 0.164: the first click sets this value in a complete edit. The double click
  // then performs the default 0.5 and commits it with FaderReleased, but without a begin or end
  // line of its own.
  const double v = (100.0 - 51.0) / 298.0;
  const Lines expected = {
      B(action::Gain), Perform(action::Gain, v),   D(action::Gain), D(action::FaderReleased),
      E(action::Gain), Perform(action::Gain, 0.5), D(action::Gain), D(action::FaderReleased)};
  EXPECT_EQ(Only(Take(), action::Gain, {action::Gain, action::FaderReleased}), expected);
  EXPECT_EQ(plug->mGainFader->GetValue(), 0.5);
  EXPECT_EQ(plug->mWidthFader->GetDefaultValue(), 0.85);
}

// One notch moves the value by 0.01, or by 0.001 with ctrl or shift held, and the sum is clamped
// to 0..1: 0.995 + 0.01 stops at 1.0, and 0.005 - 0.02 stops at 0.0. Zero notches leave the value
// alone but are still performed and dispatched.
TEST_F(Vst3EditorTest, WheelStepsCoarseOrFineAndNeverCommits) {
  struct Case {
    const char* name;
    int action;
    double start;
    IMouseMod mod;
    int notches;
    double value;
  } cases[] = {
      {"plain up", action::SweepSignalVolume, 0.5, IMouseMod(), 1, 0.51},
      {"ctrl up", action::SweepSignalVolume, 0.5, IMouseMod(false, false, false, true), 1, 0.501},
      {"shift down", action::SweepSignalVolume, 0.5, IMouseMod(false, false, true), -1, 0.499},
      {"three notches", action::SweepSignalVolume, 0.5, IMouseMod(), 3, 0.53},
      {"clamped at the top", action::SweepSignalVolume, 0.995, IMouseMod(), 1, 1.0},
      {"clamped at the bottom", action::SweepSignalVolume, 0.005, IMouseMod(), -2, 0.0},
      {"partial notch", action::SweepSignalVolume, 0.25, IMouseMod(), 0, 0.25},
      {"gain fader", action::Gain, 0.5, IMouseMod(), 2, 0.52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IMyFaderControl* f = c.action == action::Gain ? plug->mGainFader : plug->mSweepVolumeFader;
    f->SetValueFromUserInput(c.start);
    // Setting the start value may write log lines too, so they are dropped before the wheel turns.
    Take();
    IMouseMod mod = c.mod;
    const IRECT r = f->GetRECT();
    Gui()->OnMouseWheel(r.L + 20, r.T + 2, &mod, c.notches);
    EXPECT_NEAR(f->GetValue(), c.value, 1e-12);
    // No edit is begun or ended, and the wheel never sends FaderReleased.
    EXPECT_EQ(Only(Take(), c.action, {c.action, action::FaderReleased}),
              (Lines{Perform(c.action, c.value), D(c.action)}));
  }
}

TEST_F(Vst3EditorTest, RightPressOnFaderGoesToTheHostMenu) {
  IMouseMod right(false, true);
  const double before = Param(action::Gain);
  // The host's menu is modal and takes the rest of the gesture; a drag finds no capture.
  Press(300, 445, right);
  Gui()->OnMouseDrag(320, 445, &right);
  EXPECT_EQ(handler.mMenu.mPopups, 1);
  EXPECT_EQ(handler.mMenuParams, std::vector<vst3::ParamID>{action::Gain});
  // Neither the press nor the drag may begin an edit, change the value or commit it.
  EXPECT_EQ(Only(Take(), action::Gain, {action::Gain, action::FaderReleased}), Lines{});
  EXPECT_EQ(Param(action::Gain), before);
}

TEST_F(Vst3EditorTest, ValueBarRunsOnTheTrackRowsUpToTheValuePoint) {
  IMyFaderControl* f = plug->mGainFader;
  LICE_SysBitmap* bmp = Gui()->GetDrawBitmap();
  // The bar's end spans all 310 columns while the handle's left edge spans only 298. At 0.25 the
  // bar ends at 45 + 77.5, cut to 122, and the handle starts at 45 + 74.5, cut to 119. The bar's
  // end therefore stays under the handle or at its edge.
  struct Case {
    double value;
    int barEnd;  // first column without the bar
    int handleL; // first column of the handle
  } cases[] = {{0.0, 45, 45}, {0.5, 200, 194}, {1.0, 355, 343}, {0.25, 122, 119}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    f->SetValueFromUserInput(c.value);
    // The loop below skips the handle's columns by this position, so a wrong one must stop the
    // test here.
    ASSERT_EQ(f->GetHandleRECT().L, c.handleL);
    bmp->Clear(kCanvas);
    f->Draw(Gui());
    for (int x = 45; x < 355; ++x) {
      if (x >= c.handleL && x < c.handleL + 12) continue; // the handle covers the bar's end
      // The bar is two rows high in the middle of the 12-row fader; the rows directly above and
      // below it must keep the canvas.
      for (int y : {443, 444})
        EXPECT_EQ(bmp->GetPixel(x, y), x < c.barEnd ? kBar : kCanvas) << x << "," << y;
      for (int y : {442, 445})
        EXPECT_EQ(bmp->GetPixel(x, y), kCanvas) << x << "," << y;
    }
    EXPECT_EQ(bmp->GetPixel(44, 443), kCanvas);
  }
}

TEST(FaderGeometry, ValueBarIsTotalForAnyValueAndBothDirections) {
  // Only the 12 by 12 size matters for the geometry, so the bitmap has no pixel data and the
  // controls need no editor.
  const IBitmap handle(nullptr, 12, 12, 1);
  IMyFaderControl h(nullptr, 45, 438, 310, action::Gain, &handle, kHorizontal);
  IMyFaderControl v(nullptr, 10, 20, 100, action::Gain, &handle, kVertical);
  EXPECT_EQ(v.GetRECT(), IRECT(10, 20, 22, 120));
  const double inf = std::numeric_limits<double>::infinity();
  // The horizontal bar grows from the left edge, the vertical one from the bottom: 0.25 of 100
  // rows puts its top at 120 - 25 = 95. NaN and negative infinity give an empty bar at the
  // starting edge, and 1e308 a full one.
  struct Case {
    double value;
    IRECT horizontal, vertical;
  } cases[] = {
      {0.25, IRECT(45, 443, 122, 445), IRECT(15, 95, 17, 120)},
      {0.0, IRECT(45, 443, 45, 445), IRECT(15, 120, 17, 120)},
      {1.0, IRECT(45, 443, 355, 445), IRECT(15, 20, 17, 120)},
      {1e308, IRECT(45, 443, 355, 445), IRECT(15, 20, 17, 120)},
      {-inf, IRECT(45, 443, 45, 445), IRECT(15, 120, 17, 120)},
      {std::nan(""), IRECT(45, 443, 45, 445), IRECT(15, 120, 17, 120)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.ValueBarRECT(c.value), c.horizontal) << c.value;
    EXPECT_EQ(v.ValueBarRECT(c.value), c.vertical) << c.value;
  }
  // Pointer positions far outside give a clamped value, never an overflow.
  for (int x : {INT_MIN, -100000, INT_MAX}) {
    h.SnapToMouse(x, 0);
    EXPECT_EQ(h.GetValue(), x > 0 ? 1.0 : 0.0);
    v.SnapToMouse(0, x);
    // Rows count downward while the vertical value grows upward, so a pointer far below gives 0
    // and one far above gives 1, the reverse of the horizontal fader.
    EXPECT_EQ(v.GetValue(), x > 0 ? 0.0 : 1.0);
  }
}
