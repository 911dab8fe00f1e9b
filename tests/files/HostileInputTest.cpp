// A bounded deterministic random-input pass over both readers: mutations of valid inputs and
// random bytes. No input may crash or read out of bounds (the sanitizer build checks that); the
// results must keep their invariants, and the scanner must agree with the reference scanner.
#include "core/files/FileMessages.h"
#include "core/files/FilterListImport.h"
#include "core/files/PresetFile.h"
#include "tests/files/ReferenceScanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tressel;

namespace {

// Feeds 3000 generated inputs to the preset decoder and 3000 to the filter-list scanner, from a
// fixed seed so that a failing round can be repeated. Mutate damages valid input, while
// CheckPreset and CheckList test what must hold for any bytes at all. A fatal assertion in a
// helper only returns from that helper, so both loops ask HasFatalFailure after each round and
// stop there with the seed and round number.
constexpr uint32_t kSeed = 20261218;

// Applies 1 to 8 edits in a row. An earlier truncation may leave nothing for the later ones, so
// the edits that pick a position first check for empty input, where the modulo would divide by
// zero.
void Mutate(std::vector<uint8_t>& bytes, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 8);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 5) {
    case 0: // flip one bit
      if (!bytes.empty()) bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
      break;
    case 1: // set one byte
      if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
      break;
    case 2: // truncate
      // The + 1 lets the new length be anything from 0 to the present size, so this edit may also
      // change nothing.
      bytes.resize(bytes.empty() ? 0 : rng() % (bytes.size() + 1));
      break;
    case 3: // append
      for (int n = static_cast<int>(rng() % 64); n > 0; --n)
        bytes.push_back(static_cast<uint8_t>(rng()));
      break;
    default: // insert a byte that matters to the scanner
      if (!bytes.empty()) {
        static const char special[] = "PKLSH0123456789.- \n";
        // The - 1 leaves out the literal's closing NUL. The byte goes in front of an existing one
        // and shifts the rest, which misaligns the fields behind it.
        bytes.insert(bytes.begin() + rng() % bytes.size(),
                     static_cast<uint8_t>(special[rng() % (sizeof special - 1)]));
      }
      break;
    }
  }
}

void CheckPreset(const std::vector<uint8_t>& bytes) {
  const PresetDecodeResult r = DecodePresetFile(bytes.data(), bytes.size());
  if (!r.Accepted()) {
    EXPECT_TRUE(r.mMessage == kMsgPresetDamaged || r.mMessage == kMsgPresetOldVersion);
    return;
  }
  const PresetValues& v = r.mValues;
  ASSERT_GE(v.mCurrentFilter, 0);
  ASSERT_LE(v.mCurrentFilter, kMaxFilters - 1);
  for (int i = 0; i < kMaxFilters; ++i) {
    ASSERT_GE(v.mFilterChannel[i], 0);
    ASSERT_LE(v.mFilterChannel[i], 3);
    // Only bits 2 and 3 may be set, so 0, 4, 8 and also the foreign code 12 pass.
    ASSERT_EQ(v.mFilterType[i] & ~12, 0);
  }
  // Whatever was accepted writes a file that reads back to the same values.
  const PresetFileBytes again = EncodePresetFile(v);
  const PresetDecodeResult r2 = DecodePresetFile(again.data(), again.size());
  ASSERT_TRUE(r2.Accepted());
  // Compared as bytes because random input can decode to NaN, which is unequal to itself. The
  // re-encoding below covers the remaining fields.
  ASSERT_EQ(std::memcmp(&r2.mValues.mFilterFreq, &v.mFilterFreq, sizeof v.mFilterFreq), 0);
  ASSERT_EQ(EncodePresetFile(r2.mValues), again);
}

