// Hot spots, bitmap buttons and the clip lamp, driven through the surface's mouse dispatch.
#include <gtest/gtest.h>

#include "editor/IMyBitmapControl.h"
#include "editor/IMyIndicator.h"
#include "tests/editor/LogFilter.h"
#include "tests/support/Vst3Fixture.h"

using editortest::Only;
using editortest::Perform;
using Lines = std::vector<std::string>;

namespace {

struct HotSpot {
  const char* name;
  int x, y, action;
};
// Points inside hot spots, including their first row and column.
const HotSpot kHotSpots[] = {
    {"Help", 555, 23, action::Help},
    {"Import", 716, 43, action::Import},
    {"Load", 640, 60, action::Load},
    {"previous filter", 90, 480, action::PreviousFilter},
    {"reset all", 515, 494, action::ResetAllFilters},
    {"redo", 690, 480, action::Redo},
    {"restore default", 701, 580, action::RestoreDefault},
};

std::string D(int action) {
  return "dispatch " + std::to_string(action);
}
std::string B(int p) {
  return "begin " + std::to_string(p);
}
std::string E(int p) {
  return "end " + std::to_string(p);
}

} // namespace

TEST_F(Vst3EditorTest, HotSpotRunsItsActionBeforeTheHostSeesItsValueFlip) {
  for (const HotSpot& h : kHotSpots) {
    SCOPED_TRACE(h.name);
    Take();
    Click(h.x, h.y);
    Click(h.x, h.y);
    const Lines expected = {B(h.action), D(h.action), Perform(h.action, 1.0), E(h.action),
                            B(h.action), D(h.action), Perform(h.action, 0.0), E(h.action)};
    EXPECT_EQ(Only(Take(), h.action, {h.action}), expected);
    EXPECT_EQ(Param(h.action), 0.0);
  }
}

TEST_F(Vst3EditorTest, DoubleClickOnHotSpotRunsTheActionTwice) {
  const HotSpot& h = kHotSpots[3];
  IMouseMod left(true);
  Press(h.x, h.y);
  Release(h.x, h.y);
  Gui()->OnMouseDblClick(h.x, h.y, &left);
  Release(h.x, h.y);
  const Lines expected = {B(h.action), D(h.action), Perform(h.action, 1.0),
                          E(h.action), D(h.action), Perform(h.action, 0.0)};
  EXPECT_EQ(Only(Take(), h.action, {h.action}), expected);
}

TEST_F(Vst3EditorTest, RightClickOnBoundButtonsOpensTheHostMenuInstead) {
  IMouseMod right(false, true);
  plug->mAboutCloseButton->Hide(false);
  struct Case {
    const char* name;
    int x, y, param;
  } cases[] = {{"hot spot", kHotSpots[0].x, kHotSpots[0].y, action::Help},
               {"About close button", 380, 300, action::AboutClose}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int popups = handler.mMenu.mPopups;
    handler.mMenuParams.clear();
    Take();
    Click(c.x, c.y, right);
    EXPECT_EQ(handler.mMenu.mPopups, popups + 1);
    EXPECT_EQ(handler.mMenuParams, std::vector<vst3::ParamID>{static_cast<vst3::ParamID>(c.param)});
    EXPECT_EQ(Only(Take(), c.param, {c.param}), Lines{});
    EXPECT_EQ(Param(c.param), 0.0);
  }
}

TEST_F(Vst3EditorTest, BitmapButtonSendsItsActionAndNothingElse) {
  IMyBitmapControl* ok = plug->mAboutCloseButton;
  ok->Hide(false);
  EXPECT_EQ(ok->GetRECT(), IRECT(347, 291, 420, 312));
  ok->SetClean(); // the redraw request of showing it
  ok->SetClean();
  ASSERT_FALSE(ok->IsDirty());
  Click(380, 300);
  EXPECT_EQ(Only(Take(), action::AboutClose, {action::AboutClose}),
            (Lines{B(action::AboutClose), D(action::AboutClose), E(action::AboutClose)}));
  EXPECT_EQ(ok->GetValue(), 0.0);
  // The button marks nothing itself; its action closes the About page (which marks it).
  EXPECT_TRUE(ok->IsHidden());
  ok->Hide(false);

  // The second press of a double click is the framework's: the default comes back, no action.
  IMouseMod left(true);
  Gui()->OnMouseDblClick(380, 300, &left);
  for (const std::string& line : Take())
    EXPECT_NE(line, D(action::AboutClose));

  // The hidden sweep-out button takes no press: the background gets it.
  EXPECT_TRUE(plug->mSweepOutButton->IsHidden());
  EXPECT_EQ(Gui()->GetMouseControlIdx(300, 18), 0);
  Click(300, 18);
  EXPECT_EQ(Only(Take(), action::SweepOut, {action::SweepOut}), Lines{});
}

TEST_F(Vst3EditorTest, ClipLampClickClearsItAndAsksForTheClipAction) {
  IMyIndicator* lamp = plug->mClipIndicator;
  ASSERT_EQ(lamp->ParamIdx(), -1);
  IMouseMod left(true), right(false, true);
  struct Case {
    const char* name;
    bool lit;
    IMouseMod mod;
  } cases[] = {
      {"lit, left", true, left}, {"unlit, left", false, left}, {"lit, right", true, right}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lamp->SetValueFromUserInput(c.lit ? 1.0 : 0.0);
    Take();
    const int popups = handler.mMenu.mPopups;
    Click(37, 75, c.mod);
    // No parameter: the host hears nothing, only the action is sent.
    EXPECT_EQ(Take(), Lines{D(action::ClipIndicatorClicked)});
    EXPECT_EQ(lamp->GetValue(), 0.0);
    EXPECT_EQ(handler.mMenu.mPopups, popups);
  }

  // A double click on the lit lamp sends the action twice and never restores a default.
  lamp->SetValueFromUserInput(1.0);
  Take();
  Click(37, 75);
  lamp->SetValueFromUserInput(1.0);
  Gui()->OnMouseDblClick(37, 75, &left);
  EXPECT_EQ(Take(), (Lines{D(action::ClipIndicatorClicked), D(action::ClipIndicatorClicked)}));
  EXPECT_EQ(lamp->GetValue(), 0.0);
}
