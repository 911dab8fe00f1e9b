// A freshly constructed instance: its state, its host parameters and its default preset.
#include <cmath>
#include <cstring>

#include "core/StateBlock.h"
#include "framework/iplug/IPlugPreset.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using coretest::PlugFixture;

// Exact comparison is deliberate throughout: EXPECT_EQ on doubles allows no tolerance, so
// reordering arithmetic in the constructor can fail this test even when the result differs only in
// the last digit. The fixture builds a new instance for each test, so no earlier test can have
// touched these members.
TEST_F(PlugFixture, FreshStateHoldsEveryDefault) {
  const IPlugEffect& p = *mPlug;
  EXPECT_EQ(p.mFilterCount, 99);
  EXPECT_EQ(p.mDefaultWidth, 0.85);
  for (int i = 0; i < 99; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.mFilterFreq[i], 0.5);
    EXPECT_EQ(p.mFilterGain[i], 0.5);
    EXPECT_EQ(p.mFilterWidth[i], 0.85);
    EXPECT_EQ(p.mFilterChannel[i], ChannelLR);
    EXPECT_EQ(p.mFilterType[i], FilterPK);
  }
  EXPECT_EQ(p.mCurrentFilter, 0);

  EXPECT_EQ(p.mSweepVolume, 0.8);
  EXPECT_EQ(p.mBypassVolume, 1.0);
  EXPECT_EQ(p.mSweepPosition, 0.5);
  EXPECT_EQ(p.mCrossfeed, 0.5);
  EXPECT_EQ(p.mCrossfeedOn, 0.0);
  EXPECT_EQ(p.mOutputGainNorm, 1.0);
  EXPECT_EQ(p.mMode, ModeEQ);
  // Selector positions rather than channel or type codes: 0.0 goes with ChannelLR and FilterPK,
  // while the display code puts ChannelL at 0.5 and FilterHS at 1.0.
  EXPECT_EQ(p.mChannelSelect, 0.0);
  EXPECT_EQ(p.mFilterTypeSelect, 0.0);

  EXPECT_EQ(p.mOutputGain, 1.0);
  EXPECT_EQ(p.mBypassAmp, 1.0);
  // Not interchangeable with the sweep frequency below: the two literals part at the sixth
  // decimal, which an exact comparison notices.
  EXPECT_EQ(p.mCrossfeedFreq, 632.4555383481451);
  EXPECT_EQ(p.mDspSampleRate, 44100.0);
  EXPECT_EQ(p.mClipPeak, 0.0);
  EXPECT_EQ(p.mCrossfeedState, 0.0);

  // The amplitude target is already about 0.1 while the last and current values still sit at 1e-5.
  // A ratio of 1.0 with zero steps means that no ramp is under way yet.
  EXPECT_EQ(p.mSweepAmpTarget, 0.10000000000000005);
  EXPECT_EQ(p.mSweepAmpLast, 1e-5);
  EXPECT_EQ(p.mSweepAmp, 1e-5);
  EXPECT_EQ(p.mSweepAmpRatio, 1.0);
  EXPECT_EQ(p.mSweepAmpSteps, 0);
  // Follows from the sweep position: 20 * 10^(3 * 0.5) = 632.4555. Target, last and current agree,
  // so the frequency has nothing to ramp.
  EXPECT_EQ(p.mSweepFreqTarget, 632.4555320336758);
  EXPECT_EQ(p.mSweepFreqLast, 632.4555320336758);
  EXPECT_EQ(p.mSweepFreq, 632.4555320336758);
  EXPECT_EQ(p.mSweepFreqRatio, 1.0);
  EXPECT_EQ(p.mSweepFreqSteps, 0);
  EXPECT_EQ(p.mSweepPhase, 0.0);

  EXPECT_EQ(p.CoefficientsReady, 1);
  EXPECT_EQ(p.ResponseNorm, 1.0);
  for (int j = 0; j < kResponsePoints; ++j) {
    // ASSERT stops at the first wrong point instead of reporting each one along the curve.
    ASSERT_EQ(p.mResponseLeft[j], 1.0) << j;
    ASSERT_EQ(p.mResponseRight[j], 1.0) << j;
  }

  EXPECT_STREQ(p.mOutputGainString, "0.0 dB");
  // Walks the whole array, since a string comparison would stop at the first terminator and miss
  // leftover bytes behind it.
  for (char c : p.mPresetName)
    EXPECT_EQ(c, '\0');

  // The undo history is the one snapshot of filter 0.
  EXPECT_EQ(p.mUndoFloor, 0);
  EXPECT_EQ(p.mUndoTop, 0);
  EXPECT_EQ(p.mUndoCursor, 0);
  // Floor and top are both inclusive, so equal indices mean one entry, not an empty history.
  EXPECT_EQ(p.mUndoFilter[0], 0);
  EXPECT_EQ(p.mUndoFreq[0], 0.5);
  EXPECT_EQ(p.mUndoGain[0], 0.5);
  EXPECT_EQ(p.mUndoWidth[0], 0.85);
  EXPECT_EQ(p.mUndoChannel[0], ChannelLR);
  EXPECT_EQ(p.mUndoType[0], FilterPK);
}

