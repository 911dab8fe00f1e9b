// The host state block in process: the fresh block byte for byte, round trips of both layouts,
// every truncation refused whole, stored values out of range, the settings the reader takes or
// leaves and the writer saves, and the sweep after a load.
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
#include "tests/support/Digest.h"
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

// Cut anywhere, a block of either layout is refused whole: -1, and nothing of the plug-in
// changes (filters, current filter, name, settings, parameters, undo history, coefficients,
// filter states, the editor's read-outs).
TEST_F(StateChunkTest, EveryTruncationIsRefusedAndChangesNothing) {
  IPlugEffect& p = *mPlug;
  ASSERT_EQ(Read(p, Encode(Distinct(0.5))), 3500);
  // An undo history of several entries, a filter changed since, and some audio through it.
  for (int i = 0; i < 3; ++i) {
    p.mFilterGain[p.mCurrentFilter] = 0.1 * (i + 1);
    p.undo_add();
  }
  p.RaschetKoef();
  std::strcpy(p.mPresetName, "kept");
  statetest::Run(p, 64);
  const std::vector<uint8_t> before = statetest::Snapshot(p);
  for (bool currentLayout : {true, false}) {
    const std::vector<uint8_t> full = Encode(Distinct(0.05), currentLayout);
    for (int len = 0; len < static_cast<int>(full.size()); ++len) {
      SCOPED_TRACE(testing::Message() << "current layout " << currentLayout << " length " << len);
      const std::vector<uint8_t> cut(full.begin(), full.begin() + len);
      ASSERT_EQ(Read(p, cut), -1);
      ASSERT_EQ(statetest::Snapshot(p), before);
    }
    // At a start behind the chunk's end, or cut one byte short behind other bytes.
    std::vector<uint8_t> behind(8, 0xA5);
    behind.insert(behind.end(), full.begin(), full.end() - 1);
    EXPECT_EQ(Read(p, behind, 8), -1);
    EXPECT_EQ(Read(p, full, static_cast<int>(full.size()) + 1), -1);
    EXPECT_EQ(statetest::Snapshot(p), before);
  }
}

// The refused block really changes nothing: an instance that read a 3-byte or a 1000-byte
// block sounds, from then on, exactly like its twin that read nothing (no redesign, no reset of
// the filter states), and keeps its name.
TEST_F(StateChunkTest, RefusedBlockLeavesTheSoundAsItWas) {
  const std::vector<uint8_t> full = Encode(Distinct(0.05));
  for (size_t len : {3u, 1000u, 3499u}) {
    SCOPED_TRACE(len);
    IPlugEffect p{IPlugInstanceInfo{}}, twin{IPlugInstanceInfo{}};
    for (IPlugEffect* q : {&p, &twin}) {
      ASSERT_EQ(Read(*q, Encode(Distinct(0.5))), 3500);
      statetest::Run(*q, 100); // filter states away from rest
      std::strcpy(q->mPresetName, "old");
    }
    EXPECT_EQ(Read(p, std::vector<uint8_t>(full.begin(), full.begin() + len)), -1);
    EXPECT_STREQ(p.mPresetName, "old");
    EXPECT_EQ(statetest::Run(p, 256), statetest::Run(twin, 256));
  }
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
    // The cut-off comes from the setting held into 0..1.
    EXPECT_EQ(mPlug->mCrossfeedFreq,
              100.0 * std::pow(10.0, 1.60206 * std::clamp(c.crossfeed, 0.0, 1.0)));
    ASSERT_NE(mPlug->mFilterNumberEntry, nullptr);
    EXPECT_STREQ(mPlug->mFilterNumberEntry->mDisplayText.Get(), c.box);
    EXPECT_TRUE(mPlug->mFilterNumberEntry->RedrawRequested());
    EXPECT_EQ(mPlug->mFilterLed->IsHidden(), c.ledHidden);
  }
}

