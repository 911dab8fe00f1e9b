// The preset file codec: golden bytes, round trips, every refusal, lengths and the older version.
#include "core/files/PresetFile.h"
#include "core/files/FileMessages.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace tressel;

namespace {

// Pins the preset format by exact bytes, bit-exact round trips and refusals. A file has a 64-byte
// header with the version, the current filter and seven doubles, then 99 frequencies, gains and
// widths as doubles, then 99 four-byte codes: 64 + 3 * 99 * 8 + 99 * 4 = 2836 bytes. In the
// current version the upper half of each filter double is XORed with its lower half. Most tests
// encode BusyValues, alter the bytes or the length, decode, and compare through ExpectSameBits.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list)
    v.push_back(static_cast<uint8_t>(b));
  return v;
}

// The range must lie within the file, since the iterators are not checked.
std::vector<uint8_t> Slice(const PresetFileBytes& file, size_t offset, size_t size) {
  return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size);
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == does.
uint64_t Bits(double d) {
  return std::bit_cast<uint64_t>(d);
}

// Writes the low byte first whatever the host's byte order: 128131 becomes 83 F4 01 00.
void SetU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A busy state: every filter different, all three channels and types, odd globals.
PresetValues BusyValues() {
  PresetValues v;
  v.mCurrentFilter = 42;
  v.mMode = ModeSweep;
  v.mOutputGainNorm = 0.25;
  v.mCrossfeedOn = 1.0;
  v.mSweepVolume = 0.1;
  v.mBypassVolume = 0.3;
  v.mSweepPosition = 0.75;
  v.mCrossfeed = 0.85;
  for (int i = 0; i < kMaxFilters; ++i) {
    // Runs from 0 at filter 0 to exactly 1 at filter 98.
    v.mFilterFreq[i] = i / 98.0;
    v.mFilterGain[i] = 1.0 - i / 197.0;
    v.mFilterWidth[i] = 0.001 * i * i / 9.8;
    // The channel changes with each filter and the type with every third, so nine neighbours cover
    // all nine pairs. Filter 7 gets channel 1 and type 8.
    v.mFilterChannel[i] = i % 3;
    v.mFilterType[i] = 4 * ((i / 3) % 3);
  }
  return v;
}

// Uses EXPECT throughout, so one run lists each differing field instead of stopping at the first.
void ExpectSameBits(const PresetValues& a, const PresetValues& b) {
  EXPECT_EQ(a.mCurrentFilter, b.mCurrentFilter);
  const double ga[7] = {a.mMode,         a.mOutputGainNorm, a.mCrossfeedOn, a.mSweepVolume,
                        a.mBypassVolume, a.mSweepPosition,  a.mCrossfeed};
  const double gb[7] = {b.mMode,         b.mOutputGainNorm, b.mCrossfeedOn, b.mSweepVolume,
                        b.mBypassVolume, b.mSweepPosition,  b.mCrossfeed};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(Bits(ga[i]), Bits(gb[i])) << "global " << i;
  for (int i = 0; i < kMaxFilters; ++i) {
    EXPECT_EQ(Bits(a.mFilterFreq[i]), Bits(b.mFilterFreq[i])) << "freq " << i;
    EXPECT_EQ(Bits(a.mFilterGain[i]), Bits(b.mFilterGain[i])) << "gain " << i;
    EXPECT_EQ(Bits(a.mFilterWidth[i]), Bits(b.mFilterWidth[i])) << "width " << i;
    EXPECT_EQ(a.mFilterChannel[i], b.mFilterChannel[i]) << "channel " << i;
    EXPECT_EQ(a.mFilterType[i], b.mFilterType[i]) << "type " << i;
  }
}

PresetDecodeResult Decode(const std::vector<uint8_t>& v) {
  return DecodePresetFile(v.data(), v.size());
}

} // namespace

