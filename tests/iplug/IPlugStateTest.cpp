// Parameter blocks, presets, banks and the chunk header of the plug-in base.
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {
// Each value goes in as its eight raw bytes, so three values make a 24-byte block. The extra bytes
// come from the literal, so extraBytes must stay within its length; seven is one short of another
// double.
ByteChunk Doubles(std::initializer_list<double> values, int extraBytes = 0) {
  ByteChunk c;
  for (double v : values)
    c.Put(&v);
  if (extraBytes > 0) c.PutBytes("\x01\x02\x03\x04\x05\x06\x07", extraBytes);
  return c;
}

// The list 0 to n - 1, compared with mParamChanges where a read has to announce each parameter
// once and in index order.
std::vector<int> AllIndices(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

void SetAll(TestPlug& plug, double v) {
  for (int i = 0; i < plug.NParams(); ++i)
    plug.GetParam(i)->Set(v);
}
} // namespace

TEST(IPlugBaseIdentity, ConstructorArgumentsAreKept) {
  TestPlug plug(34, 1);
  EXPECT_STREQ(plug.GetEffectName(), "Orvanta Tressel");
  EXPECT_STREQ(plug.GetProductName(), "");
  EXPECT_STREQ(plug.GetMfrName(), "tressel.example");
  EXPECT_EQ(plug.GetEffectVersion(false), 0x00010502);
  // The decimal form is built from the parts 1, 5 and 2 of 0x00010502: 1 * 10000 + 5 * 100 + 2 =
  // 10502.
  EXPECT_EQ(plug.GetEffectVersion(true), 10502);
  EXPECT_EQ(plug.GetUniqueID(), 0x51656C34); // "Qel4"
  EXPECT_EQ(plug.GetMfrID(), 0x51656C74);    // "Qelt"
  EXPECT_EQ(plug.NParams(), 34);
  EXPECT_EQ(plug.NPresets(), 1);
  EXPECT_TRUE(plug.DoesStateChunks());
  EXPECT_FALSE(plug.DoesMIDI());
  EXPECT_FALSE(plug.IsInst());
  EXPECT_EQ(plug.GetLatency(), 0);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetGUI(), nullptr);
  // One past the end and a negative index both give null, so a caller can test the pointer instead
  // of the range.
  EXPECT_EQ(plug.GetParam(34), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);

  // Arguments out of range are repaired, not refused: the name of 200 characters is cut to 127,
  // the null product name becomes an empty string and the latency of -5 becomes 0.
  std::string longName(200, 'x');
  IPlugBase named(0, "", 0, longName.c_str(), nullptr, nullptr, 0, 0, 0, -5, true, false, true,
                  kAPIVST2);
  EXPECT_EQ(std::string(named.GetEffectName()), std::string(127, 'x'));
  EXPECT_STREQ(named.GetProductName(), "");
  EXPECT_EQ(named.GetLatency(), 0);
  EXPECT_EQ(named.GetAPI(), kAPIVST2);
}

TEST(IPlugBaseIdentity, ChannelStringGivesTheLargestConfiguration) {
  struct Case {
    const char* io;
    int nIn, nOut;
  } cases[] = {
      {"1-1 2-2", 2, 2}, {"2-2", 2, 2},       {"", 0, 0},
      {"0-2", 0, 2},     {"1-x 3-4", 3, 4},   {"-- 5 6-", 0, 0},
      {"999-1", 64, 1},  {"1-1  2-2 ", 2, 2}, {"2-2-2 1-1", 1, 1},
  };
  // A malformed entry is skipped as a whole and parsing goes on: "1-x 3-4" gives 3 and 4, and
  // "2-2-2 1-1" gives 1 and 1. A count that is too high is limited, 999 to 64, and a string with
  // no usable entry gives 0 and 0.
  for (const Case& c : cases) {
    IPlugBase plug(0, c.io, 0, "", "", "", 0, 0, 0, 0, false, false, false, kAPIHeadless);
    EXPECT_EQ(plug.NInChannels(), c.nIn) << c.io;
    EXPECT_EQ(plug.NOutChannels(), c.nOut) << c.io;
  }
  TestPlug plug;
  EXPECT_TRUE(plug.LegalIO(1, 1));
  EXPECT_TRUE(plug.LegalIO(2, 2));
  // Two inputs and one output both occur in "1-1 2-2", but not in the same entry, so the pair is
  // refused.
  EXPECT_FALSE(plug.LegalIO(2, 1));
}