void CheckList(const std::vector<uint8_t>& bytes) {
  const FilterList list = ScanFilterList(bytes.data(), bytes.size());
  ASSERT_GE(list.mCount, 0);
  ASSERT_LE(list.mCount, kMaxFilters);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto ref = files_test::ReferenceScan(text);
  // Equal counts must come first, since the loop indexes ref with the scanner's count.
  ASSERT_EQ(list.mCount, static_cast<int>(ref.size()));
  for (int i = 0; i < list.mCount; ++i) {
    const ImportedFilter& f = list.mFilters[i];
    for (double x : {f.mFreq, f.mGain, f.mWidth}) {
      ASSERT_TRUE(std::isfinite(x));
      ASSERT_GE(x, 0.0);
      ASSERT_LE(x, 1.0);
    }
    ASSERT_TRUE(f.mType == FilterPK || f.mType == FilterLS || f.mType == FilterHS);
    // Exact equality is intended: both sides must reach the same double, not merely a close one.
    ASSERT_EQ(f.mFreq, files_test::RefFreq(ref[i].fc));
    ASSERT_EQ(f.mGain, files_test::RefGain(ref[i].gain));
    ASSERT_EQ(f.mWidth, files_test::RefWidth(ref[i].q));
    ASSERT_EQ(f.mType, ref[i].type);
  }
}

} // namespace

TEST(FilesRandomInput, PresetReader) {
  std::printf("random-input seed %u\n", kSeed);
  std::mt19937 rng(kSeed);
  PresetValues busy;
  for (int i = 0; i < kMaxFilters; ++i) {
    // Scales a 32-bit number into 0 up to but excluding 1: 0x80000000 becomes 0.5.
    busy.mFilterFreq[i] = std::ldexp(static_cast<double>(rng()), -32);
    busy.mFilterChannel[i] = static_cast<int32_t>(rng() % 3);
    busy.mFilterType[i] = static_cast<int32_t>(4 * (rng() % 3));
  }
  const PresetFileBytes base = EncodePresetFile(busy);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(base.begin(), base.end());
    if (round % 4 == 0) { // keep a readable version word, mutate the rest
      Mutate(bytes, rng);
      // Puts the four version bytes back after the edits, as a damaged version word would be
      // refused before the rest was looked at.
      if (bytes.size() >= 4) std::memcpy(bytes.data(), base.data(), 4);
      // Turns 0x84 into 0x83 in the lowest byte, so every eighth round takes the path of the older
      // version.
      if (round % 8 == 0 && bytes.size() >= 4) bytes[0] = 0x83; // 128131
    } else if (round % 4 == 1) {
      // Lengths from 0 to 3999 fall on both sides of the 2836 bytes a preset needs.
      bytes.resize(rng() % 4000);
      for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    } else {
      Mutate(bytes, rng);
    }
    CheckPreset(bytes);
    if (HasFatalFailure()) FAIL() << "seed " << kSeed << " round " << round;
  }
}

TEST(FilesRandomInput, FilterListScanner) {
  std::printf("random-input seed %u\n", kSeed);
  std::mt19937 rng(kSeed);
  const std::string base =
      "Preamp: -6.3 dB\r\nFilter 1: ON LSC Fc 105 Hz Gain 6.5 dB Q 0.70\r\n"
      "Filter 2: ON PK Fc 125 Hz Gain -2.7 dB Q 0.55\nFilter 3: ON HSC Fc 10000 Hz Gain -3 dB Q "
      "0.7\n";
  // Mixes keyword letters, digits and separators with near misses such as e, + and Q. The minus
  // appears twice and is drawn twice as often.
  static const char alphabet[] = "PKLSH0123456789.-- \n\r,+eQ";
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes;
    switch (round % 3) {
    case 0:
      bytes.assign(base.begin(), base.end());
      Mutate(bytes, rng);
      break;
    case 1: // text made of the characters the scanner cares about
      bytes.resize(rng() % 2000);
      for (auto& b : bytes)
        b = static_cast<uint8_t>(alphabet[rng() % (sizeof alphabet - 1)]);
      break;
    default:
      bytes.resize(rng() % 2000);
      for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
      break;
    }
    CheckList(bytes);
    if (HasFatalFailure()) FAIL() << "seed " << kSeed << " round " << round;
  }
}
