// The filter-list scanner: the format's own examples, the token and keyword rules, limits,
// encodings other than 8-bit text, a comma-decimal process locale and the real-list corpus.
#include "core/files/FilterListImport.h"
#include "tests/files/ReferenceScanner.h"
#include "tests/support/Digest.h"
#include "tests/support/EntryGoldens.h"
#include "tests/wdl/CommaLocale.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tressel;
using files_test::RefFreq;
using files_test::RefGain;
using files_test::RefWidth;

namespace {

FilterList Scan(std::string_view text) {
  return ScanFilterList(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

struct Raw {
  int type;
  double fc, gain, q;
};

void ExpectFilters(const FilterList& list, const std::vector<Raw>& want, const std::string& what) {
  ASSERT_EQ(list.mCount, static_cast<int>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    const ImportedFilter& f = list.mFilters[i];
    EXPECT_EQ(f.mType, want[i].type) << what << " #" << i;
    EXPECT_EQ(f.mFreq, RefFreq(want[i].fc)) << what << " #" << i;
    EXPECT_EQ(f.mGain, RefGain(want[i].gain)) << what << " #" << i;
    EXPECT_EQ(f.mWidth, RefWidth(want[i].q)) << what << " #" << i;
  }
}

void ExpectSameAsReference(std::string_view text, const std::string& what) {
  const FilterList got = Scan(text);
  const std::vector<files_test::RefFilter> ref = files_test::ReferenceScan(text);
  std::vector<Raw> want;
  for (const auto& r : ref)
    want.push_back({r.type, r.fc, r.gain, r.q});
  ExpectFilters(got, want, what);
}

} // namespace

TEST(FilterListScan, TheTwoExampleLines) {
  const FilterList list = Scan("PK Fc 33 Gain 1.2 Q 3.54\nHS Fc 150 Gain -2.3 Q 1.15\n");
  ASSERT_EQ(list.mCount, 2);
  const ImportedFilter& a = list.mFilters[0];
  const ImportedFilter& b = list.mFilters[1];
  EXPECT_EQ(a.mType, FilterPK);
  EXPECT_EQ(a.mFreq, std::log10(33.0 / 20.0) / 3.0);
  EXPECT_NEAR(a.mFreq, 0.0724946, 1e-7);
  EXPECT_EQ(a.mGain, (1.2 + 20.0) / 40.0);
  EXPECT_NEAR(a.mGain, 0.53, 1e-15);
  EXPECT_EQ(a.mWidth, std::log10(10.0 * 3.54) / 2.3010299956639813);
  EXPECT_NEAR(a.mWidth, 0.6731782, 1e-7);
  EXPECT_EQ(b.mType, FilterHS);
  EXPECT_NEAR(b.mFreq, 0.2916871, 1e-7);
  EXPECT_NEAR(b.mGain, 0.4425, 1e-15);
  EXPECT_NEAR(b.mWidth, 0.4609665, 1e-7);

  FilterBank bank;
  bank.mCurrentFilter = 17;
  bank.mFilterChannel[0] = ChannelL;
  bank.mFilterGain[50] = 0.9;
  bank.mFilterType[50] = FilterLS;
  bank.mFilterChannel[50] = ChannelR;
  ApplyFilterList(list, bank);
  EXPECT_EQ(bank.mCurrentFilter, 0);
  EXPECT_EQ(bank.mFilterFreq[0], a.mFreq);
  EXPECT_EQ(bank.mFilterWidth[1], b.mWidth);
  EXPECT_EQ(bank.mFilterType[1], FilterHS);
  for (int i = 0; i < kMaxFilters; ++i)
    EXPECT_EQ(bank.mFilterChannel[i], ChannelLR) << i;
  const FilterBank fresh;
  for (int i = 2; i < kMaxFilters; ++i) {
    EXPECT_EQ(bank.mFilterFreq[i], fresh.mFilterFreq[i]) << i;
    EXPECT_EQ(bank.mFilterGain[i], 0.5) << i;
    EXPECT_EQ(bank.mFilterWidth[i], 0.85) << i;
    EXPECT_EQ(bank.mFilterType[i], FilterPK) << i;
  }
}

// The golden table shared with the numeric entry boxes, one line a row: the same settings bits.
TEST(FilterListScan, GoldenTableStoresTheGoldenSettings) {
  std::string text;
  for (std::size_t i = 0; i < testsupport::kEntryGoldenCount; ++i)
    text += std::string("PK Fc ") + testsupport::kFrequencyTexts[i] + " Gain " +
            testsupport::kGainTexts[i] + " Q " + testsupport::kQTexts[i] + "\n";
  const FilterList list = Scan(text);
  ASSERT_EQ(list.mCount, static_cast<int>(testsupport::kEntryGoldenCount));
  testsupport::Digest d;
  for (int i = 0; i < list.mCount; ++i)
    d.Value(list.mFilters[i].mFreq);
  for (int i = 0; i < list.mCount; ++i)
    d.Value(list.mFilters[i].mGain);
  for (int i = 0; i < list.mCount; ++i)
    d.Value(list.mFilters[i].mWidth);
  EXPECT_EQ(d.Hex(), testsupport::kEntryGoldenDigest);
}

TEST(FilterListScan, ScannerRules) {
  const int PK = FilterPK, LS = FilterLS, HS = FilterHS;
  struct Case {
    std::string text;
    std::vector<Raw> filters;
  } const cases[] = {
      {"Preamp: -6.2 dB\nFilter 1: ON PK Fc 33 Hz Gain 1.2 dB Q 3.54", {{PK, 33, 1.2, 3.54}}},
      {"PK 100 2", {}},
      {"PK 100 2 3 200 4 5 6", {{PK, 100, 2, 3}, {PK, 4, 5, 6}}},
      {"LS 100 2 PK 300 4 5", {{PK, 300, 4, 5}}},
      {"Filter 2: ON LS Fc 105 Hz Gain 5.5 dB Q 0.70", {{LS, 105, 5.5, 0.70}}},
      {"Filter 1: ON LSC Fc 105 Hz Gain 6.5 dB Q 0.70\nFilter 2: ON HSC Fc 10000 Hz Gain -2 dB Q "
       "0.70",
       {{LS, 105, 6.5, 0.70}, {HS, 10000, -2, 0.70}}},
      {"PKG 1e3 +3", {{PK, 1, 3, 3}}},        // exponent splits, plus is no token character
      {"PK 3-4 --5", {{PK, 3, -4, 0}}},       // minus starts a token; a lone minus is 0
      {"PK 1,5 2", {{PK, 1, 5, 2}}},          // comma separates
      {"PK 1.2.3 4 5", {{PK, 1.2, 4, 5}}},    // second point ends the value
      {"PK .5 -.5 5.", {{PK, 0.5, -0.5, 5}}}, // leading and trailing points
      {"PK . - -. 7", {{PK, 0, 0, 0}}},       // tokens without a number read 0
      {"FALSE 100 0 1", {{LS, 100, 0, 1}}},   // keywords inside words
      {"pk 100 0 1 Hz 1 2 3 ls hs", {}},      // lower case and Hz are no keywords
      {"PK 100 2 3P", {{PK, 100, 2, 3}}},     // P in the last byte starts nothing
      {"HS 1 2 3", {{HS, 1, 2, 3}}},          // the last digit ends the file and counts
      {"PK 10 -30 0.05 PK 30000 25 50", {{PK, 10, -30, 0.05}, {PK, 30000, 25, 50}}},
      {"PK 1000 0 1", {{PK, 1000, 0, 1}}},
      {"PK\r\n1000\r2\r\n3\r\n", {{PK, 1000, 2, 3}}},
      {std::string("PK\0"
                   "100\0"
                   "2\0"
                   "3",
                   10),
       {{PK, 100, 2, 3}}}, // NUL bytes separate
      {"LSHS 1 2 3", {{HS, 1, 2, 3}}},
      {"12 34 56 78 no keyword here", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ExpectFilters(Scan(c.text), c.filters, c.text);
    ExpectSameAsReference(c.text, c.text);
  }
}

TEST(FilterListScan, ClampedBoundsAreExact) {
  const FilterList low = Scan("PK 10 -30 0.05");
  const FilterList high = Scan("PK 30000 25 50");
  const FilterList zero = Scan("PK 1000 0 1");
  ASSERT_EQ(low.mCount, 1);
  ASSERT_EQ(high.mCount, 1);
  EXPECT_EQ(low.mFilters[0].mFreq, 0.0);
  EXPECT_EQ(low.mFilters[0].mGain, 0.0);
  EXPECT_EQ(low.mFilters[0].mWidth, 0.0);
  EXPECT_EQ(high.mFilters[0].mFreq, 1.0);
  EXPECT_EQ(high.mFilters[0].mGain, 1.0);
  EXPECT_EQ(high.mFilters[0].mWidth, 1.0);
  EXPECT_EQ(zero.mFilters[0].mGain, 0.5); // imported, but inactive
}

TEST(FilterListScan, AtMost99Filters) {
  for (int n : {0, 1, 98, 99, 100, 120, 200}) {
    std::string text;
    for (int i = 0; i < n; ++i)
      text += "Filter " + std::to_string(i + 1) + ": ON " + (i % 2 ? "LS" : "HS") + " Fc " +
              std::to_string(20 + 37 * i) + " Hz Gain " + std::to_string(i % 41 - 20) + " dB Q 1." +
              std::to_string(i) + "\n";
    const FilterList list = Scan(text);
    EXPECT_EQ(list.mCount, std::min(n, 99)) << n;
    ExpectSameAsReference(text, std::to_string(n) + " filters");
    if (n >= 99) {
      EXPECT_EQ(list.mFilters[98].mFreq, RefFreq(20 + 37 * 98));
    }
  }
}

// Tokens keep their first 49 characters and are read to their end: what follows the long token
// is still the next number. The Q token is 48 zeros, a 5 as the 49th character and then 7s, so
// it reads exactly 5 at every length of 49 or more.
TEST(FilterListScan, LongTokens) {
  for (size_t length : {48, 49, 50, 51, 200, 10000}) {
    std::string gain = "1.";
    while (gain.size() < length)
      gain += static_cast<char>('0' + gain.size() % 10);
    const std::string fc(length, '9');
    std::string q = length >= 49 ? std::string(48, '0') + "5" : std::string(length - 1, '0') + "5";
    q.resize(length, '7');
    const std::string text = "PK " + fc + " -" + gain.substr(1) + " " + q + " 7 PK 100 1 2";
    const FilterList list = Scan(text);
    ASSERT_EQ(list.mCount, 2) << length;
    EXPECT_EQ(list.mFilters[0].mFreq, 1.0) << length;
    EXPECT_EQ(list.mFilters[0].mGain, RefGain(-files_test::CLocaleAtof(gain.substr(1, 49))))
        << length;
    EXPECT_EQ(list.mFilters[0].mWidth, RefWidth(5.0)) << length;
    EXPECT_EQ(list.mFilters[1].mFreq, RefFreq(100)) << length;
    ExpectSameAsReference(text, "token " + std::to_string(length));
  }
}

TEST(FilterListScan, SixteenBitTextFindsNothing) {
  const std::string text = "PK Fc 33 Gain 1.2 Q 3.54\r\nHS Fc 150 Gain -2.3 Q 1.15\r\n";
  for (bool bigEndian : {false, true}) {
    std::string wide = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (char c : text) {
      if (bigEndian) wide += '\0';
      wide += c;
      if (!bigEndian) wide += '\0';
    }
    EXPECT_EQ(Scan(wide).mCount, 0) << bigEndian;
  }
}

TEST(FilterListScan, CommaDecimalLocaleReadsPoints) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!tressel_test::SetCommaDecimalLocale()) GTEST_SKIP() << "no comma-decimal locale";
  ASSERT_EQ(std::atof("3.54"), 3.0); // the process locale really reads only "3"
  const FilterList list = Scan("PK Fc 33 Gain 1.2 Q 3.54");
  const double decimal = ReadDecimalC("3.54", 4);
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_EQ(list.mCount, 1);
  EXPECT_EQ(decimal, 3.54);
  EXPECT_EQ(list.mFilters[0].mWidth, std::log10(35.4) / 2.3010299956639813);
  EXPECT_EQ(list.mFilters[0].mGain, (1.2 + 20.0) / 40.0);
}

// Every token form (digits, points, minus signs) reads to the same bits as strtod in "C".
TEST(FilterListScan, DecimalReadingMatchesTheCLibrary) {
  const char* tokens[] = {"0",
                          "-0",
                          "12",
                          "-12.5",
                          ".5",
                          "-.5",
                          "5.",
                          "-",
                          ".",
                          "-.",
                          "1.2.3",
                          "0.1",
                          "3.54",
                          "1.15",
                          "00001.25",
                          "20000.0",
                          "1.000",
                          "123456789012345678901",
                          "0.000000000000000000000000000000000000000000000001",
                          "9007199254740993",
                          "0.30000000000000001665"};
  for (const char* t : tokens)
    EXPECT_EQ(std::bit_cast<uint64_t>(ReadDecimalC(t, std::strlen(t))),
              std::bit_cast<uint64_t>(files_test::CLocaleAtof(t)))
        << t;
}

// Every real published list in the tests' own corpus (tests/files/fixtures/filterlists, each
// named with its source in SOURCES.md there, stored byte for byte): the scanner agrees with the
// reference, and a few values checked by hand.
TEST(FilterListScan, RealListsCorpus) {
  namespace fs = std::filesystem;
  const char* root = std::getenv("TRESSEL_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  const fs::path dir = fs::path(root) / "tests" / "files" / "fixtures" / "filterlists";
  std::ifstream sourcesFile(dir / "SOURCES.md", std::ios::binary);
  ASSERT_TRUE(sourcesFile) << "no SOURCES.md in " << dir;
  std::stringstream sourcesText;
  sourcesText << sourcesFile.rdbuf();
  const std::string sources = sourcesText.str();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::string name = entry.path().filename().string();
    // Its row names its source and its length in bytes (which line-end conversion would change).
    const std::size_t row = sources.find("| `" + name + "` |");
    ASSERT_NE(row, std::string::npos) << name << " has no source in SOURCES.md";
    const std::string line = sources.substr(row, sources.find('\n', row) - row);
    EXPECT_NE(line.find("| " + std::to_string(text.size()) + " |"), std::string::npos)
        << name << " is not stored byte for byte";
    ExpectSameAsReference(text, name);
    ++files;
    const FilterList list = Scan(text);
    if (name == "autoeq_oratory1990_overear_Sennheiser_HD_600_ParametricEQ.txt") {
      // Preamp: -6.3 dB / Filter 1: ON LSC Fc 105 Hz Gain 6.5 dB Q 0.70 / Filter 2: ON PK Fc 125
      // Hz Gain -2.7 dB Q 0.55
      ASSERT_GE(list.mCount, 2);
      EXPECT_EQ(list.mFilters[0].mType, FilterLS);
      EXPECT_NEAR(list.mFilters[0].mFreq, 0.2400531, 1e-7); // log10(5.25) / 3
      EXPECT_NEAR(list.mFilters[0].mGain, 0.6625, 1e-15);
      EXPECT_NEAR(list.mFilters[0].mWidth, 0.3672695, 1e-7); // log10(7) / log10(200)
      EXPECT_EQ(list.mFilters[1].mType, FilterPK);
      EXPECT_NEAR(list.mFilters[1].mGain, 0.4325, 1e-15);
    }
    // Two low shelves without a Q: each keyword abandons the incomplete filter before it.
    if (name == "apo_sanghyunc7_speaker.txt") {
      EXPECT_EQ(list.mCount, 0);
    }
  }
  EXPECT_GT(files, 0);
}
