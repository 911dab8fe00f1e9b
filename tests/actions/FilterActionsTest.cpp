// The dispatcher's filter actions through the editor: fader steps and release, the radio
// groups, stepping the current filter at the ends of the bank, and the two resets.
#include <gtest/gtest.h>

#include "editor/IMyFaderControl.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButtonsControl.h"
#include "tests/actions/ActionsFixture.h"

using Settings = actionstest::FilterSettings;
using Params = std::set<int>;

namespace {
const Settings kFresh{0.5, 0.5, 0.85, ChannelLR, FilterPK};
} // namespace

// While the fader is held each step designs but records nothing; the release records once.
TEST_F(ActionsTest, GainDragDesignsAtEveryStepAndRecordsOnRelease) {
  IMouseMod left(true);
  struct Step {
    int x;
    bool lamp;
  } steps[] = {{201, true}, {200, false}, {320, true}};
  Press(250, 445);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    Mark();
    Gui()->OnMouseDrag(s.x, 445, &left);
    EXPECT_EQ(plug->mFilterGain[0], FaderValueAt(s.x));
    EXPECT_EQ(LampShown(), s.lamp);
    EXPECT_TRUE(Designed());
    EXPECT_TRUE(PresetNameCleared());
    EXPECT_EQ(plug->mUndoCursor, 0);
  }
  Release(320, 445);
  EXPECT_EQ(plug->mUndoCursor, 1);
  EXPECT_EQ(plug->mUndoGain[1], FaderValueAt(320));
  // The width fader's release stores both values.
  WidthFaderClick(100);
  EXPECT_EQ(Current(), (Settings{0.5, FaderValueAt(320), FaderValueAt(100), ChannelLR, FilterPK}));
  EXPECT_EQ(plug->mUndoCursor, 2);
  EXPECT_EQ(plug->mUndoWidth[2], FaderValueAt(100));
}