TEST_F(PlugFixture, IdentityReachesTheBase) {
  EXPECT_STREQ(mPlug->GetEffectName(), "Orvanta Tressel");
  EXPECT_STREQ(mPlug->GetProductName(), "");
  EXPECT_STREQ(mPlug->GetMfrName(), "orvanta.example");
  // One byte per version part: 0x01, 0x05, 0x02 is 1.5.2, the same version the VST3 class
  // information gives as text.
  EXPECT_EQ(mPlug->GetEffectVersion(false), 0x00010502);
  EXPECT_EQ(mPlug->GetUniqueID(), 0x51656C34); // "Qel4"
  EXPECT_EQ(mPlug->GetMfrID(), 0x51656C74);    // "Qelt"
  EXPECT_EQ(mPlug->NInChannels(), 2);
  EXPECT_EQ(mPlug->NOutChannels(), 2);
  EXPECT_TRUE(mPlug->LegalIO(1, 1));
  EXPECT_TRUE(mPlug->LegalIO(2, 2));
  EXPECT_EQ(mPlug->GetLatency(), 0);
  EXPECT_FALSE(mPlug->DoesMIDI());
  EXPECT_TRUE(mPlug->DoesStateChunks());
  EXPECT_FALSE(mPlug->IsInst());
}

struct ExpectedParam {
  int index;
  const char* name;
  // Expected both as the current value and as the default.
  double value;
  int decimals;
};

// Slots 29..33 are declared only: no type, no name, value 0.
const ExpectedParam kExpectedParams[] = {
    {0, "Sweep signal volume", 0.8, 4},
    {1, "Bypass signal volume", 1.0, 4},
    {2, "Sweep", 0.5, 4},
    {3, "Gain", 0.5, 4},
    {4, "Width", 0.85, 4},
    {5, "Crossfeed", 0.5, 4},
    {6, "Tressel Gain", 1.0, 3},
    {7, "Sweep/EQ/Bypass", 0.5, 1},
    {8, "LR/L/R", 0.0, 1},
    {9, "ON/OFF", 0.0, 0},
    {10, "Filter type", 0.0, 1},
    {11, "Help", 0.0, 0},
    {12, "About", 0.0, 0},
    {13, "Save", 0.0, 0},
    {14, "Load", 0.0, 0},
    {15, "<", 0.0, 0},
    {16, ">", 0.0, 0},
    {17, "Set filter frequency", 0.0, 0},
    {18, "Reset current filter", 0.0, 0},
    {19, "Reset all filters", 0.0, 0},
    {20, "Undo", 0.0, 0},
    {21, "Redo", 0.0, 0},
    {22, "Restore default", 0.0, 0},
    {23, "Reserved 23", 0.0, 0},
    {24, "Button", 0.0, 0},
    {25, "Reserved 25", 0.0, 0},
    {26, "Reserved 26", 0.0, 0},
    {27, "Import", 0.0, 0},
    {28, "Button", 0.0, 0},
    {29, "", 0.0, 0},
    {30, "", 0.0, 0},
    {31, "", 0.0, 0},
    {32, "", 0.0, 0},
    {33, "", 0.0, 0},
};

TEST_F(PlugFixture, HostParametersHaveTheirNamesValuesAndPrecision) {
  // Must hold before the loop, which asks for indices up to 33.
  ASSERT_EQ(mPlug->NParams(), 34);
  for (const ExpectedParam& e : kExpectedParams) {
    SCOPED_TRACE(e.index);
    const IParam* p = mPlug->GetParam(e.index);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetNameForHost(), e.name);
    EXPECT_EQ(p->Value(), e.value);
    EXPECT_EQ(p->GetDefault(), e.value);
    // The range, shape and empty labels are expected of the untyped slots too; only the type sets
    // slots 29 and up apart.
    EXPECT_EQ(p->GetMin(), 0.0);
    EXPECT_EQ(p->GetMax(), 1.0);
    EXPECT_EQ(p->GetShape(), 1.0);
    EXPECT_EQ(p->GetDisplayPrecision(), e.decimals);
    EXPECT_STREQ(p->GetLabelForHost(), "");
    EXPECT_STREQ(p->GetGroupForHost(), "");
    EXPECT_EQ(p->Type(), e.index < 29 ? IParam::kTypeDouble : IParam::kTypeNone);
  }
}

TEST_F(PlugFixture, DefaultPresetHoldsTheFreshState) {
  ASSERT_EQ(mPlug->NPresets(), 1);
  EXPECT_STREQ(mPlug->GetPresetName(0), "-");
  const IPreset* preset = mPlug->GetPreset(0);
  ASSERT_NE(preset, nullptr);
  EXPECT_TRUE(preset->mInitialized);
  const std::vector<uint8_t> now = State();
  // Both sizes are asserted before the memcmp, which reads now.size() bytes from each buffer.
  ASSERT_EQ(now.size(), static_cast<size_t>(tressel::kStateSize));
  ASSERT_EQ(preset->mChunk.Size(), tressel::kStateSize);
  EXPECT_EQ(std::memcmp(preset->mChunk.GetBytes(), now.data(), now.size()), 0);
}

