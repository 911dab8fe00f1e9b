// The fast design against the plain design: every output bit, over random banks (foreign codes,
// inactive filters, values outside 0..1), several sample rates in sequence (the per-rate table
// must follow the rate) and every kernel the machine runs.

#include "RandomEngine.h"

#include "engine/Design.h"
#include "engine/fast/DesignFast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// First index at which two double arrays differ in any bit, or -1.
int FirstDifference(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i)
    if (std::memcmp(a + i, b + i, sizeof(double)) != 0) return i;
  return -1;
}

::testing::AssertionResult SameDesign(const EqualizerEngine& p, const EqualizerEngine& f) {
  struct Field {
    const char* name;
    const double* plain;
    const double* fast;
    int size;
  };
  const Field fields[] = {
      {"mCoefB0", p.mCoefB0, f.mCoefB0, kMaxFilters},
      {"mCoefB1", p.mCoefB1, f.mCoefB1, kMaxFilters},
      {"mCoefB2", p.mCoefB2, f.mCoefB2, kMaxFilters},
      {"mCoefA1", p.mCoefA1, f.mCoefA1, kMaxFilters},
      {"mCoefA2", p.mCoefA2, f.mCoefA2, kMaxFilters},
      {"mStateL1", p.mStateL1, f.mStateL1, kMaxFilters},
      {"mStateL2", p.mStateL2, f.mStateL2, kMaxFilters},
      {"mStateR1", p.mStateR1, f.mStateR1, kMaxFilters},
      {"mStateR2", p.mStateR2, f.mStateR2, kMaxFilters},
      {"mResponseLeft", p.mResponseLeft, f.mResponseLeft, kResponsePoints},
      {"mResponseRight", p.mResponseRight, f.mResponseRight, kResponsePoints},
      {"ResponseNorm", &p.ResponseNorm, &f.ResponseNorm, 1},
      {"mCrossfeedCoef", &p.mCrossfeedCoef, &f.mCrossfeedCoef, 1},
  };
  for (const Field& field : fields) {
    const int at = FirstDifference(field.plain, field.fast, field.size);
    if (at >= 0)
      return ::testing::AssertionFailure() << field.name << "[" << at << "]: plain "
                                           << field.plain[at] << ", fast " << field.fast[at];
  }
  if (p.CoefficientsReady != f.CoefficientsReady)
    return ::testing::AssertionFailure() << "CoefficientsReady differs";
  return ::testing::AssertionSuccess();
}

// Coefficient arrays full of leftovers, so that what a design leaves untouched (b1, b2 of a
// peaking filter) is compared too, and states that a design must return to rest.
void FillLeftovers(Rng& rng, EqualizerEngine& e) {
  std::uniform_real_distribution<double> any(-3.0, 3.0);
  for (int i = 0; i < kMaxFilters; ++i) {
    e.mCoefB0[i] = any(rng);
    e.mCoefB1[i] = any(rng);
    e.mCoefB2[i] = any(rng);
    e.mCoefA1[i] = any(rng);
    e.mCoefA2[i] = any(rng);
    e.mStateL1[i] = e.mStateL2[i] = e.mStateR1[i] = e.mStateR2[i] = any(rng);
  }
}

// Gives `to` the design inputs and leftovers of `from`, keeping whatever else `to` carries (such
// as a trigonometry table kept from its previous design at another rate).
void CopyDesignInputs(const EqualizerEngine& from, EqualizerEngine& to) {
  static_cast<FilterBank&>(to) = from;
  static_cast<EngineSettings&>(to) = from;
  static_cast<FilterCoefficients&>(to) = from;
  static_cast<FilterStates&>(to) = from;
  static_cast<ResponseCurve&>(to) = from;
}

TEST(FastDesign, MatchesPlainBitForBit) {
  Rng rng(TestSeed(20261218));
  // Rates in sequence on the same engines: each change must refresh the per-rate table.
  const double kRates[] = {44100.0,  48000.0,   44100.0, kSampleRateFloor, 96000.0,
                           192000.0, 12345.678, 48000.0, 44100.0};
  const double kShares[] = {1.0, 0.7, 0.1, 0.0};
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    ASSERT_TRUE(scoped.taken);
    auto plain = std::make_unique<EqualizerEngine>();
    auto fast = std::make_unique<EqualizerEngine>();
    for (double rate : kRates) {
      for (double share : kShares) {
        RandomizeBank(rng, *plain, share);
        FillLeftovers(rng, *plain);
        plain->mCrossfeedFreq = std::uniform_real_distribution<double>(100.0, 4000.0)(rng);
        plain->mDspSampleRate = rate;
        CopyDesignInputs(*plain, *fast);
        DesignCoefficientsPlain(*plain);
        DesignCoefficientsFast(*fast);
        ASSERT_TRUE(SameDesign(*plain, *fast))
            << "kernel " << FastKernelName(kernel) << ", rate " << rate << ", share " << share;
      }
    }
  }
}