TEST(IPlugBaseParams, SerializeParamsWritesValuesInIndexOrder) {
  TestPlug plug(3);
  plug.GetParam(0)->Set(0.8);
  plug.GetParam(1)->Set(1.0);
  plug.GetParam(2)->Set(0.0);
  ByteChunk c;
  EXPECT_TRUE(plug.SerializeParams(&c));
  ByteChunk expected = Doubles({0.8, 1.0, 0.0});
  // The comparison is on bytes, so the block holds the bare values with no count or header in
  // front.
  EXPECT_TRUE(c.IsEqual(expected));
  EXPECT_FALSE(plug.SerializeParams(nullptr));
}

// A block that runs short: the parameters before the cut take their stored values, the one at
// the cut becomes 0, those after keep theirs; every parameter is announced; the result is -1.
TEST(IPlugBaseParams, UnserializeParamsOnShortBlocks) {
  const int n = 4;
  for (int whole = 0; whole <= n; ++whole) {
    // Seven bytes are one short of a double, so they must count as a missing value and not as a
    // partly read one.
    for (int extra : {0, 7}) {
      TestPlug plug(n);
      SetAll(plug, 0.7);
      ByteChunk c;
      double header = 9.0;
      // A start other than 0 shows that the result is an absolute position. A reader that began at
      // 0 would also take 9.0 for parameter 0 and clamp it to 1.0.
      c.Put(&header); // the block starts at position 8
      for (int i = 0; i < whole; ++i) {
        double v = 0.1 * (i + 1);
        c.Put(&v);
      }
      if (extra) c.PutBytes("1234567", extra);
      plug.mParamChanges.clear();
      int r = plug.UnserializeParams(&c, 8);
      SCOPED_TRACE(testing::Message() << whole << " whole doubles, " << extra << " extra bytes");
      // With all four values the result is 8 + 32 = 40, with or without the seven bytes behind
      // them; what follows the block is left for the next reader.
      EXPECT_EQ(r, whole == n ? 8 + 8 * n : -1);
      for (int i = 0; i < n; ++i) {
        // With two whole values the four parameters end as 0.1, 0.2, 0.0 and 0.7. The stored
        // values use the same expression, so exact comparison holds.
        double expected = i < whole ? 0.1 * (i + 1) : (i == whole ? 0.0 : 0.7);
        EXPECT_EQ(plug.GetParam(i)->Value(), expected) << "param " << i;
      }
      EXPECT_EQ(plug.mParamChanges, AllIndices(n));

      // The base's own state reader is the parameter block, refused whole when it is short.
      IPlugBase bare(n, "2-2", 1, "E", "", "M", 0x00010000, 1, 2, 0, false, true, false,
                     kAPIHeadless);
      for (int i = 0; i < n; ++i)
        bare.GetParam(i)->InitDouble("p", 0.7, 0.0, 1.0, 0.0001);
      // CheckState gives the same answer as the read that follows it but changes nothing, which is
      // what lets UnserializeState refuse a block before touching a parameter.
      EXPECT_EQ(bare.CheckState(&c, 8), r);
      EXPECT_EQ(bare.UnserializeState(&c, 8), r);
      // Here a short block leaves all parameters at 0.7, unlike UnserializeParams above, which
      // keeps the values read before the cut and zeroes the one at it.
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(bare.GetParam(i)->Value(), whole == n ? 0.1 * (i + 1) : 0.7) << "param " << i;
    }
  }
}

TEST(IPlugBaseParams, UnserializeParamsClampsAndRefusesNonFinite) {
  TestPlug plug(5);
  SetAll(plug, 0.7);
  const double inf = std::numeric_limits<double>::infinity();
  ByteChunk c = Doubles({3.0, -1.0, std::nan(""), inf, 0.25});
  // Bad values do not fail the read: all five doubles are consumed, 5 * 8 = 40. NaN has no nearest
  // legal value, so parameter 2 keeps 0.7, while infinity clamps to the maximum of 1.0.
  EXPECT_EQ(plug.UnserializeParams(&c, 0), 40);
  EXPECT_EQ(plug.GetParam(0)->Value(), 1.0);
  EXPECT_EQ(plug.GetParam(1)->Value(), 0.0);
  EXPECT_EQ(plug.GetParam(2)->Value(), 0.7);
  EXPECT_EQ(plug.GetParam(3)->Value(), 1.0);
  EXPECT_EQ(plug.GetParam(4)->Value(), 0.25);

  // Already failed before the parameter block: nothing read, nothing zeroed, all announced.
  plug.mParamChanges.clear();
  // A failed Get returns a negative position, so a state reader can pass that result straight on
  // and the failure carries through.
  EXPECT_EQ(plug.UnserializeParams(&c, -1), -1);
  EXPECT_EQ(plug.GetParam(0)->Value(), 1.0);
  EXPECT_EQ(plug.mParamChanges, AllIndices(5));
  EXPECT_EQ(plug.UnserializeParams(nullptr, 0), -1);
}

