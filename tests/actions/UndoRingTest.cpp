// The undo ring driven through the editor: what records, how Undo and Redo restore a filter
// and its controls (and tell the host), the limit of 999 steps and the cut of the redo branch.
#include <gtest/gtest.h>

#include "core/RadioCodes.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyRadioButtonsControl.h"
#include "tests/actions/ActionsFixture.h"

using Settings = actionstest::FilterSettings;
using Params = std::set<int>;

namespace {
const Settings kFresh{0.5, 0.5, 0.85, ChannelLR, FilterPK};
} // namespace

TEST_F(ActionsTest, FreshPluginHasNothingToUndoOrRedo) {
  for (int action : {action::Undo, action::Redo}) {
    SCOPED_TRACE(action);
    Mark();
    Take();
    Button(action);
    EXPECT_EQ(Told(Take(), action), Params{});
    EXPECT_FALSE(Designed());
    EXPECT_FALSE(PresetNameCleared());
    EXPECT_EQ(plug->mCurrentFilter, 0);
    EXPECT_EQ(Current(), kFresh);
  }
}

// Gain of A dragged and released, B selected, B's type changed; then back step by step to the
// start and forward again. Each step shows the restored filter and tells the host of the
// per-filter parameters that moved.
TEST_F(ActionsTest, WorkedHistoryUndoneAndRedone) {
  GainFaderClick(349); // gain 1.0
  Button(action::NextFilter);
  TypeButton(2); // high shelf
  const Settings a1{0.5, 1.0, 0.85, ChannelLR, FilterPK};
  const Settings b2{0.5, 0.5, 0.85, ChannelLR, FilterHS};
  ASSERT_EQ(Filter(0), a1);
  ASSERT_EQ(Filter(1), b2);
  ASSERT_EQ(plug->mUndoCursor, 3);

  struct Step {
    int action;
    int cursor, current;
    Settings a, b;
    const char* box;
    bool lamp;
    Params told; // parameters the host hears of, besides the button's own
    double gainFader, typeRadio;
  } steps[] = {
      {action::Undo, 2, 1, a1, kFresh, "2", false, {10}, 0.5, 0.0},
      {action::Undo, 1, 0, a1, kFresh, "1", true, {3}, 1.0, 0.0},
      {action::Undo, 0, 0, kFresh, kFresh, "1", false, {3}, 0.5, 0.0},
      {action::Undo, 0, 0, kFresh, kFresh, "1", false, {}, 0.5, 0.0}, // at the floor: nothing
      {action::Redo, 1, 0, a1, kFresh, "1", true, {3}, 1.0, 0.0},
      {action::Redo, 2, 1, a1, kFresh, "2", false, {3}, 0.5, 0.0},
      {action::Redo, 3, 1, a1, b2, "2", false, {10}, 0.5, 1.0},
      {action::Redo, 3, 1, a1, b2, "2", false, {}, 0.5, 1.0}, // at the top: nothing
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    Mark();
    Take();
    Button(s.action);
    const auto log = Take();
    EXPECT_EQ(plug->mUndoCursor, s.cursor);
    EXPECT_EQ(plug->mCurrentFilter, s.current);
    EXPECT_EQ(Filter(0), s.a);
    EXPECT_EQ(Filter(1), s.b);
    EXPECT_STREQ(plug->mFilterNumberEntry->mDisplayText.Get(), s.box);
    EXPECT_EQ(LampShown(), s.lamp);
    EXPECT_EQ(Told(log, s.action), s.told);
    EXPECT_EQ(plug->mGainFader->GetValue(), s.gainFader);
    EXPECT_EQ(Param(action::Gain), s.gainFader);
    EXPECT_EQ(plug->mFilterTypeRadio->GetValue(), s.typeRadio);
    EXPECT_EQ(Param(action::FilterTypeSelect), s.typeRadio);
    // Every restore designs (and so clears the preset name); a step that finds no entry does
    // nothing at all.
    const bool moved = !s.told.empty();
    EXPECT_EQ(Designed(), moved);
    EXPECT_EQ(PresetNameCleared(), moved);
  }
}