// The block's layout at the offsets hosts store: tag, arrays, current filter, name, parameters.
TEST_F(PlugFixture, StateBlockLayout) {
  // The last array slot, a slot inside the type array and a nonzero filter index are set so that a
  // wrong stride or offset reads a different value.
  mPlug->mFilterFreq[98] = 0.25;
  mPlug->mFilterType[3] = FilterHS;
  mPlug->mCurrentFilter = 7;
  std::strcpy(mPlug->mPresetName, "My preset");
  const std::vector<uint8_t> b = State();
  ASSERT_EQ(b.size(), 3500u);
  auto i32 = [&](int off) {
    int32_t v;
    std::memcpy(&v, &b[off], 4);
    return v;
  };
  // Copied rather than cast, because the doubles start at offset 4 and are not aligned to 8 bytes.
  auto f64 = [&](int off) {
    double v;
    std::memcpy(&v, &b[off], 8);
    return v;
  };
  EXPECT_EQ(i32(0), 555);
  EXPECT_EQ(f64(4), 0.5);
  EXPECT_EQ(f64(4 + 8 * 98), 0.25);
  // Offsets add up from 99 filters: 4 + 99 * 8 = 796, then 1588 and 2380 for the doubles; 2380 +
  // 99 * 4 = 2776, then 3172 for the integers. The filter index takes 4 bytes, the name 52 up to
  // 3228, and 34 parameters of 8 bytes end at 3500.
  EXPECT_EQ(f64(796), 0.5);
  EXPECT_EQ(f64(1588), 0.85);
  EXPECT_EQ(i32(2380), ChannelLR);
  EXPECT_EQ(i32(2776 + 4 * 3), FilterHS);
  EXPECT_EQ(i32(3172), 7);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[3176]), "My preset");
  const double params[11] = {0.8, 1.0, 0.5, 0.5, 0.85, 0.5, 1.0, 0.5, 0, 0, 0};
  for (int k = 0; k < 34; ++k)
    EXPECT_EQ(f64(3228 + 8 * k), k < 11 ? params[k] : 0.0) << k;
}

// A block of either layout gives back its parameter values and takes its settings as stored; a
// short block is refused with -1 and changes nothing (the state block tests cover the rest).
TEST_F(PlugFixture, StateReaderTakesParametersOfEitherLayoutAndRefusesShortBlocks) {
  ByteChunk c;
  ASSERT_TRUE(mPlug->SerializeState(&c));
  double v = 0.25;
  std::memcpy(c.GetBytes() + 3228 + 8 * 5, &v, 8);
  EXPECT_EQ(mPlug->UnserializeState(&c, 0), 3500);
  EXPECT_EQ(mPlug->GetParam(5)->Value(), 0.25);
  // The block has no crossfeed field of its own, so this value can only have come from parameter
  // 5.
  EXPECT_EQ(mPlug->mCrossfeed, 0.25);

  ByteChunk old;
  // 99 filters * (3 * 8 + 2 * 4) bytes = 3168, plus 4 for the current filter. The name is left out
  // as well, so parameters start at 3172 and the block ends at 3444.
  old.PutBytes(c.GetBytes() + 4, 3168 + 4); // arrays and current filter, no tag
  old.PutBytes(c.GetBytes() + 3228, 272);   // parameter block
  v = 0.75;
  std::memcpy(old.GetBytes() + 3172 + 8 * 5, &v, 8);
  EXPECT_EQ(mPlug->UnserializeState(&old, 0), 3444);
  EXPECT_EQ(mPlug->GetParam(5)->Value(), 0.75);

  // 0 and 3 cannot even hold the tag. 3499 is longer than a whole untagged block, yet is refused
  // because these bytes begin with the tag and so need 3500.
  for (int size : {0, 3, 3443, 3499}) {
    ByteChunk shortBlock;
    shortBlock.PutBytes(c.GetBytes(), size);
    EXPECT_EQ(mPlug->UnserializeState(&shortBlock, 0), -1) << size;
  }
  // Start positions before the block and far past its end, then no block at all.
  EXPECT_EQ(mPlug->UnserializeState(&c, -1), -1);
  EXPECT_EQ(mPlug->UnserializeState(&c, 1 << 30), -1);
  EXPECT_EQ(mPlug->UnserializeState(nullptr, 0), -1);
  // The refused blocks were cut from c, which holds 0.25 here, so a partly applied one would show.
  EXPECT_EQ(mPlug->GetParam(5)->Value(), 0.75); // still from the older block
}

// Ids outside 0..200, and ids without a case, change nothing.
TEST_F(PlugFixture, IdsWithoutACaseChangeNothing) {
  const std::vector<uint8_t> before = State();
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (int id : {28, 33, 150, 201, -1, 23, 25, 26, 1000, -2147483647 - 1, 2147483647}) {
    mPlug->from_GUI(id);
    // Sees only what the state block stores; a change to the undo history, for example, would go
    // unnoticed.
    EXPECT_EQ(State(), before) << id;
  }
}

} // namespace