TEST(IPlugBaseParams, SetParameterFromGUIStoresInformsOutsideTheLockThenAnnounces) {
  TestPlug plug(3);
  plug.SetParameterFromGUI(1, 0.3);
  EXPECT_EQ(plug.GetParam(1)->Value(), 0.3);
  ASSERT_EQ(plug.mInformed.size(), 1u);
  EXPECT_EQ(plug.mInformed[0].idx, 1);
  EXPECT_EQ(plug.mInformed[0].value, 0.3);
  // InformHostOfParamChange records this by trying the lock from a second thread. Were the lock
  // held during the call, a host that waits there for another thread needing the lock would
  // deadlock.
  EXPECT_TRUE(plug.mLockFreeWhenInforming);
  EXPECT_EQ(plug.mParamChanges, std::vector<int>({1}));

  plug.SetParameterFromGUI(2, 7.0); // clamped, and the host hears the stored value
  EXPECT_EQ(plug.GetParam(2)->Value(), 1.0);
  EXPECT_EQ(plug.mInformed.back().value, 1.0);
  // The count is taken before the three bad calls, so a single notification from one of them
  // shows. Parameter 0 must still hold the 0.5 from the TestPlug constructor, since NaN is dropped
  // and not clamped.
  size_t informed = plug.mInformed.size();
  plug.SetParameterFromGUI(3, 0.5); // bad index
  plug.SetParameterFromGUI(-1, 0.5);
  plug.SetParameterFromGUI(0, std::nan(""));
  EXPECT_EQ(plug.mInformed.size(), informed);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.5);

  plug.mParamChanges.clear();
  plug.SetParameterFromHost(0, 0.9);
  plug.SetParameterFromHost(0, std::nan(""));
  plug.SetParameterFromHost(9, 0.9);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.9);
  // One entry for three calls: the NaN and index 9 are dropped before the announcement as well as
  // before the store.
  EXPECT_EQ(plug.mParamChanges, std::vector<int>({0}));
  EXPECT_EQ(plug.mInformed.size(), informed); // the host is not told its own change
}

TEST(IPlugBaseChunkHeader, InitChunkWritesMagicAndVersion) {
  ByteChunk c;
  // The earlier content must be discarded, not appended to: the size afterwards is 8, not 3 + 8 =
  // 11.
  c.PutBytes("old", 3);
  IPlugBase::InitChunkWithIPlugVer(&c);
  ASSERT_EQ(c.Size(), 8);
  int32_t magic = 0, ver = 0;
  c.Get(&magic, 0);
  c.Get(&ver, 4);
  EXPECT_EQ(magic, 0x70666674);
  EXPECT_EQ(ver, 0x00010000);
  const unsigned char littleEndian[8] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
  const uint16_t probe = 1;
  // The words are stored in the machine's own byte order, so the byte layout is compared only
  // where the low byte comes first.
  if (*reinterpret_cast<const unsigned char*>(&probe) == 1) {
    EXPECT_EQ(std::memcmp(c.GetBytes(), littleEndian, 8), 0);
  }

  struct Case {
    std::vector<int32_t> words;
    int pos, ver;
  } cases[] = {{{0x70666674, 0x00010000, 555}, 8, 0x00010000},
               {{0x70666674, 0x0000FFFF}, 8, 0x0000FFFF},
               {{555, 0x70666674}, 0, 0},
               {{}, 0, 0}};
  // The magic counts only as the first word. Without it the version and position are both 0, so a
  // chunk with no header is read from its start; the version itself is not restricted to the
  // current one.
  for (const Case& k : cases) {
    ByteChunk h;
    for (int32_t w : k.words)
      h.Put(&w);
    // A value that no case expects, so the test fails if the position is left unwritten when there
    // is no header.
    int pos = -7;
    EXPECT_EQ(IPlugBase::GetIPlugVerFromChunk(&h, &pos), k.ver);
    EXPECT_EQ(pos, k.pos);
  }
  ByteChunk cut;
  cut.Put(&magic); // the magic alone: contents start behind the header, and are empty
  int pos = 0;
  EXPECT_EQ(IPlugBase::GetIPlugVerFromChunk(&cut, &pos), 0);
  EXPECT_EQ(pos, 8);
}

