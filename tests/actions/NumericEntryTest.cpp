// The four entry boxes: what a typed text selects or stores, what the box shows afterwards,
// and that a refused text leaves everything (the undo ring included) as it was. The same table
// runs again with the process in a comma-decimal locale: numbers are read the "C" way.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "editor/IMyFaderControl.h"
#include "tests/actions/ActionsFixture.h"
#include "tests/support/Digest.h"
#include "tests/support/EntryGoldens.h"
#include "tests/wdl/CommaLocale.h"

using Settings = actionstest::FilterSettings;
using Params = std::set<int>;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
double Freq(double hz) {
  return std::log10(hz / 20.0) / 3.0;
}
double Q(double q) {
  return std::log10(10.0 * q) / 2.3010299956639813;
}

struct Entry {
  int box;
  const char* typed;
  // FilterNumberEntry: the selected index, or -1 when refused. Value boxes: the stored
  // encoding, or kNone when nothing is stored.
  double expected;
};

const Entry kEntries[] = {
    // The filter number: one digit 1..9, or two digits not both 0 (the rest ignored).
    {action::FilterNumberEntry, "7", 6},
    {action::FilterNumberEntry, "07", 6},
    {action::FilterNumberEntry, "123", 11},
    {action::FilterNumberEntry, "99", 98},
    {action::FilterNumberEntry, "10", 9},
    {action::FilterNumberEntry, "1", 0},
    {action::FilterNumberEntry, "0", -1},
    {action::FilterNumberEntry, "00", -1},
    {action::FilterNumberEntry, "009", -1},
    {action::FilterNumberEntry, " 7", -1},
    {action::FilterNumberEntry, "7 ", -1},
    {action::FilterNumberEntry, "7a", -1},
    {action::FilterNumberEntry, "a7", -1},
    {action::FilterNumberEntry, "-7", -1},
    {action::FilterNumberEntry, "", -1},
    // Frequency in Hz, 20..20000.
    {action::FrequencyEntry, "1000", 0.5663233347786729},
    {action::FrequencyEntry, "1e3", 0.5663233347786729},
    {action::FrequencyEntry, "0x3e8", 0.5663233347786729},
    {action::FrequencyEntry, " \t1000", 0.5663233347786729},
    {action::FrequencyEntry, "100Hz", Freq(100.0)},
    {action::FrequencyEntry, "1.5e2x", Freq(150.0)},
    {action::FrequencyEntry, "10", 0.0},
    {action::FrequencyEntry, "25000", 1.0},
    {action::FrequencyEntry, "1e999", 1.0},
    {action::FrequencyEntry, "inf", 1.0},
    {action::FrequencyEntry, "-INFINITY", 0.0},
    {action::FrequencyEntry, "nan", kNone},
    {action::FrequencyEntry, "NAN(12)", kNone},
    {action::FrequencyEntry, "", kNone},
    {action::FrequencyEntry, "   ", kNone},
    {action::FrequencyEntry, "abc", kNone},
    {action::FrequencyEntry, "Hz100", kNone},
    {action::FrequencyEntry, "- 5", kNone},
    {action::FrequencyEntry, ".", kNone},
    // Gain in dB, -20..20.
    {action::GainEntry, "-6", 0.35},
    {action::GainEntry, "0", 0.5},
    {action::GainEntry, "1.5", 21.5 / 40.0},
    {action::GainEntry, "1,5", 21.0 / 40.0}, // reads 1: the comma ends the number in every locale
    {action::GainEntry, "+3dB", 23.0 / 40.0},
    {action::GainEntry, "30", 1.0},
    {action::GainEntry, "-40", 0.0},
    {action::GainEntry, "-0x1p2", 16.0 / 40.0},
    {action::GainEntry, "dB", kNone},
    // Q, 0.1..20.
    {action::QEntry, "1", 0.43458798967609363},
    {action::QEntry, "0.05", 0.0},
    {action::QEntry, "20", 1.0},
    {action::QEntry, "99", 1.0},
    {action::QEntry, "0x1p3", Q(8.0)},
    {action::QEntry, ".5", Q(0.5)},
    {action::QEntry, "-nan", kNone},
};

} // namespace

class NumericEntryTest : public ActionsTest {
protected:
  AlgDisplayN* BoxOf(int action) {
    switch (action) {
    case action::FilterNumberEntry:
      return plug->mFilterNumberEntry;
    case action::FrequencyEntry:
      return plug->mFrequencyEntry;
    case action::GainEntry:
      return plug->mGainEntry;
    default:
      return plug->mQEntry;
    }
  }

