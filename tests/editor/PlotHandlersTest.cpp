// The response plot's mouse handlers: the sweep position from a left press or drag, the next
// filter from a right press, and what other buttons do.
#include <gtest/gtest.h>

#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "tests/editor/LogFilter.h"
#include "tests/support/Vst3Fixture.h"

using editortest::Only;
using editortest::Perform;
using Lines = std::vector<std::string>;

TEST_F(Vst3EditorTest, LeftPressAndDragSetTheSweepPosition) {
  IMouseMod left(true);
  IMyPlots* p = plug->mPlots;
  ASSERT_EQ(p->GetRECT(), IRECT(49, 97, 717, 392));
  struct Step {
    const char* what;
    bool press; // press, else drag
    int x;
    double position;
  } steps[] = {
      {"press at 20 Hz", true, 49, 0.0},
      {"press at 20 kHz", true, 716, 1.0},
      {"press in the middle", true, 382, 333.0 / 667.0},
      {"drag far left", false, 10, 0.0},
      {"drag far right", false, 800, 1.0},
      {"drag inside", false, 100, 51.0 / 667.0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Take();
    if (s.press) {
      Release(0, 0); // end the previous drag
      Press(s.x, 200);
    } else {
      Gui()->OnMouseDrag(s.x, 200, &left);
    }
    EXPECT_EQ(p->mDragging, 1);
    EXPECT_DOUBLE_EQ(plug->mSweepPosition, s.position);
    EXPECT_DOUBLE_EQ(plug->mSweepFader->GetValue(), s.position);
    EXPECT_DOUBLE_EQ(plug->mSweepFreqTarget, 20.0 * std::pow(10.0, 3.0 * s.position));
    // The sweep fader informs the host of its parameter; the plot itself has none.
    EXPECT_EQ(Only(Take(), action::Sweep, {action::Sweep, action::NextFilter}),
              Lines{Perform(action::Sweep, s.position)});
    EXPECT_TRUE(p->IsDirty());
  }
  EXPECT_TRUE(p->RedrawRequested());

  // After the release, drags change nothing.
  Release(100, 200);
  EXPECT_EQ(p->mDragging, 0);
  Gui()->OnMouseDrag(600, 200, &left);
  EXPECT_DOUBLE_EQ(plug->mSweepPosition, 51.0 / 667.0);
}

TEST_F(Vst3EditorTest, RightPressSelectsTheNextFilterAndOtherButtonsOnlyRedraw) {
  IMouseMod left(true), right(false, true), middle(false, false);
  IMyPlots* p = plug->mPlots;
  const double position = plug->mSweepPosition;

  // Right press: the next filter, no drag (the plot has no parameter: no host menu).
  Take();
  Press(300, 250, right);
  EXPECT_EQ(p->mDragging, 0);
  Gui()->OnMouseDrag(600, 250, &right);
  Release(600, 250, right);
  EXPECT_EQ(Only(Take(), action::Sweep, {action::NextFilter, action::Sweep}),
            Lines{"dispatch " + std::to_string(action::NextFilter)});
  EXPECT_EQ(handler.mMenu.mPopups, 0);
  EXPECT_EQ(plug->mSweepPosition, position);

  // Another button: the plot is marked dirty and asks for one more redraw, nothing else.
  Gui()->Draw(nullptr); // cleans every control (twice: the redraw request of the press)
  Gui()->Draw(nullptr);
  ASSERT_FALSE(p->IsDirty());
  Press(300, 250, middle);
  EXPECT_TRUE(p->IsDirty());
  EXPECT_TRUE(p->RedrawRequested());
  EXPECT_EQ(p->mDragging, 0);
  EXPECT_EQ(Take(), Lines{});
  Release(300, 250, middle);

  // A press inside the preset-name line reaches the plot.
  Press(100, 372, left);
  EXPECT_EQ(Gui()->GetMouseCapture(), 29);
  EXPECT_DOUBLE_EQ(plug->mSweepPosition, 51.0 / 667.0);
  Release(100, 372, left);
}