TEST(IPlugBasePresets, MakeDefaultPresetStoresTheStateWrittenNow) {
  TestPlug plug(2, 3);
  plug.mSetting = 0.125;
  plug.MakeDefaultPreset("-", 1);
  ByteChunk now;
  plug.SerializeState(&now);
  EXPECT_TRUE(plug.GetPreset(0)->mInitialized);
  EXPECT_STREQ(plug.GetPresetName(0), "-");
  // The state serialized after the call equals the stored block, so the preset took the 0.125 set
  // just before and making it did not alter the state.
  EXPECT_TRUE(plug.GetPreset(0)->mChunk.IsEqual(now));
  // The count of 1 fills one preset and leaves the rest without a state.
  EXPECT_FALSE(plug.GetPreset(1)->mInitialized);

  // Only presets still without a state get "Empty" and the current state.
  plug.mSetting = 0.5;
  plug.EnsureDefaultPreset();
  ByteChunk later;
  plug.SerializeState(&later);
  EXPECT_STREQ(plug.GetPresetName(0), "-");
  EXPECT_TRUE(plug.GetPreset(0)->mChunk.IsEqual(now));
  for (int i : {1, 2}) {
    EXPECT_TRUE(plug.GetPreset(i)->mInitialized);
    EXPECT_STREQ(plug.GetPresetName(i), "Empty");
    EXPECT_TRUE(plug.GetPreset(i)->mChunk.IsEqual(later));
  }
  // An index past the end gives an empty string, not null, so the result can be used as text
  // directly.
  EXPECT_STREQ(plug.GetPresetName(3), "");

  // With a single preset that holds a state, EnsureDefaultPreset changes nothing.
  TestPlug one(2, 1);
  one.MakeDefaultPreset("-", 1);
  ByteChunk before = one.GetPreset(0)->mChunk;
  one.mSetting = 0.9;
  one.EnsureDefaultPreset();
  EXPECT_STREQ(one.GetPresetName(0), "-");
  EXPECT_TRUE(one.GetPreset(0)->mChunk.IsEqual(before));
}

TEST(IPlugBasePresets, RestorePresetSucceedsOnlyOnAReadableBlock) {
  TestPlug plug(2, 2);
  plug.MakeDefaultPreset("-", 1);
  plug.mSetting = 0.9;
  plug.GetParam(0)->Set(0.1);
  // The preset was made with the setting at 0.25 and the parameters at 0.5, so both later changes
  // must be undone.
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_EQ(plug.mSetting, 0.25);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.5);
  EXPECT_EQ(plug.mPresetsChanged, 1);

  EXPECT_FALSE(plug.RestorePreset(1)); // holds no state
  EXPECT_FALSE(plug.RestorePreset(2));
  EXPECT_FALSE(plug.RestorePreset(-1));
  // Four bytes cannot hold even the setting, which takes eight, so CheckState fails before
  // anything is assigned and the setting stays at 0.9.
  plug.GetPreset(0)->mChunk.Resize(4); // a block the reader cannot finish
  plug.mSetting = 0.9;
  EXPECT_FALSE(plug.RestorePreset(0));
  // The counter still stands at 1 after four failed restores: the host hook runs for a successful
  // one alone.
  EXPECT_EQ(plug.mPresetsChanged, 1);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);

  // Overwrites the current preset with the present state, which also replaces the cut block. That
  // is why the restore below works again and brings back 0.9.
  plug.ModifyCurrentPreset("mine");
  EXPECT_STREQ(plug.GetPresetName(0), "mine");
  plug.mSetting = 0.0;
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_EQ(plug.mSetting, 0.9);
}

namespace {
// Three presets with distinct states and names; preset 1 current.
void FillBank(TestPlug& plug) {
  // The plug-in needs three presets that hold no state yet, because each MakeDefaultPreset call
  // with a count of 1 fills the next free one. Setting and parameter 0 become 0.1 and 0.2, then
  // 0.2 and 0.4, then 0.3 and 0.6.
  const char* names[] = {"-", "second", "third one"};
  for (int i = 0; i < 3; ++i) {
    plug.mSetting = 0.1 * (i + 1);
    plug.GetParam(0)->Set(0.2 * (i + 1));
    plug.MakeDefaultPreset(names[i], 1);
  }
  // Also counts once in mPresetsChanged, which RefusedBanksChangeNothing relies on. ASSERT_TRUE
  // needs a void function and leaves just this helper, not the calling test.
  ASSERT_TRUE(plug.RestorePreset(1));
}
} // namespace