  void RunTable() {
    for (const Entry& e : kEntries) {
      SCOPED_TRACE("box " + std::to_string(e.box) + ", typed '" + e.typed + "'");
      // Start: filter 3 current and active, a history with a step to redo.
      Button(action::ResetAllFilters);
      Button(action::NextFilter);
      Button(action::NextFilter);
      GainFaderClick(300);
      Button(action::ResetCurrentFilter);
      Button(action::Undo);
      const Settings before = Current();
      const int cursor = plug->mUndoCursor, top = plug->mUndoTop;
      ASSERT_EQ(before.gain, FaderValueAt(300));
      ASSERT_EQ(top, cursor + 1);
      ASSERT_TRUE(LampShown());
      Mark();
      Take();
      Type(BoxOf(e.box), e.typed);
      const auto log = Take();
      const bool accepted =
          e.box == action::FilterNumberEntry ? e.expected >= 0 : !std::isnan(e.expected);
      if (e.box == action::FilterNumberEntry) {
        const int index = accepted ? static_cast<int>(e.expected) : 2;
        EXPECT_EQ(plug->mCurrentFilter, index);
        // Accepted: the box keeps the typed text; refused: it shows the current number again.
        EXPECT_STREQ(plug->mFilterNumberEntry->mDisplayText.Get(), accepted ? e.typed : "3");
        EXPECT_EQ(LampShown(), index == 2);
        EXPECT_EQ(plug->mGainFader->GetValue(), index == 2 ? before.gain : 0.5);
        EXPECT_EQ(Told(log, action::FilterNumberEntry),
                  accepted && index != 2 ? Params{action::Gain} : Params{});
        EXPECT_FALSE(Designed()); // no filter changed
      } else {
        Settings after = before;
        if (accepted) {
          double& field = e.box == action::FrequencyEntry ? after.freq
                          : e.box == action::GainEntry    ? after.gain
                                                          : after.width;
          field = e.expected;
        }
        EXPECT_EQ(Current(), after);
        EXPECT_STREQ(BoxOf(e.box)->mDisplayText.Get(), "");
        EXPECT_EQ(LampShown(), after.gain != 0.5);
        EXPECT_EQ(plug->mGainFader->GetValue(), after.gain);
        EXPECT_EQ(plug->mWidthFader->GetValue(), after.width);
        EXPECT_EQ(Param(action::Gain), after.gain);
        EXPECT_EQ(Param(action::Width), after.width);
        Params told;
        if (e.box == action::GainEntry && after.gain != before.gain) told = {action::Gain};
        if (e.box == action::QEntry && after.width != before.width) told = {action::Width};
        EXPECT_EQ(Told(log, e.box), told);
        EXPECT_EQ(Designed(), accepted);
        EXPECT_EQ(PresetNameCleared(), accepted);
      }
      // Exactly one entry when accepted, none when refused (the redo branch stays then).
      EXPECT_EQ(plug->mUndoCursor, accepted ? cursor + 1 : cursor);
      EXPECT_EQ(plug->mUndoTop, accepted ? cursor + 1 : top);
      if (accepted) {
        const int s = plug->mUndoCursor;
        EXPECT_EQ(plug->mUndoFilter[s], plug->mCurrentFilter);
        EXPECT_EQ(plug->mUndoFreq[s], Current().freq);
        EXPECT_EQ(plug->mUndoGain[s], Current().gain);
        EXPECT_EQ(plug->mUndoWidth[s], Current().width);
      }
    }
  }
};

TEST_F(NumericEntryTest, TypedTextsTable) {
  RunTable();
}

TEST_F(NumericEntryTest, TypedTextsTableUnderACommaDecimalLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!tressel_test::SetCommaDecimalLocale()) GTEST_SKIP() << "no comma-decimal locale here";
  RunTable();
  // The process locale is left as the host set it.
  EXPECT_TRUE(tressel_test::NumericLocaleUsesComma());
  std::setlocale(LC_NUMERIC, previous.c_str());
}

// The golden table shared with the filter-list import, typed into the three value boxes: the
// same settings bits.
TEST_F(NumericEntryTest, GoldenTableStoresTheGoldenSettings) {
  testsupport::Digest d;
  for (const char* typed : testsupport::kFrequencyTexts) {
    Type(plug->mFrequencyEntry, typed);
    d.Value(plug->mFilterFreq[0]);
  }
  for (const char* typed : testsupport::kGainTexts) {
    Type(plug->mGainEntry, typed);
    d.Value(plug->mFilterGain[0]);
  }
  for (const char* typed : testsupport::kQTexts) {
    Type(plug->mQEntry, typed);
    d.Value(plug->mFilterWidth[0]);
  }
  EXPECT_EQ(d.Hex(), testsupport::kEntryGoldenDigest);
}

TEST_F(NumericEntryTest, GainEntryTogglesTheFilterLamp) {
  ASSERT_FALSE(LampShown());
  Type(plug->mGainEntry, "3");
  EXPECT_TRUE(LampShown());
  Type(plug->mGainEntry, "0");
  EXPECT_EQ(plug->mFilterGain[0], 0.5);
  EXPECT_FALSE(LampShown());
  // Undo brings the 3 dB back, lamp and all.
  Button(action::Undo);
  EXPECT_EQ(plug->mFilterGain[0], 23.0 / 40.0);
  EXPECT_TRUE(LampShown());
}