TEST(PresetFileCodec, FreshStateGoldenBytes) {
  const PresetFileBytes file = EncodePresetFile(PresetValues{});
  // Header: version, current filter 0, then the seven globals as plain doubles.
  EXPECT_EQ(Slice(file, 0, 64), Bytes({0x84, 0xF4, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, //
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // mode 0.5
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // out 1.0
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // xfeed off
                                       0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xE9, 0x3F, // sweep 0.8
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // bypass 1
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // pos 0.5
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F})); // xf 0.5
  // The lower half of 0.5 is zero, so the XOR leaves its bytes as they were.
  const auto half = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F});
  // 0.85 is 3FEB3333 33333333. The upper half XORed with the lower gives 0CD80000, stored low byte
  // first as 00 00 D8 0C.
  const auto width = Bytes({0x33, 0x33, 0x33, 0x33, 0x00, 0x00, 0xD8, 0x0C});
  for (int i = 0; i < kMaxFilters; ++i) {
    EXPECT_EQ(Slice(file, kPresetFreqOffset + 8 * i, 8), half) << i;
    EXPECT_EQ(Slice(file, kPresetGainOffset + 8 * i, 8), half) << i;
    EXPECT_EQ(Slice(file, kPresetWidthOffset + 8 * i, 8), width) << i;
    EXPECT_EQ(Slice(file, kPresetCodesOffset + 4 * i, 4), Bytes({0, 0, 0, 0})) << i;
  }
}

TEST(PresetFileCodec, BusyStateGoldenBytes) {
  PresetValues v = BusyValues();
  v.mFilterFreq[0] = 0.1;
  v.mFilterGain[1] = 0.8;
  v.mFilterWidth[98] = 0.3;
  v.mFilterChannel[5] = ChannelR;
  v.mFilterType[5] = FilterHS;
  const PresetFileBytes file = EncodePresetFile(v);
  EXPECT_EQ(Slice(file, 4, 4), Bytes({0x2A, 0, 0, 0}));
  // Header doubles are never scrambled, even when their lower word is not zero.
  EXPECT_EQ(Slice(file, 8, 8), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
  // The header's 0.1 keeps its plain bytes, while the same value as a frequency below comes out
  // scrambled.
  EXPECT_EQ(Slice(file, 32, 8), Bytes({0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}));
  EXPECT_EQ(Slice(file, 56, 8), Bytes({0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xEB, 0x3F}));
  // 0.1 is 3FB99999 9999999A, and 3FB99999 XOR 9999999A is A6200003. The lower half is stored
  // unchanged, which is what makes the scramble reversible.
  EXPECT_EQ(Slice(file, kPresetFreqOffset, 8),
            Bytes({0x9A, 0x99, 0x99, 0x99, 0x03, 0x00, 0x20, 0xA6}));
  EXPECT_EQ(Slice(file, kPresetGainOffset + 8, 8),
            Bytes({0x9A, 0x99, 0x99, 0x99, 0x03, 0x00, 0x70, 0xA6}));
  EXPECT_EQ(Slice(file, kPresetWidthOffset + 8 * 98, 8),
            Bytes({0x33, 0x33, 0x33, 0x33, 0x00, 0x00, 0xE0, 0x0C}));
  // A code word is channel plus type: ChannelR is 2 and FilterHS is 8, giving 10.
  EXPECT_EQ(Slice(file, kPresetCodesOffset + 4 * 5, 4), Bytes({10, 0, 0, 0}));
  EXPECT_EQ(Slice(file, kPresetCodesOffset + 4 * 7, 4), Bytes({1 + 8, 0, 0, 0}));

  const PresetDecodeResult r = DecodePresetFile(file.data(), file.size());
  ASSERT_TRUE(r.Accepted());
  EXPECT_EQ(r.mValues.mFilterChannel[5], ChannelR);
  EXPECT_EQ(r.mValues.mFilterType[5], FilterHS);
}

TEST(PresetFileCodec, RoundTripIsBitExact) {
  PresetValues v = BusyValues();
  // Values no editor produces still travel unchanged: signed zero, NaN payloads, infinities,
  // subnormals, and the foreign codes 3 and 12 that fit the word.
  v.mMode = -0.0;
  v.mOutputGainNorm = std::bit_cast<double>(uint64_t{0x7FF80000DEADBEEF});
  v.mCrossfeed = -std::numeric_limits<double>::infinity();
  v.mFilterFreq[3] = std::numeric_limits<double>::denorm_min();
  // A signalling NaN. Arithmetic on it would set its quiet bit, so it survives only if the codec
  // moves bits and never computes with the value.
  v.mFilterGain[4] = std::bit_cast<double>(uint64_t{0xFFF0000000000001});
  v.mFilterWidth[6] = 1e308;
  // Channel 3 fills the two low bits and type 12 the next two, so the word is 15 and both can be
  // separated again.
  v.mFilterChannel[9] = 3;
  v.mFilterType[9] = 12;
  // The two ends and a middle value of the valid range, where clamping must change nothing.
  for (int current : {0, 42, 98}) {
    v.mCurrentFilter = current;
    const PresetFileBytes file = EncodePresetFile(v);
    const PresetDecodeResult r = DecodePresetFile(file.data(), file.size());
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.mVersion, kPresetVersion);
    ExpectSameBits(r.mValues, v);
    EXPECT_EQ(EncodePresetFile(r.mValues), file);
  }
}