TEST(IPlugBasePresets, BankRoundTripsIntoAnotherInstance) {
  TestPlug a(2, 3);
  FillBank(a);
  ByteChunk bank;
  IPlugBase::InitChunkWithIPlugVer(&bank);
  ASSERT_TRUE(a.SerializePresets(&bank));

  TestPlug b(2, 3);
  // All three presets start with a name and state of their own, so each has to be replaced by the
  // read.
  b.MakeDefaultPreset("x", 3);
  int pos = 0;
  IPlugBase::GetIPlugVerFromChunk(&bank, &pos);
  EXPECT_EQ(b.UnserializePresets(&bank, pos), bank.Size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(b.GetPresetName(i), a.GetPresetName(i));
    EXPECT_TRUE(b.GetPreset(i)->mChunk.IsEqual(a.GetPreset(i)->mChunk)) << i;
  }
  // b's current preset (0) is restored at the end.
  EXPECT_EQ(b.mSetting, 0.1);
  ByteChunk again;
  IPlugBase::InitChunkWithIPlugVer(&again);
  ASSERT_TRUE(b.SerializePresets(&again));
  // The current preset is 1 in a and 0 in b, yet the bytes agree, so a bank does not carry the
  // current index.
  EXPECT_TRUE(again.IsEqual(bank));

  // A preset stored without state stays without one.
  TestPlug c(2, 2);
  c.MakeDefaultPreset("-", 1);
  ByteChunk partial;
  c.SerializePresets(&partial);
  TestPlug d(2, 2);
  d.MakeDefaultPreset("a", 1);
  EXPECT_EQ(d.UnserializePresets(&partial, 0), partial.Size());
  EXPECT_FALSE(d.GetPreset(1)->mInitialized);
  EXPECT_STREQ(d.GetPresetName(1), "Empty");
}

// Every truncation of a bank, and a bank whose last block its reader refuses: no crash, -1,
// and nothing changes: not the state, not any preset's name or block, not the current preset.
TEST(IPlugBasePresets, RefusedBanksChangeNothing) {
  TestPlug a(2, 3);
  FillBank(a);
  ByteChunk bank;
  ASSERT_TRUE(a.SerializePresets(&bank));
  // Joins state, presets and current index into one chunk, so a single comparison covers all that
  // a refused bank must leave alone.
  auto snapshot = [](TestPlug& p) {
    ByteChunk all;
    p.SerializeState(&all);
    p.SerializePresets(&all);
    const int32_t current = p.GetCurrentPresetIdx();
    all.Put(&current);
    return all;
  };
  TestPlug b(2, 3);
  FillBank(b);
  b.mSetting = 0.7; // the state differs from every stored preset
  ASSERT_TRUE(b.RestorePreset(2));
  // RestorePreset has just loaded 0.3, so the setting is moved away again; a reader that reloaded
  // a preset after failing would then show in the snapshot.
  b.mSetting = 0.7;
  const ByteChunk before = snapshot(b);
  for (int len = 0; len < bank.Size(); ++len) {
    ByteChunk cut;
    cut.PutBytes(bank.GetBytes(), len);
    EXPECT_EQ(b.UnserializePresets(&cut, 0), -1) << len;
    // Stops at the first difference, since each later length would be compared with a state that
    // is already damaged.
    ASSERT_TRUE(snapshot(b).IsEqual(before)) << len;
  }
  // Whole framing, but the last preset's block is one its reader refuses (no setting in it).
  ByteChunk foreign;
  // Each preset is framed as its name, a byte telling whether a state follows, and the state. The
  // last one supplies 8 of the 24 bytes that one setting and two parameters need, so the failure
  // comes after two good presets.
  for (int i = 0; i < 3; ++i) {
    foreign.PutStr("x");
    const uint8_t holds = 1;
    foreign.Put(&holds);
    if (i < 2) foreign.PutChunk(&a.GetPreset(i)->mChunk);
  }
  const double onlyOne = 0.5;
  foreign.Put(&onlyOne);
  EXPECT_EQ(b.UnserializePresets(&foreign, 0), -1);
  EXPECT_TRUE(snapshot(b).IsEqual(before));
  // The two are the restore in FillBank and the one of preset 2 above; refused banks add none.
  EXPECT_EQ(b.mPresetsChanged, 2);
  EXPECT_EQ(b.UnserializePresets(nullptr, 0), -1);
  EXPECT_EQ(b.UnserializePresets(&bank, -1), -1);
  EXPECT_TRUE(snapshot(b).IsEqual(before));
}
