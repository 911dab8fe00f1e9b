// The host state block in process: the fresh block byte for byte, round trips of both layouts,
// every truncation, stored values out of range, and the settings the reader takes or leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/AlgDisplayN.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/iplug/IPlugPreset.h"
#include "tests/state/StateTestSupport.h"
#include "tests/wdl/CommaLocale.h"

namespace {

using statetest::Encode;
using statetest::Param;
using statetest::Read;
using statetest::StateValues;
using statetest::Write;

// The values of a freshly constructed instance.
StateValues Fresh() {
  StateValues s;
  for (int i = 0; i < kMaxFilters; ++i) {
    s.freq[i] = 0.5;
    s.gain[i] = 0.5;
    s.width[i] = 0.85;
    s.channel[i] = 0;
    s.type[i] = 0;
  }
  const double params[11] = {0.8, 1.0, 0.5, 0.5, 0.85, 0.5, 1.0, 0.5, 0.0, 0.0, 0.0};
  std::copy(params, params + 11, s.params);
  return s;
}

// Values that differ from the fresh ones in every field, all inside the parameters' ranges.
StateValues Distinct(double shift) {
  StateValues s;
  for (int i = 0; i < kMaxFilters; ++i) {
    s.freq[i] = std::fmod(0.1 + shift + i * 0.0071, 1.0);
    s.gain[i] = std::fmod(0.2 + shift + i * 0.0043, 1.0);
    s.width[i] = std::fmod(0.3 + shift + i * 0.0029, 1.0);
    s.channel[i] = (i + static_cast<int>(shift * 10) + 1) % 3;
    s.type[i] = 4 * ((i + static_cast<int>(shift * 10) + 1) % 3);
  }
  s.current = 17 + static_cast<int>(shift * 10);
  std::snprintf(s.name, sizeof(s.name), "Preset %.2f", shift);
  const double params[11] = {0.61, 0.42, 0.33, 0.25, 0.75, 0.15, 0.7, 0.0, 1.0, 1.0, 0.5};
  for (int i = 0; i < 11; ++i)
    s.params[i] = std::fmod(params[i] + shift, 1.0);
  s.params[7] = shift < 0.5 ? 0.0 : 1.0;
  return s;
}

// The plug-in's own settings as the reader takes them, by position of the parameter block.
double* Setting(IPlugEffect& p, int position) {
  switch (position) {
  case 0:
    return &p.mSweepVolume;
  case 1:
    return &p.mBypassVolume;
  case 2:
    return &p.mSweepPosition;
  case 5:
    return &p.mCrossfeed;
  case 6:
    return &p.mOutputGainNorm;
  case 7:
    return &p.mMode;
  case 8:
    return &p.mChannelSelect;
  case 9:
    return &p.mCrossfeedOn;
  case 10:
    return &p.mFilterTypeSelect;
  default:
    return nullptr;
  }
}

class StateChunkTest : public coretest::PlugFixture {};

// The fresh instance writes exactly this block: tag, the fresh bank, filter 0, an empty name,
// the parameters' initial values.
TEST_F(StateChunkTest, FreshBlockIsTheGoldenBytes) {
  const std::vector<uint8_t> golden = Encode(Fresh());
  ASSERT_EQ(golden.size(), 3500u);
  const uint8_t head[12] = {0x2B, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
  EXPECT_EQ(std::memcmp(golden.data(), head, sizeof(head)), 0);
  // Width 0.85 of filter 0, then the first parameter value 0.8.
  const uint8_t width[8] = {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xEB, 0x3F};
  const uint8_t sweepVolume[8] = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xE9, 0x3F};
  EXPECT_EQ(std::memcmp(golden.data() + 1588, width, 8), 0);
  EXPECT_EQ(std::memcmp(golden.data() + 3228, sweepVolume, 8), 0);
  EXPECT_EQ(Write(*mPlug), golden);
  EXPECT_EQ(State(), golden);
}

// Round trips of both layouts at start 0 and behind other bytes restore every field.
TEST_F(StateChunkTest, BothLayoutsRoundTripAtAnyStart) {
  const StateValues a = Distinct(0.05);
  for (bool currentLayout : {true, false}) {
    for (int start : {0, 8, 1001}) {
      SCOPED_TRACE(testing::Message() << "current layout " << currentLayout << " start " << start);
      IPlugEffect p{IPlugInstanceInfo{}};
      std::vector<uint8_t> bytes(start, 0xA5);
      const std::vector<uint8_t> block = Encode(a, currentLayout);
      bytes.insert(bytes.end(), block.begin(), block.end());
      bytes.push_back(0x77); // bytes after the block are not read
      EXPECT_EQ(Read(p, bytes, start), start + static_cast<int>(block.size()));
      EXPECT_EQ(std::memcmp(p.mFilterFreq, a.freq, sizeof(a.freq)), 0);
      EXPECT_EQ(std::memcmp(p.mFilterGain, a.gain, sizeof(a.gain)), 0);
      EXPECT_EQ(std::memcmp(p.mFilterWidth, a.width, sizeof(a.width)), 0);
      EXPECT_EQ(std::memcmp(p.mFilterChannel, a.channel, sizeof(a.channel)), 0);
      EXPECT_EQ(std::memcmp(p.mFilterType, a.type, sizeof(a.type)), 0);
      EXPECT_EQ(p.mCurrentFilter, a.current);
      EXPECT_STREQ(p.mPresetName, currentLayout ? a.name : "");
      for (int i = 0; i < kNumParams; ++i) {
        if (double* s = Setting(p, i)) {
          EXPECT_EQ(*s, a.params[i]) << "position " << i;
        }
        EXPECT_EQ(Param(p, i), a.params[i]) << "parameter " << i;
      }
      std::vector<uint8_t> rewritten = Encode(a);
      if (!currentLayout) std::memset(rewritten.data() + 3176, 0, 52);
      EXPECT_EQ(Write(p), rewritten);
    }
  }
}

// Cut anywhere, a block gives exactly the fields that fit whole (in order) and returns -1.
TEST_F(StateChunkTest, EveryTruncationOfBothLayouts) {
  const StateValues before = Distinct(0.5), after = Distinct(0.05);
  IPlugEffect& p = *mPlug;
  for (bool currentLayout : {true, false}) {
    const std::vector<uint8_t> full = Encode(after, currentLayout);
    const std::vector<uint8_t> reset = Encode(before);
    const int o = currentLayout ? 4 : 0; // offset of the first frequency
    const int ends[6] = {o + 792, o + 1584, o + 2376, o + 2772, o + 3168, o + 3172};
    const int params = currentLayout ? 3228 : 3172;
    for (int len = 0; len <= static_cast<int>(full.size()); ++len) {
      SCOPED_TRACE(testing::Message() << "current layout " << currentLayout << " length " << len);
      ASSERT_EQ(Read(p, reset), 3500);
      p.undo_add();
      const std::vector<uint8_t> cut(full.begin(), full.begin() + len);
      const int r = Read(p, cut);
      ASSERT_EQ(r, len == static_cast<int>(full.size()) ? len : -1);
      auto has = [&](int end) { return len >= end; };
      ASSERT_EQ(std::memcmp(p.mFilterFreq, has(ends[0]) ? after.freq : before.freq, 792), 0);
      ASSERT_EQ(std::memcmp(p.mFilterGain, has(ends[1]) ? after.gain : before.gain, 792), 0);
      ASSERT_EQ(std::memcmp(p.mFilterWidth, has(ends[2]) ? after.width : before.width, 792), 0);
      ASSERT_EQ(std::memcmp(p.mFilterChannel, has(ends[3]) ? after.channel : before.channel, 396),
                0);
      ASSERT_EQ(std::memcmp(p.mFilterType, has(ends[4]) ? after.type : before.type, 396), 0);
      ASSERT_EQ(p.mCurrentFilter, has(ends[5]) ? after.current : before.current);
      ASSERT_STREQ(p.mPresetName, currentLayout && len >= 3228 ? after.name : "");
      for (int i = 0; i < kNumParams; ++i) {
        const bool fits = len >= params + 8 * (i + 1);
        if (double* s = Setting(p, i)) {
          ASSERT_EQ(*s, fits ? after.params[i] : before.params[i]);
        }
        // The parameter at which the block runs short is set to 0; the later ones keep theirs.
        const bool shortHere = len >= params && (len - params) / 8 == i;
        const double expected = fits ? after.params[i] : shortHere ? 0.0 : before.params[i];
        ASSERT_EQ(Param(p, i), expected) << "parameter " << i;
      }
      // Every read leaves one undo entry, the current filter's snapshot.
      ASSERT_EQ(p.mUndoTop, 0);
      ASSERT_EQ(p.mUndoCursor, 0);
      ASSERT_EQ(p.mUndoFilter[0], p.mCurrentFilter);
      ASSERT_EQ(p.mUndoGain[0], p.mFilterGain[p.mCurrentFilter]);
    }
  }
}

// A 3-byte block reads nothing, yet the coefficients are designed anew from the members as they
// stand: the sound equals that of an instance that read the same values whole.
TEST_F(StateChunkTest, ShortBlockStillRedesigns) {
  IPlugEffect& p = *mPlug;
  StateValues v = Fresh();
  v.gain[0] = 0.9;
  v.freq[0] = 0.4;
  p.mFilterGain[0] = 0.9; // changed without a design
  p.mFilterFreq[0] = 0.4;
  std::strcpy(p.mPresetName, "old");
  EXPECT_EQ(Read(p, {0x2B, 0x02, 0x00}), -1);
  EXPECT_STREQ(p.mPresetName, "");
  IPlugEffect q{IPlugInstanceInfo{}};
  ASSERT_EQ(Read(q, Encode(v)), 3500);
  EXPECT_EQ(statetest::Run(p, 256), statetest::Run(q, 256));
  IPlugEffect fresh{IPlugInstanceInfo{}};
  EXPECT_NE(statetest::Run(q, 256), statetest::Run(fresh, 256));
}

// Stored values the reader holds or leaves: the current filter clamped, a setting taken as
// stored while its parameter is clamped, the number box and the filter lamp following.
TEST_F(StateChunkTest, StoredValuesOutsideTheirRanges) {
  struct Case {
    int32_t current;
    double crossfeed;
    double gainOfCurrent;
    int expectCurrent;
    const char* box;
    bool ledHidden;
  };
  const Case cases[] = {
      {120, 3.0, 0.5, 98, "99", true},
      {-5, -2.0, 0.7, 0, "1", false},
      {42, 0.25, 0.5, 42, "43", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    StateValues v = Fresh();
    v.current = c.current;
    v.params[5] = c.crossfeed;
    v.gain[c.expectCurrent] = c.gainOfCurrent;
    ASSERT_EQ(Read(*mPlug, Encode(v)), 3500);
    EXPECT_EQ(mPlug->mCurrentFilter, c.expectCurrent);
    EXPECT_EQ(mPlug->mCrossfeed, c.crossfeed);
    EXPECT_EQ(Param(*mPlug, 5), std::clamp(c.crossfeed, 0.0, 1.0));
    EXPECT_EQ(mPlug->mCrossfeedFreq, 100.0 * std::pow(10.0, 1.60206 * c.crossfeed));
    ASSERT_NE(mPlug->mFilterNumberEntry, nullptr);
    EXPECT_STREQ(mPlug->mFilterNumberEntry->mDisplayText.Get(), c.box);
    EXPECT_TRUE(mPlug->mFilterNumberEntry->RedrawRequested());
    EXPECT_EQ(mPlug->mFilterLed->IsHidden(), c.ledHidden);
  }
}

// The derived values and the output-gain read-out, in a comma-decimal process locale too.
TEST_F(StateChunkTest, DerivedValuesAndReadout) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool comma = tressel_test::SetCommaDecimalLocale();
  struct Case {
    double norm;
    const char* text;
  };
  for (const Case& c :
       {Case{0.5, "-3.0 dB"}, Case{1.0 - 1e-9, "0.0 dB"}, Case{1.0 - 4e-8, "-0.0 dB"},
        Case{0.0, "-6.0 dB"}, Case{1.5, "0.0 dB"} /* above 0 dB reads as 0 */}) {
    SCOPED_TRACE(c.norm);
    StateValues v = Fresh();
    v.params[0] = 0.6;
    v.params[1] = 0.3;
    v.params[2] = 0.2;
    v.params[6] = c.norm;
    ASSERT_EQ(Read(*mPlug, Encode(v)), 3500);
    EXPECT_STREQ(mPlug->mOutputGainString, c.text);
    EXPECT_STREQ(mPlug->mOutputGainText->GetTextString(), c.text);
    const double d = -6.0 * (1.0 - c.norm);
    EXPECT_EQ(mPlug->mOutputGain, std::pow(10.0, d / 20.0));
    EXPECT_EQ(mPlug->mSweepAmpTarget, std::pow(10.0, (0.6 - 1.0) * 5.0));
    EXPECT_EQ(mPlug->mBypassAmp, std::pow(10.0, (0.3 - 1.0) * 3.0));
    const double f = 20.0 * std::pow(10.0, 3.0 * 0.2);
    EXPECT_EQ(mPlug->mSweepFreqTarget, f);
    EXPECT_EQ(mPlug->mSweepFreq, f);
    EXPECT_EQ(mPlug->mSweepFreqLast, f);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no comma-decimal locale available; checked in the C locale";
}

// The name survives save and restore although the restore designs (which empties it); a later
// sample-rate change that designs again empties it, as every design does.
TEST_F(StateChunkTest, PresetNameSurvivesRestoreUntilTheNextDesign) {
  StateValues v = Fresh();
  std::memset(v.name, 'x', sizeof(v.name)); // no terminator: the first 51 characters
  ASSERT_EQ(Read(*mPlug, Encode(v)), 3500);
  EXPECT_EQ(std::string(mPlug->mPresetName), std::string(51, 'x'));
  EXPECT_EQ(std::string(mPlug->mPresetNameText->GetTextString()), std::string(51, 'x'));
  std::strcpy(v.name, "Studio");
  std::memcpy(v.name + 7, "junk", 4); // bytes behind the terminator carry no meaning
  ASSERT_EQ(Read(*mPlug, Encode(v)), 3500);
  IPlugEffect q{IPlugInstanceInfo{}};
  ASSERT_EQ(Read(q, Write(*mPlug)), 3500);
  EXPECT_STREQ(q.mPresetName, "Studio");
  // Restored before the host's first sample-rate setup: the design of that setup empties it.
  q.SetSampleRate(48000.0);
  q.Reset();
  EXPECT_STREQ(q.mPresetName, "");
}

// Host automation stays in the parameters: the filter and the sound keep their values, the saved
// block carries the host's values, and restoring it moves the settings of the position table.
TEST_F(StateChunkTest, AutomationReachesTheBlockNotTheSound) {
  IPlugEffect& p = *mPlug;
  IPlugEffect reference{IPlugInstanceInfo{}};
  const double gainBefore = p.mFilterGain[0];
  p.GetParam(3)->Set(0.9); // "Gain"
  p.OnParamChange(3);
  p.GetParam(0)->Set(0.3); // "Sweep signal volume"
  p.OnParamChange(0);
  EXPECT_EQ(p.mFilterGain[0], gainBefore);
  EXPECT_EQ(p.mSweepVolume, 0.8);
  EXPECT_EQ(statetest::Run(p, 128), statetest::Run(reference, 128));
  const std::vector<uint8_t> block = Write(p);
  double stored[2];
  std::memcpy(stored, block.data() + tressel::kStateParamsOffset, sizeof(stored));
  EXPECT_EQ(stored[0], 0.3);
  ASSERT_EQ(Read(reference, block), 3500);
  EXPECT_EQ(reference.mSweepVolume, 0.3);
  EXPECT_EQ(reference.mFilterGain[0], gainBefore);
  EXPECT_EQ(Param(reference, 3), 0.9);
}

// The default preset holds the fresh block: restoring it brings the fresh state back; a preset
// whose stored block is short fails and leaves the state as the reader left it.
TEST_F(StateChunkTest, PresetRestore) {
  IPlugEffect& p = *mPlug;
  ASSERT_EQ(p.NPresets(), 1);
  ASSERT_EQ(Read(p, Encode(Distinct(0.05))), 3500);
  ASSERT_TRUE(p.RestorePreset(0));
  EXPECT_EQ(Write(p), Encode(Fresh()));
  EXPECT_EQ(Param(p, 0), 0.8);

  IPreset* preset = p.GetPreset(0);
  ASSERT_NE(preset, nullptr);
  const std::vector<uint8_t> full = Encode(Distinct(0.05));
  const std::vector<uint8_t> cut(full.begin(), full.begin() + 900);
  preset->mChunk.Clear();
  preset->mChunk.PutBytes(cut.data(), static_cast<int>(cut.size()));
  EXPECT_FALSE(p.RestorePreset(0));
  EXPECT_EQ(p.mFilterFreq[0], Distinct(0.05).freq[0]); // the frequencies fitted
  EXPECT_EQ(p.mFilterGain[0], 0.5);
}

TEST_F(StateChunkTest, PresetsChangedByHostMarksEveryControl) {
  IGraphics* g = mPlug->GetGUI();
  ASSERT_NE(g, nullptr);
  for (int i = 0; i < g->GetNControls(); ++i)
    g->GetControl(i)->SetClean();
  mPlug->PresetsChangedByHost();
  for (int i = 0; i < g->GetNControls(); ++i)
    EXPECT_TRUE(g->GetControl(i)->IsDirty()) << "control " << i;
}

} // namespace