TEST(PresetFileCodec, FilterBankCopiesBothWays) {
  FilterBank bank;
  bank.mCurrentFilter = 7;
  bank.mFilterGain[7] = 0.9;
  bank.mFilterType[7] = FilterLS;
  PresetValues v;
  v.SetFilters(bank);
  FilterBank back;
  v.GetFilters(back);
  EXPECT_EQ(back.mCurrentFilter, 7);
  EXPECT_EQ(back.mFilterGain[7], 0.9);
  EXPECT_EQ(back.mFilterType[7], FilterLS);
  EXPECT_EQ(std::memcmp(back.mFilterWidth, bank.mFilterWidth, sizeof bank.mFilterWidth), 0);
}

TEST(PresetFileCodec, VersionWords) {
  struct Case {
    uint32_t version;
    const char* message; // null: accepted
  };
  // The rows step over both edges of the old range, 128128 to 128130, and of the accepted pair,
  // 128131 and 128132.
  const Case cases[] = {
      {0, kMsgPresetDamaged},
      {128127, kMsgPresetDamaged},
      {128128, kMsgPresetOldVersion},
      {128129, kMsgPresetOldVersion},
      {128130, kMsgPresetOldVersion},
      {128131, nullptr},
      {128132, nullptr},
      {128133, kMsgPresetDamaged},
      {0xFFFFFFFF, kMsgPresetDamaged},
      {0x80000000, kMsgPresetDamaged},
      {0x8001F484, kMsgPresetDamaged}, // the current word with the sign bit set
  };
  // One file body serves all rows. Only its first four bytes change, so the outcome depends on the
  // version word alone.
  PresetFileBytes file = EncodePresetFile(BusyValues());
  for (const Case& c : cases) {
    SetU32(file.data(), c.version);
    const PresetDecodeResult r = DecodePresetFile(file.data(), file.size());
    if (c.message == nullptr)
      EXPECT_TRUE(r.Accepted()) << c.version;
    else
      EXPECT_STREQ(r.mMessage, c.message) << c.version;
    // The old-version message wins over the length check; the damaged one for short files.
    const PresetDecodeResult shorter = DecodePresetFile(file.data(), kPresetFileSize - 1);
    // One byte short: versions that were accepted at full length now give the damaged notice, and
    // the others keep their message.
    EXPECT_STREQ(shorter.mMessage, c.message ? c.message : kMsgPresetDamaged) << c.version;
  }
  // Every single-bit flip of the current version word is refused, and with the right notice.
  for (int bit = 0; bit < 32; ++bit) {
    // Only flipping bit 2 lands in the old range, as 128132 - 4 is 128128. 128131 differs from the
    // current word in three bits, so no single flip can reach the other accepted version.
    const uint32_t flipped = uint32_t(kPresetVersion) ^ (1u << bit);
    SetU32(file.data(), flipped);
    const bool old = flipped >= 128128 && flipped <= 128130;
    EXPECT_STREQ(DecodePresetFile(file.data(), file.size()).mMessage,
                 old ? kMsgPresetOldVersion : kMsgPresetDamaged)
        << bit;
  }
}

TEST(PresetFileCodec, TheMessagesAreTheSystemsOwn) {
  // The other tests compare against the constants and would not notice a changed text, so the
  // wording itself is fixed here.
  EXPECT_STREQ(kMsgPresetOldVersion, "The old version of the HDP file is not supported.");
  EXPECT_STREQ(kMsgPresetDamaged,
               "HDP file is damaged (or created by a newer version of the program).");
  EXPECT_STREQ(kMsgFileOpenError, "File Open Error 1.");
  EXPECT_STREQ(kMsgSaveOpenError, "Save File Error_001");
  EXPECT_STREQ(kMsgSaveWriteError, "Error_004: Can't write file.");
}

