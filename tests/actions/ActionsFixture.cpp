/*
 * Turns a listener's gestures into clicks, wheel events and timer ticks at fixed editor
 * coordinates, and reads their effects back from the plug-in's members, its controls and the host
 * log. Mark plants known values before an action; Designed, CrossfeedUpdated and PresetNameCleared
 * compare against them afterwards, so their answers mean something only after a Mark.
 */
#include "tests/actions/ActionsFixture.h"

#include <cstring>

#include "editor/IMyIndicator.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/ITextControl.h"

namespace {
struct Spot {
  int action;
  IRECT r;
};
// The hot spots of the editor's buttons.
const Spot kSpots[] = {
    {action::Help, {555, 23, 603, 44}},
    {action::About, {611, 23, 659, 44}},
    {action::Import, {667, 23, 717, 44}},
    {action::Save, {555, 54, 632, 75}},
    {action::Load, {640, 54, 717, 75}},
    {action::PreviousFilter, {86, 474, 107, 495}},
    {action::NextFilter, {137, 474, 158, 495}},
    {action::SetFilterFrequency, {258, 474, 366, 495}},
    {action::ResetCurrentFilter, {384, 474, 492, 495}},
    {action::ResetAllFilters, {510, 474, 618, 495}},
    {action::Undo, {636, 474, 666, 495}},
    {action::Redo, {684, 474, 714, 495}},
    {action::RestoreDefault, {574, 560, 702, 581}},
};
constexpr double kSentinel = -12345.0;
} // namespace

void ActionsTest::Button(int action) {
  for (const Spot& s : kSpots)
    if (s.action == action) {
      // The middle in whole pixels: Help, at 555..603 by 23..44, is clicked at (579, 33).
      Click((s.r.L + s.r.R) / 2, (s.r.T + s.r.B) / 2);
      return;
    }
  ADD_FAILURE() << "no button for action " << action;
}

void ActionsTest::ChannelButton(int index) {
  static const int kX[] = {182, 201, 238};
  Click(kX[index], 485);
}

void ActionsTest::TypeButton(int index) {
  static const int kX[] = {95, 190, 280};
  Click(kX[index], 512);
}

void ActionsTest::GainFaderClick(int x) {
  Click(x, 445);
}

void ActionsTest::WidthFaderClick(int x) {
  // Takes the same x as GainFaderClick, shifted to the width fader's track: 51 becomes 419.
  Click(x + 368, 445);
}

void ActionsTest::Wheel(IControl* c, int notches) {
  IMouseMod none;
  const IRECT r = c->GetRECT();
  Gui()->OnMouseWheel(r.L + 20, r.T + 2, &none, notches);
}

void ActionsTest::HostThenNudge(IControl* fader, double v) {
  controller->setParamNormalized(static_cast<vst3::ParamID>(fader->ParamIdx()), v);
  Wheel(fader, 0);
}

void ActionsTest::Type(AlgDisplayN* box, const char* text) {
  const IRECT r = box->GetRECT();
  Click(r.L + 3, r.T + 3);
  // Without an open text entry this assertion returns from Type before the tick, but the calling
  // test runs on.
  ASSERT_TRUE(platform.CommitOpenTextEntry(text));
  Gui()->OnTimer();
}

actionstest::FilterSettings ActionsTest::Filter(int i) const {
  return {plug->mFilterFreq[i], plug->mFilterGain[i], plug->mFilterWidth[i],
          plug->mFilterChannel[i], plug->mFilterType[i]};
}

bool ActionsTest::LampShown() const {
  return !plug->mFilterLed->IsHidden();
}

void ActionsTest::Mark() {
  // Only the first response value is marked, so Designed notices a design by element 0 changing.
  plug->mResponseLeft[0] = kSentinel;
  plug->mCrossfeedCoef = kSentinel;
  std::snprintf(plug->mPresetName, sizeof(plug->mPresetName), "%s", "preset");
  plug->mPresetNameText->SetTextFromPlug("preset");
}

bool ActionsTest::Designed() const {
  return plug->mResponseLeft[0] != kSentinel;
}

bool ActionsTest::CrossfeedUpdated() const {
  return plug->mCrossfeedCoef != kSentinel;
}

bool ActionsTest::PresetNameCleared() const {
  // Both the member and the displayed line must be empty; if only one is, the check below fails
  // the test as well.
  const bool member = plug->mPresetName[0] == '\0';
  const bool line = plug->mPresetNameText->GetTextString()[0] == '\0';
  EXPECT_EQ(member, line) << "the preset-name line shows the member";
  return member && line;
}

std::set<int> ActionsTest::Told(const std::vector<std::string>& log, int own) {
  std::set<int> told;
  for (const std::string& line : log) {
    int idx = -1;
    double v = 0;
    // Lines of another kind convert nothing and are skipped; "perform 7 0.5" yields 7. Repeated
    // reports of one parameter collapse in the set.
    if (std::sscanf(line.c_str(), "perform %d %lf", &idx, &v) >= 1 && idx != own) told.insert(idx);
  }
  return told;
}
