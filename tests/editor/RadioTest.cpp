// The radio groups and the crossfeed switch, driven through the surface's mouse dispatch.
#include <gtest/gtest.h>

#include <memory>

#include "editor/IMyRadioButton.h"
#include "editor/IMyRadioButtonsControl.h"
#include "tests/editor/LogFilter.h"
#include "tests/support/Vst3Fixture.h"

using editortest::B;
using editortest::D;
using editortest::E;
using editortest::Only;
using editortest::Perform;
using Lines = std::vector<std::string>;

namespace {
// What one left press and release on a group or switch reports, in order: the host hears the
// value first, then the action runs (and reads it).
Lines Pressed(int a, double v) {
  return {B(a), Perform(a, v), D(a), E(a)};
}
} // namespace

TEST_F(Vst3EditorTest, RadioGroupPressSelectsTheButtonUnderThePointer) {
  struct Case {
    const char* where;
    int action, x, y;
    double value; // after the click
  } cases[] = {
      {"mode, top button", action::ModeSelect, 282, 29, 0.0},
      {"mode, gap between buttons", action::ModeSelect, 290, 46, 0.0},
      {"mode, bottom button", action::ModeSelect, 297, 80, 1.0},
      {"mode, right border line", action::ModeSelect, 298, 50, 1.0},
      {"mode, middle button", action::ModeSelect, 290, 47, 0.5},
      {"mode, bottom border line of the middle button", action::ModeSelect, 290, 63, 0.5},
      {"channel, R", action::ChannelSelect, 238, 494, 1.0},
      {"channel, gap", action::ChannelSelect, 198, 485, 1.0},
      {"channel, L", action::ChannelSelect, 201, 479, 0.5},
      {"type, HS", action::FilterTypeSelect, 280, 510, 1.0},
      {"type, between PK and LS", action::FilterTypeSelect, 150, 510, 1.0},
      {"type, LS", action::FilterTypeSelect, 190, 515, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Take();
    Click(c.x, c.y);
    EXPECT_EQ(Only(Take(), c.action, {c.action}), Pressed(c.action, c.value));
    EXPECT_EQ(Param(c.action), c.value);
  }
  EXPECT_TRUE(plug->mModeRadio->RedrawRequested());
}

TEST_F(Vst3EditorTest, RadioGroupDoubleClickRestoresTheDefault) {
  IMouseMod left(true);
  ASSERT_EQ(plug->mModeRadio->GetDefaultValue(), 0.5);
  Click(290, 70); // Bypass
  Gui()->OnMouseDblClick(290, 70, &left);
  Release(290, 70);
  Lines expected = Pressed(action::ModeSelect, 1.0);
  expected.push_back(Perform(action::ModeSelect, 0.5));
  expected.push_back(D(action::ModeSelect));
  EXPECT_EQ(Only(Take(), action::ModeSelect, {action::ModeSelect}), expected);
  EXPECT_EQ(plug->mModeRadio->GetValue(), 0.5);
}

TEST_F(Vst3EditorTest, CrossfeedSwitchStepsAndWraps) {
  IMyRadioButton* sw = plug->mCrossfeedSwitch;
  ASSERT_EQ(sw->GetRECT(), IRECT(36, 562, 131, 578));
  Click(40, 570);
  Click(130, 577);
  Lines expected = Pressed(action::CrossfeedOnOff, 1.0);
  for (const std::string& l : Pressed(action::CrossfeedOnOff, 0.0))
    expected.push_back(l);
  EXPECT_EQ(Only(Take(), action::CrossfeedOnOff, {action::CrossfeedOnOff}), expected);

  // A double click steps twice and dispatches twice.
  IMouseMod left(true);
  Click(40, 570);
  Gui()->OnMouseDblClick(40, 570, &left);
  EXPECT_EQ(sw->GetValue(), 0.0);
  int dispatches = 0;
  for (const std::string& l : Take())
    dispatches += l == D(action::CrossfeedOnOff);
  EXPECT_EQ(dispatches, 2);

  // A value set from outside between the frames goes past 1.001 on the next step: off.
  sw->SetValueFromUserInput(0.5);
  Click(40, 570);
  EXPECT_EQ(sw->GetValue(), 0.0);
  EXPECT_EQ(Param(action::CrossfeedOnOff), 0.0);

  // With a one-frame bitmap the step is 1: it alternates between 0 and 1.
  const IBitmap oneFrame(nullptr, 95, 16, 1);
  auto single = std::make_unique<IMyRadioButton>(plug, 0, 0, action::CrossfeedOnOff, &oneFrame);
  single->OnMouseDown(0, 0, &left);
  EXPECT_EQ(single->GetValue(), 1.0);
  single->OnMouseDown(0, 0, &left);
  EXPECT_EQ(single->GetValue(), 0.0);
}

TEST_F(Vst3EditorTest, RightPressOnGroupsAndSwitchGoesToTheHostMenu) {
  IMouseMod right(false, true);
  struct Case {
    int action, x, y;
  } cases[] = {{action::ModeSelect, 290, 30},
               {action::ChannelSelect, 205, 485},
               {action::CrossfeedOnOff, 40, 570}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const double before = Param(c.action);
    const int popups = handler.mMenu.mPopups;
    Take();
    Click(c.x, c.y, right);
    EXPECT_EQ(handler.mMenu.mPopups, popups + 1);
    EXPECT_EQ(Only(Take(), c.action, {c.action}), Lines{});
    EXPECT_EQ(Param(c.action), before);
  }
}