// The C library's pow at run time, as the plug-in calls it (a call on constants would be
// folded by the compiler with its own exactly rounded arithmetic, which the Windows builds' C
// library does not always match to the last bit).
double RuntimePow(double base, double exponent) {
  volatile double e = exponent;
  return std::pow(base, e);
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
    const double d = -6.0 * (1.0 - std::min(c.norm, 1.0)); // held: never above 0 dB
    EXPECT_EQ(mPlug->mOutputGain, RuntimePow(10.0, d / 20.0));
    EXPECT_EQ(mPlug->mSweepAmpTarget, RuntimePow(10.0, (0.6 - 1.0) * 5.0));
    EXPECT_EQ(mPlug->mBypassAmp, RuntimePow(10.0, (0.3 - 1.0) * 3.0));
    const double f = 20.0 * RuntimePow(10.0, 3.0 * 0.2);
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

// Host automation stays in the parameters: the filter and the sound keep their values, and so
// does the saved block: at the positions the reader takes into what the sound follows it holds
// the plug-in's own settings, so the restored instance sounds as the saved one did. The gain
// position, which the reader passes over, keeps the host's value.
TEST_F(StateChunkTest, AutomationReachesNeitherTheSoundNorTheSavedSettings) {
  IPlugEffect& p = *mPlug;
  IPlugEffect reference{IPlugInstanceInfo{}};
  const double gainBefore = p.mFilterGain[0];
  const std::vector<uint8_t> fresh = Write(p);
  const struct {
    int slot;
    double value;
  } automation[] = {{0, 0.3}, {1, 0.5}, {2, 0.9}, {3, 0.9}, {5, 0.1},
                    {6, 0.2}, {7, 1.0}, {8, 1.0}, {9, 1.0}, {10, 0.5}};
  for (const auto& a : automation) {
    p.GetParam(a.slot)->Set(a.value);
    p.OnParamChange(a.slot);
  }
  EXPECT_EQ(p.mFilterGain[0], gainBefore);
  EXPECT_EQ(p.mSweepVolume, 0.8);
  EXPECT_EQ(statetest::Run(p, 128), statetest::Run(reference, 128));
  const std::vector<uint8_t> block = Write(p);
  // Only the positions that no sound follows carry the host's values: 3 and 4 (passed over),
  // 8 and 10 (the radio copies).
  for (int k = 0; k < kNumParams; ++k) {
    double stored, was;
    std::memcpy(&stored, block.data() + tressel::kStateParamsOffset + 8 * k, 8);
    std::memcpy(&was, fresh.data() + tressel::kStateParamsOffset + 8 * k, 8);
    const bool hostValue = k == 3 || k == 4 || k == 8 || k == 10;
    EXPECT_EQ(stored, hostValue ? Param(p, k) : was) << "position " << k;
  }
  EXPECT_TRUE(
      std::equal(block.begin(), block.begin() + tressel::kStateParamsOffset, fresh.begin()));

  IPlugEffect restored{IPlugInstanceInfo{}};
  ASSERT_EQ(Read(restored, block), 3500);
  EXPECT_EQ(restored.mSweepVolume, 0.8);
  EXPECT_EQ(restored.mMode, ModeEQ);
  EXPECT_EQ(restored.mFilterGain[0], gainBefore);
  EXPECT_EQ(Param(restored, 7), ModeEQ);
  EXPECT_EQ(Param(restored, 3), 0.9);
  EXPECT_EQ(statetest::Run(restored, 256, 0.4), statetest::Run(reference, 256, 0.4));
  EXPECT_EQ(Write(restored), block);
}

// Settings that the plug-in holds apart from their parameters (a preset's value outside the
// fader's range, the clip lamp's gain below the fader's 0) are saved as the plug-in plays them.
TEST_F(StateChunkTest, SavedSettingsAreThoseThePlugInPlays) {
  IPlugEffect& p = *mPlug;
  {
    WDL_MutexLock lock(p.GetMutex());
    p.mOutputGainNorm = -0.0034;
    p.mBypassVolume = 0.25;
  }
  const std::vector<uint8_t> block = Write(p);
  double stored[2];
  std::memcpy(&stored[0], block.data() + tressel::kStateParamsOffset + 8 * 6, 8);
  std::memcpy(&stored[1], block.data() + tressel::kStateParamsOffset + 8 * 1, 8);
  EXPECT_EQ(stored[0], -0.0034);
  EXPECT_EQ(stored[1], 0.25);
  EXPECT_EQ(Param(p, 6), 1.0);
}

// A load in the middle of a running sweep glide ends it: the sweep stands at the loaded
// frequency from the first frame on and stays there (state reader and preset file alike).
TEST_F(StateChunkTest, LoadEndsARunningSweepGlide) {
  IPlugEffect& p = *mPlug;
  const std::string preset = mDocs.Path() + "/low.hdp";
  StateValues v = Fresh();
  v.params[2] = 0.3; // 20 * 10^0.9 Hz
  v.params[7] = ModeSweep;
  const double loaded = 20.0 * std::pow(10.0, 3.0 * 0.3);
  ASSERT_EQ(Read(p, Encode(v)), 3500);
  mPlatform.QueueFilePromptAnswer(preset);
  p.from_GUI(action::Save);
  for (bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "preset file" : "state block");
    {
      WDL_MutexLock lock(p.GetMutex());
      p.mSweepFreqTarget = 5000.0; // as the sweep fader sets it: a 1000-frame glide
    }
    statetest::Run(p, 300);
    ASSERT_GT(p.mSweepFreqSteps, 0);
    if (fromFile) {
      mPlatform.QueueFilePromptAnswer(preset);
      p.from_GUI(action::Load);
    } else {
      ASSERT_EQ(Read(p, Encode(v)), 3500);
    }
    for (int block = 0; block < 10; ++block) {
      statetest::Run(p, 100);
      ASSERT_EQ(p.mSweepFreq, loaded) << "after " << 100 * (block + 1) << " frames";
    }
    EXPECT_EQ(p.mSweepFreqSteps, 0);
  }
}