TEST_F(ActionsTest, WheelStepsJoinTheNextRecordedEdit) {
  Wheel(plug->mGainFader, 5); // 0.55, not recorded
  ChannelButton(1);           // L, recorded with the wheel's gain
  ASSERT_EQ(Current(), (Settings{0.5, 0.55, 0.85, ChannelL, FilterPK}));
  Take();
  Button(action::Undo);
  EXPECT_EQ(Current(), kFresh);
  EXPECT_EQ(plug->mGainFader->GetValue(), 0.5);
  EXPECT_EQ(plug->mChannelRadio->GetValue(), 0.0);
  EXPECT_EQ(Told(Take(), action::Undo), (Params{action::Gain, action::ChannelSelect}));
  EXPECT_FALSE(LampShown());
}

// Recordings by NextFilter (cheap, no design): recording k selects filter min(k, 98). The ring
// keeps 1000 entries, so 999 steps go back, to the oldest entry still held.
TEST_F(ActionsTest, RingKeepsTheNewest1000Entries) {
  struct Case {
    int recordings;
    int oldest; // filter index of the oldest entry left
  } cases[] = {{998, 0}, {999, 0}, {1000, 1}, {1001, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordings);
    Button(action::ResetAllFilters);
    for (int i = 0; i < c.recordings; ++i)
      Button(action::NextFilter);
    ASSERT_EQ(plug->mCurrentFilter, 98);
    int steps = 0;
    for (int before = plug->mUndoCursor;; before = plug->mUndoCursor) {
      Button(action::Undo);
      if (plug->mUndoCursor == before) break;
      ++steps;
      ASSERT_LE(steps, 1000);
    }
    EXPECT_EQ(steps, std::min(c.recordings, 999));
    EXPECT_EQ(plug->mCurrentFilter, c.oldest);
    EXPECT_STREQ(plug->mFilterNumberEntry->mDisplayText.Get(),
                 std::to_string(c.oldest + 1).c_str());
    // And all the way forward again.
    for (int i = 0; i < steps; ++i)
      Button(action::Redo);
    EXPECT_EQ(plug->mCurrentFilter, 98);
    const int top = plug->mUndoCursor;
    Button(action::Redo);
    EXPECT_EQ(plug->mUndoCursor, top);
  }
}

TEST_F(ActionsTest, RecordingAfterUndoDropsTheRedoBranch) {
  GainFaderClick(100);
  GainFaderClick(200);
  GainFaderClick(300);
  Button(action::Undo);
  Button(action::Undo);
  EXPECT_EQ(Current().gain, FaderValueAt(100));
  ChannelButton(2);
  const Settings now = Current();
  Mark();
  Take();
  Button(action::Redo);
  EXPECT_EQ(Current(), now);
  EXPECT_EQ(Told(Take(), action::Redo), Params{});
  EXPECT_FALSE(Designed());
  // Undo still goes back through the kept entries.
  Button(action::Undo);
  EXPECT_EQ(Current(), (Settings{0.5, FaderValueAt(100), 0.85, ChannelLR, FilterPK}));
}

TEST_F(ActionsTest, ResetAllFiltersStartsTheHistoryAfresh) {
  GainFaderClick(300);
  Button(action::NextFilter);
  TypeButton(1);
  Button(action::ResetAllFilters);
  Mark();
  Take();
  Button(action::Undo);
  EXPECT_EQ(Told(Take(), action::Undo), Params{});
  EXPECT_FALSE(Designed());
  EXPECT_EQ(plug->mCurrentFilter, 0);
  EXPECT_EQ(Filter(0), kFresh);
  EXPECT_EQ(Filter(1), kFresh);
}

// A snapshot holds values: editing the filter after it was recorded does not change it.
TEST_F(ActionsTest, UndoRestoresOnlyTheSnapshotFilter) {
  Button(action::NextFilter); // 1
  GainFaderClick(300);        // filter 1 edited
  Button(action::NextFilter); // 2
  GainFaderClick(120);        // filter 2 edited
  Button(action::Undo);       // filter 2 before the edit, current
  Button(action::Undo);       // filter 1 as edited, current
  EXPECT_EQ(plug->mCurrentFilter, 1);
  EXPECT_EQ(Filter(1).gain, FaderValueAt(300));
  EXPECT_EQ(Filter(2), kFresh);
  EXPECT_EQ(Filter(0), kFresh);
  Button(action::Undo); // filter 1 before its edit
  EXPECT_EQ(Filter(1), kFresh);
  EXPECT_EQ(plug->mGainFader->GetValue(), 0.5);
  EXPECT_EQ(Param(action::Gain), 0.5);
}