// Every length from empty to 1 MiB. Files of at least 2844 bytes also unscramble some 8-byte
// units over the channel-type words: word 2p+1 is XORed with word 2p for each such unit.
TEST(PresetFileCodec, Lengths) {
  PresetValues v = BusyValues();
  for (int i = 0; i < kMaxFilters; ++i)
    v.mFilterChannel[i] = 1 + (i % 2); // odd/even differ
  const PresetFileBytes file = EncodePresetFile(v);
  const size_t lengths[] = {0,    3,    4,    2835, 2836, 2837, 2838,   2839,
                            2840, 2841, 2842, 2843, 2844, 3000, 1 << 20};
  for (size_t length : lengths) {
    std::vector<uint8_t> bytes(length, 0xA5);
    // Longer files keep the 0xA5 filler after the preset. The length check avoids handing memcpy
    // the pointer of an empty vector, which may be null.
    if (length > 0) std::memcpy(bytes.data(), file.data(), std::min(length, file.size()));
    const PresetDecodeResult r = Decode(bytes);
    if (length < kPresetFileSize) {
      EXPECT_STREQ(r.mMessage, kMsgPresetDamaged) << length;
      continue;
    }
    ASSERT_TRUE(r.Accepted()) << length;
    // The number of 8-byte units that take part: 2836 and 2843 both give 305, so no code word is
    // touched, while 2844 gives 306 and reaches the first pair.
    const size_t units = (length - 396) / 8; // units 8 .. units-1 are unscrambled
    PresetValues expected = v;
    // Unit 305 covers the codes of filters 0 and 1, unit 353 those of 96 and 97. Filter 98 has no
    // odd partner, and going on to 354 would index past the arrays.
    for (size_t j = 305; j < units && j < 354; ++j) {
      const int even = static_cast<int>(2 * (j - 305));
      // Takes the codes from v, not from expected. The even word of a pair never changes, so the
      // pairs do not affect one another.
      const uint32_t a = uint32_t(v.mFilterChannel[even]) + uint32_t(v.mFilterType[even]);
      const uint32_t b = uint32_t(v.mFilterChannel[even + 1]) + uint32_t(v.mFilterType[even + 1]);
      expected.mFilterChannel[even + 1] = static_cast<int32_t>((a ^ b) & 3);
      expected.mFilterType[even + 1] = static_cast<int32_t>((a ^ b) & 12);
    }
    ExpectSameBits(r.mValues, expected);
    if (length == 3000) {
      // Length 3000 gives 325 units, so the last pair is filters 38 and 39. Their words are 1 and
      // 6, which XOR to 7: channel 3 instead of 2. Filter 41 lies beyond that.
      EXPECT_NE(r.mValues.mFilterChannel[39], v.mFilterChannel[39]);
      EXPECT_EQ(r.mValues.mFilterChannel[41], v.mFilterChannel[41]);
    }
  }
  EXPECT_STREQ(DecodePresetFile(nullptr, 0).mMessage, kMsgPresetDamaged);
}

TEST(PresetFileCodec, CurrentFilterIsClampedEverythingElseKept) {
  struct Case {
    int32_t stored, loaded;
  } const cases[] = {{150, 98}, {-3, 0}, {99, 98}, {98, 98}, {0, 0}, {INT_MAX, 98}, {INT_MIN, 0}};
  // The index passes through both encoder and decoder, so the table fixes the value after the
  // whole trip and not which of them limits it.
  PresetValues v = BusyValues();
  v.mFilterGain[0] = 7.5; // out of range, kept as stored
  for (const Case& c : cases) {
    v.mCurrentFilter = c.stored;
    const PresetFileBytes file = EncodePresetFile(v);
    const PresetDecodeResult r = DecodePresetFile(file.data(), file.size());
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.mValues.mCurrentFilter, c.loaded) << c.stored;
    EXPECT_EQ(r.mValues.mFilterGain[0], 7.5);
  }
}