// The default preset holds the fresh block: restoring it brings the fresh state back; a preset
// whose stored block is short fails and changes nothing.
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
  ASSERT_EQ(Read(p, Encode(Distinct(0.5))), 3500);
  p.undo_add();
  const std::vector<uint8_t> before = statetest::Snapshot(p);
  EXPECT_FALSE(p.RestorePreset(0));
  EXPECT_EQ(statetest::Snapshot(p), before);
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

// Golden digests of what a restore derives and plays: the snapshot of everything a read may
// change, then blocks in the stored mode and in the equalizer with the crossfeed at several
// rates. The blocks: busy settings in the sweep and the bypass mode, and global settings outside
// 0..1 (held), the output gain below the lowest the plug-in stores and NaN.
TEST_F(StateChunkTest, RestoredBlocksDeriveAndPlayTheGoldenBits) {
  const double kNaN = std::nan("");
  const struct {
    double shift;
    bool ownGlobals;
    // Sweep volume, bypass volume, sweep position, crossfeed and output gain settings.
    double globals[5];
    const char* digest;
  } blocks[] = {
      // Per C library (testsupport::Golden): glibc, mingw-w64 x64, mingw-w64 x86.
      {0.37,
       false,
       {},
       testsupport::Golden("0xf47db69d514c22f3", "0x317f6e5a7b382c4a", "0x317f6e5a7b382c4a")},
      {0.6,
       false,
       {},
       testsupport::Golden("0x696e34255e54727e", "0x659e0263d6a395c2", "0x659e0263d6a395c2")},
      {0.12,
       true,
       {1.7, -0.3, kNaN, 2.0, -0.05},
       testsupport::Golden("0x23061eff9ce0f920", "0x369a61c0803bde67", "0xb5ed933c68a61926")},
      {0.81,
       true,
       {kNaN, 1.0000001, -4.0, -0.25, 0.99999999},
       testsupport::Golden("0x36a07c03896a5c74", "0x78630ed5cc0c6938", "0xe9681d3b911c1429")},
      {0.45,
       true,
       {0.0, 0.0, 1.0, 1.0, kNaN},
       testsupport::Golden("0x6bb9f35fdc5d0cb5", "0x9d60bf62f55faf35", "0x34d055d883a77615")},
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.shift);
    StateValues v = Distinct(b.shift);
    if (b.ownGlobals) {
      const int positions[5] = {0, 1, 2, 5, 6};
      for (int k = 0; k < 5; ++k)
        v.params[positions[k]] = b.globals[k];
    }
    IPlugEffect p{IPlugInstanceInfo{}};
    ASSERT_EQ(Read(p, Encode(v)), 3500);
    testsupport::Digest d;
    const std::vector<uint8_t> snapshot = statetest::Snapshot(p);
    d.Array(snapshot.data(), snapshot.size());
    const std::vector<double> stored = statetest::Run(p, 700);
    d.Array(stored.data(), stored.size());
    p.mMode = ModeEQ;
    p.mCrossfeedOn = 1.0;
    for (double rate : {44100.0, 48000.0, 96000.0}) {
      p.SetSampleRate(rate);
      p.Reset();
      const std::vector<double> played = statetest::Run(p, 700);
      d.Array(played.data(), played.size());
    }
    EXPECT_EQ(d.Hex(), b.digest);
  }
}

} // namespace