TEST(FastDesign, FilterCountOutsideTheBankIsHeldToIt) {
  // mFilterCount is always 99; a hostile count must neither overrun the arrays nor differ.
  Rng rng(TestSeed(7));
  for (int count : {0, -3, 50, 1000}) {
    auto plain = std::make_unique<EqualizerEngine>();
    RandomizeBank(rng, *plain, 1.0);
    plain->mFilterCount = count;
    auto fast = std::make_unique<EqualizerEngine>(*plain);
    DesignCoefficientsPlain(*plain);
    DesignCoefficientsFast(*fast);
    EXPECT_TRUE(SameDesign(*plain, *fast)) << "count " << count;
  }
}

// Hostile settings disable their filter in both forms alike, also through the kept entries: a
// filter is designed in range, made hostile, brought back and made hostile again (then reused
// unchanged), on every kernel. The bank includes stable filters whose magnitudes overflow to
// infinite and NaN points.
TEST(FastDesign, DisabledFiltersMatchPlainThroughTheCache) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Hostile {
    int setting; // 0 frequency, 1 gain, 2 width
    double value;
  } const hostile[] = {{1, -2.7e154}, {2, -2.5e208}, {0, 1.2},  {2, -1000.0}, {1, 60.0},
                       {0, nan},      {0, inf},      {0, -inf}, {1, nan},     {1, inf},
                       {1, -inf},     {2, nan},      {2, inf},  {2, -inf}};
  Rng rng(TestSeed(5150));
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    ASSERT_TRUE(scoped.taken);
    auto plain = std::make_unique<EqualizerEngine>();
    RandomizeBank(rng, *plain, 0.3);
    // Two stable filters whose product overflows near 632 Hz on the left.
    plain->mFilterFreq[70] = plain->mFilterFreq[71] = 0.5;
    plain->mFilterGain[70] = 77.5;
    plain->mFilterWidth[70] = -33.159;
    plain->mFilterGain[71] = 2.0;
    plain->mFilterWidth[71] = 1.0;
    plain->mFilterType[70] = plain->mFilterType[71] = FilterPK;
    plain->mFilterChannel[70] = plain->mFilterChannel[71] = ChannelL;
    // A stable high shelf whose magnitude is NaN (infinity minus infinity) at most points on the
    // right.
    plain->mFilterFreq[72] = 0.5;
    plain->mFilterGain[72] = 153.0;
    plain->mFilterWidth[72] = -32.7;
    plain->mFilterType[72] = FilterHS;
    plain->mFilterChannel[72] = ChannelR;
    auto fast = std::make_unique<EqualizerEngine>();
    for (const Hostile& h : hostile) {
      for (int32_t type : {int32_t{FilterPK}, int32_t{FilterLS}, int32_t{FilterHS}}) {
        const int i = 20;
        plain->mFilterType[i] = type;
        plain->mFilterChannel[i] = ChannelLR;
        plain->mFilterFreq[i] = 0.4;
        plain->mFilterGain[i] = 0.65;
        plain->mFilterWidth[i] = 0.5;
        double* settings[] = {plain->mFilterFreq, plain->mFilterGain, plain->mFilterWidth};
        for (int step = 0; step < 4; ++step) {
          settings[h.setting][i] = step % 2 == 1 ? 0.65 : h.value;
          CopyDesignInputs(*plain, *fast);
          DesignCoefficientsPlain(*plain);
          DesignCoefficientsFast(*fast);
          ASSERT_TRUE(SameDesign(*plain, *fast))
              << "kernel " << FastKernelName(kernel) << ", setting " << h.setting << " = "
              << h.value << ", type " << type << ", step " << step;
          ASSERT_TRUE(std::isfinite(fast->ResponseNorm) && fast->ResponseNorm > 0.0);
        }
        ASSERT_TRUE(std::isinf(fast->mResponseLeft[333]));
        ASSERT_TRUE(std::isnan(fast->mResponseRight[333]));
      }
    }
  }
}

} // namespace