// An older file, made here the way that version stored it: 1 - width, channel-type words whose
// type bits are ignored, and every byte from 64 on keyed.
TEST(PresetFileCodec, OlderVersionIsRead) {
  PresetValues v = BusyValues();
  v.mFilterChannel[1] = ChannelR;
  v.mFilterType[1] = FilterHS; // word 10: channel 2, type ignored
  // Starts from the current format and rewrites it in place, as the older one uses the same
  // offsets. XORing the upper halves with the unchanged lower halves a second time restores the
  // plain doubles.
  PresetFileBytes plain = EncodePresetFile(v);
  // Undo the current scramble, then store 1 - width.
  for (size_t off = kPresetFreqOffset; off < kPresetCodesOffset; off += 8)
    for (int i = 0; i < 4; ++i)
      plain[off + 4 + i] ^= plain[off + i];
  double stored[kMaxFilters];
  for (int i = 0; i < kMaxFilters; ++i) {
    // Filter 0 gets a known 0.15 in place of its width. The stored numbers are kept because 1 - (1
    // - w) need not give back the bits of w, so the check below computes 1 - stored.
    stored[i] = i == 0 ? 0.15 : 1.0 - v.mFilterWidth[i];
    std::memcpy(&plain[kPresetWidthOffset + 8 * i], &stored[i], 8);
  }
  SetU32(plain.data(), 128131);
  // The exact size and one with 64 extra bytes. In the current format that excess would alter the
  // odd filters' codes from 1 to 15, but here they must stay intact.
  for (size_t length : {size_t{2836}, size_t{2900}}) {
    std::vector<uint8_t> file(plain.begin(), plain.end());
    file.resize(length, 0x42);
    // The key starts at byte 64 and repeats every 16 bytes, with one added to each key byte before
    // the XOR. It also runs over the filler, and the header before it stays plain.
    for (size_t k = 0; k + 64 < file.size(); ++k)
      file[64 + k] ^= static_cast<uint8_t>(kOldPresetKey[k % 16] + 1);
    const PresetDecodeResult r = Decode(file);
    ASSERT_TRUE(r.Accepted()) << length;
    EXPECT_EQ(r.mVersion, kPresetVersionOld);
    // Allows for rounding, since 1 - 0.15 need not be the very double written as 0.85. The loop
    // below then compares exact bits.
    EXPECT_DOUBLE_EQ(r.mValues.mFilterWidth[0], 0.85); // the stored 0.15
    EXPECT_EQ(r.mValues.mFilterChannel[1], ChannelR);
    for (int i = 0; i < kMaxFilters; ++i) {
      // The stored words still carry types 4 and 8, yet each filter must come back as PK with only
      // its channel kept.
      EXPECT_EQ(r.mValues.mFilterType[i], FilterPK) << i;
      EXPECT_EQ(r.mValues.mFilterChannel[i], v.mFilterChannel[i] & 3) << i;
      EXPECT_EQ(Bits(r.mValues.mFilterFreq[i]), Bits(v.mFilterFreq[i])) << i;
      EXPECT_EQ(Bits(r.mValues.mFilterGain[i]), Bits(v.mFilterGain[i])) << i;
      EXPECT_EQ(Bits(r.mValues.mFilterWidth[i]), Bits(1.0 - stored[i])) << i;
    }
    EXPECT_EQ(r.mValues.mCurrentFilter, 42);
    EXPECT_EQ(Bits(r.mValues.mSweepVolume), Bits(0.1));
  }
}

TEST(PresetFileCodec, NameFromPath) {
  // 60 bytes, so the first 9 are dropped to leave the last 51. The next two names, of 51 and 52
  // bytes, sit on either side of the limit.
  const std::string sixty = std::string(56, 'n') + ".hdp";
  const std::string fiftyOne = std::string(47, 'x') + ".hdp";
  const std::string fiftyTwo = "y" + fiftyOne;
  // 30 two-byte characters and ".hdp": the last 51 bytes begin with the second byte of one.
  std::string accents;
  for (int i = 0; i < 30; ++i)
    accents += "\xC3\xA9";
  // 64 bytes. The last 51 would start at byte 13, in the middle of a character, so the expected
  // name starts at byte 14 and has 50 bytes.
  const std::string accented = accents + ".hdp";
  // Both kinds of slash separate folders, and the last of either kind decides where the name
  // begins. A path ending in one has an empty name.
  struct Case {
    std::string path, name;
  } const cases[] = {
      {"/home/me/Documents/Orvanta Tressel/Flat.hdp", "Flat.hdp"},
      {"C:\\Users\\me\\Documents\\Orvanta Tressel\\Warm.hdp", "Warm.hdp"},
      {"a\\b/c.hdp", "c.hdp"},
      {"a/b\\c.hdp", "c.hdp"},
      {"Plain.hdp", "Plain.hdp"},
      {"folder/", ""},
      {"", ""},
      {"/x/" + sixty, sixty.substr(9)},
      {"/x/" + fiftyOne, fiftyOne},
      {"C:\\x\\" + fiftyTwo, fiftyOne},
      {"/x/" + accented, accented.substr(14)},
      // A name that needs no cut keeps its bytes, whatever they are.
      {"/x/\xA9" + fiftyOne.substr(1), "\xA9" + fiftyOne.substr(1)},
  };
  for (const Case& c : cases) {
    const std::string name = PresetNameFromPath(c.path);
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_LE(name.size(), kPresetNameMax);
  }
}
