// Results do not depend on the x87 precision a host left on its thread: where the C library's
// functions use x87 instructions (the Windows builds), they run at 64-bit precision whatever
// the caller set, and the caller's control word is what it was afterwards.

#include "engine/Design.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/X87ControlWord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)

namespace {

using testsupport::kX87Double;
using testsupport::kX87Extended;
using testsupport::kX87Single;
using testsupport::SetX87ControlWord;
using testsupport::SetX87Precision;
using testsupport::X87ControlWord;

// Runs f with the precision field set, and restores the old word.
template <typename F> void AtPrecision(std::uint16_t precision, F f) {
  const std::uint16_t saved = X87ControlWord();
  SetX87Precision(precision);
  f();
  SetX87ControlWord(saved);
}

// Every function of the C library the plug-in calls, on arguments that show the x87 precision
// where it leaks (large sine arguments, powers near 1).
std::vector<double> LibraryResults() {
  std::vector<double> out;
  for (int i = 1; i <= 200; ++i) {
    volatile double x = i * 0.7390851332151607 + 1e-3 * i * i;
    out.push_back(std::sin(x));
    out.push_back(std::cos(x));
    out.push_back(std::tan(x));
    out.push_back(std::pow(10.0, x / 37.0));
    out.push_back(std::pow(x, 0.001));
    out.push_back(std::exp(x / 50.0));
    out.push_back(std::log(x));
    out.push_back(std::log10(x));
  }
  return out;
}

void FillBank(EqualizerEngine& e) {
  for (int i = 0; i < kMaxFilters; ++i)
    SetFilter(e, i, std::fmod(0.013 + i * 0.0101, 1.0), 0.5 + 0.4 * std::sin(i * 1.3),
              std::fmod(0.07 + i * 0.0173, 1.0), ChannelLR, 4 * (i % 3));
  e.mMode = ModeEQ;
  e.mCrossfeedOn = 1.0;
  e.mCrossfeedFreq = 700.0;
  e.mDspSampleRate = 192000.0;
}

TEST(X87Precision, LibraryFunctionsGiveTheSameBitsAtEveryPrecisionAndKeepTheCallersWord) {
  std::vector<double> reference;
  AtPrecision(kX87Extended, [&] { reference = LibraryResults(); });
  for (std::uint16_t precision : {kX87Double, kX87Single}) {
    SCOPED_TRACE(precision);
    std::vector<double> results;
    std::uint16_t after = 0;
    std::uint16_t before = 0;
    AtPrecision(precision, [&] {
      before = X87ControlWord();
      results = LibraryResults();
      after = X87ControlWord();
    });
    EXPECT_EQ(after, before);
    ASSERT_EQ(results.size(), reference.size());
    int differing = 0;
    for (std::size_t i = 0; i < results.size(); ++i)
      differing += SameBits(results[i], reference[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0);
  }
}

TEST(X87Precision, DesignGivesTheSameBitsUnderA53BitHostThread) {
  auto reference = std::make_unique<EqualizerEngine>();
  auto hosted = std::make_unique<EqualizerEngine>();
  FillBank(*reference);
  FillBank(*hosted);
  AtPrecision(kX87Extended, [&] { DesignCoefficientsPlain(*reference); });
  AtPrecision(kX87Double, [&] { DesignCoefficientsPlain(*hosted); });
  EXPECT_EQ(FirstDifference(*reference, *hosted), "");
}

} // namespace

#endif