// A click on any button of a group records and designs, also on the button already selected.
TEST_F(ActionsTest, RadioGroupsStoreTheCodeRecordAndDesign) {
  struct Case {
    const char* name;
    bool channel;
    int button;
    int32_t code;
  } cases[] = {
      {"channel LR, already selected", true, 0, ChannelLR},
      {"channel L", true, 1, ChannelL},
      {"channel R", true, 2, ChannelR},
      {"channel R again", true, 2, ChannelR},
      {"type PK, already selected", false, 0, FilterPK},
      {"type LS", false, 1, FilterLS},
      {"type HS", false, 2, FilterHS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark();
    const int cursor = plug->mUndoCursor;
    if (c.channel)
      ChannelButton(c.button);
    else
      TypeButton(c.button);
    EXPECT_EQ(c.channel ? plug->mFilterChannel[0] : plug->mFilterType[0], c.code);
    EXPECT_EQ(c.channel ? plug->mChannelSelect : plug->mFilterTypeSelect, 0.5 * c.button);
    EXPECT_EQ(plug->mUndoCursor, cursor + 1);
    EXPECT_EQ(c.channel ? plug->mUndoChannel[cursor + 1] : plug->mUndoType[cursor + 1], c.code);
    EXPECT_TRUE(Designed());
    EXPECT_TRUE(PresetNameCleared());
  }
}

TEST_F(ActionsTest, SteppingStopsAtTheEndsAndStillRecords) {
  struct Case {
    const char* name;
    const char* typed; // selects the starting filter
    int action;
    int expected;
    const char* box;
  } cases[] = {
      {"next from 98", "98", action::NextFilter, 98, "99"},
      {"next at the last filter", "99", action::NextFilter, 98, "99"},
      {"previous from 2", "2", action::PreviousFilter, 0, "1"},
      {"previous at the first filter", "1", action::PreviousFilter, 0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(plug->mFilterNumberEntry, c.typed);
    const int cursor = plug->mUndoCursor;
    Mark();
    plug->mPlots->SetClean();
    Take();
    Button(c.action);
    EXPECT_EQ(plug->mCurrentFilter, c.expected);
    EXPECT_STREQ(plug->mFilterNumberEntry->mDisplayText.Get(), c.box);
    EXPECT_EQ(plug->mUndoCursor, (cursor + 1) % 1000);
    EXPECT_EQ(plug->mUndoFilter[plug->mUndoCursor], c.expected);
    // All filters are alike, so no fader or group moves and the host hears of nothing.
    EXPECT_EQ(Told(Take(), c.action), Params{});
    EXPECT_TRUE(plug->mPlots->RedrawRequested());
    EXPECT_FALSE(Designed());
    EXPECT_FALSE(PresetNameCleared());
  }
}

TEST_F(ActionsTest, SelectingAFilterShowsItsSettings) {
  GainFaderClick(300);
  WidthFaderClick(60);
  ChannelButton(2);
  TypeButton(1);
  Button(action::NextFilter);
  EXPECT_FALSE(LampShown());
  Take();
  Button(action::PreviousFilter);
  EXPECT_EQ(Told(Take(), action::PreviousFilter),
            (Params{action::Gain, action::Width, action::ChannelSelect, action::FilterTypeSelect}));
  EXPECT_TRUE(LampShown());
  EXPECT_EQ(plug->mGainFader->GetValue(), FaderValueAt(300));
  EXPECT_EQ(Param(action::Width), FaderValueAt(60));
  EXPECT_EQ(Param(action::ChannelSelect), 1.0);
  EXPECT_EQ(Param(action::FilterTypeSelect), 0.5);
}

TEST_F(ActionsTest, ResetCurrentFilterKeepsTheNumberBox) {
  Type(plug->mFilterNumberEntry, "05");
  GainFaderClick(300);
  WidthFaderClick(60);
  ChannelButton(1);
  TypeButton(2);
  Button(action::NextFilter);
  GainFaderClick(100); // filter 6 edited: the reset leaves it
  Button(action::PreviousFilter);
  ASSERT_EQ(plug->mCurrentFilter, 4);
  Type(plug->mFilterNumberEntry, "05"); // the box shows the typed text again
  Mark();
  const int cursor = plug->mUndoCursor;
  Take();
  Button(action::ResetCurrentFilter);
  EXPECT_EQ(Told(Take(), action::ResetCurrentFilter),
            (Params{action::Gain, action::Width, action::ChannelSelect, action::FilterTypeSelect}));
  EXPECT_EQ(Filter(4), kFresh);
  EXPECT_EQ(Filter(5).gain, FaderValueAt(100));
  EXPECT_FALSE(LampShown());
  EXPECT_EQ(Param(action::Gain), 0.5);
  EXPECT_EQ(Param(action::Width), 0.85);
  EXPECT_EQ(Param(action::ChannelSelect), 0.0);
  EXPECT_EQ(Param(action::FilterTypeSelect), 0.0);
  EXPECT_STREQ(plug->mFilterNumberEntry->mDisplayText.Get(), "05");
  EXPECT_EQ(plug->mUndoCursor, cursor + 1);
  EXPECT_TRUE(Designed());
  EXPECT_TRUE(PresetNameCleared());

  // Reset all: every filter fresh, filter 1 current and shown, history of one entry.
  GainFaderClick(300);
  Mark();
  Button(action::ResetAllFilters);
  for (int i = 0; i < 99; ++i)
    ASSERT_EQ(Filter(i), kFresh) << i;
  EXPECT_EQ(plug->mCurrentFilter, 0);
  EXPECT_STREQ(plug->mFilterNumberEntry->mDisplayText.Get(), "1");
  EXPECT_EQ(plug->mUndoCursor, plug->mUndoFloor);
  EXPECT_EQ(plug->mUndoTop, plug->mUndoFloor);
  EXPECT_EQ(Param(action::Gain), 0.5);
  EXPECT_TRUE(Designed());
  EXPECT_TRUE(PresetNameCleared());
}
