// The fast design against the plain design: every output bit, over random banks (foreign codes,
// inactive filters, values outside 0..1), several sample rates in sequence (the per-rate table
// must follow the rate) and every kernel the machine runs.

#include "RandomEngine.h"

#include "engine/Design.h"
#include "engine/HeldSetting.h"
#include "engine/fast/DesignFast.h"
#include "engine/fast/KernelTable.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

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

// Hostile settings are held into 0..1 in both forms alike, also through the kept entries (whose
// inputs are the stored bits): a filter is designed in range, made hostile, brought back and made
// hostile again (then reused unchanged), on every kernel, and the hostile design equals that of
// the held setting. At a rate below the floor (set on the engine directly) 20 kHz lies above
// half the rate: such a filter is disabled in both forms, through the entries too. At the first
// rate most of the bank are in-range high shelves whose product overflows to infinite points on
// the left.
TEST(FastDesign, HostileAndDisabledFiltersMatchPlainThroughTheCache) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Hostile {
    int setting; // 0 frequency, 1 gain, 2 width
    double value;
  } const hostile[] = {{1, -2.7e154}, {2, -2.5e208}, {0, 1.2}, {1, 32.5}, {0, nan},
                       {0, -inf},     {1, nan},      {1, inf}, {2, nan},  {2, inf}};
  Rng rng(TestSeed(5150));
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    ASSERT_TRUE(scoped.taken);
    auto plain = std::make_unique<EqualizerEngine>();
    RandomizeBank(rng, *plain, 0.3);
    auto fast = std::make_unique<EqualizerEngine>();
    auto held = std::make_unique<EqualizerEngine>();
    for (double rate : {44100.0, 30000.0}) {
      plain->mDspSampleRate = rate;
      const bool overflow = rate == 44100.0;
      for (int i = 25; i < kMaxFilters; ++i)
        SetFilter(*plain, i, 0.6, overflow ? 1.0 : 0.5, 1.0, ChannelL, FilterHS);
      for (const Hostile& h : hostile) {
        for (int32_t type : {int32_t{FilterPK}, int32_t{FilterLS}, int32_t{FilterHS}}) {
          const int i = 20;
          SetFilter(*plain, i, rate < kSampleRateFloor ? 1.0 : 0.4, 0.65, 0.5, ChannelLR, type);
          double* settings[] = {plain->mFilterFreq, plain->mFilterGain, plain->mFilterWidth};
          for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(testing::Message() << "kernel " << FastKernelName(kernel) << ", rate "
                                            << rate << ", setting " << h.setting << " = " << h.value
                                            << ", type " << type << ", step " << step);
            settings[h.setting][i] = step % 2 == 1 ? 0.65 : h.value;
            CopyDesignInputs(*plain, *fast);
            DesignCoefficientsPlain(*plain);
            DesignCoefficientsFast(*fast);
            ASSERT_TRUE(SameDesign(*plain, *fast));
            if (step == 0) {
              CopyDesignInputs(*plain, *held);
              double* heldSettings[] = {held->mFilterFreq, held->mFilterGain, held->mFilterWidth};
              heldSettings[h.setting][i] = HeldSetting(h.value);
              DesignCoefficientsFast(*held);
              ASSERT_TRUE(SameDesign(*held, *fast));
            }
            ASSERT_TRUE(std::isfinite(fast->ResponseNorm) && fast->ResponseNorm > 0.0);
            ASSERT_EQ(std::any_of(fast->mResponseLeft, fast->mResponseLeft + kResponsePoints,
                                  [](double v) { return std::isinf(v); }),
                      overflow);
          }
        }
      }
    }
    // The last design (a high shelf at 20 kHz at the low rate) disabled the filter.
    EXPECT_EQ(fast->mCoefB0[20], 1.0);
    EXPECT_EQ(fast->mCoefA1[20], 0.0);
    EXPECT_EQ(fast->mCoefA2[20], 0.0);
  }
}

// Narrow low shelves at high rates, whose cosine-form magnitude is lost at some points, on every
// kernel and through the kept entries: the fast design repairs exactly the points the plain
// design does, bit for bit. A bank of such shelves also changes one at a time (rows reused).
TEST(FastDesign, LostShelfPointsMatchPlainOnEveryKernel) {
  Rng rng(TestSeed(176400));
  for (FastKernel kernel : AvailableKernels()) {
    ScopedKernel scoped(kernel);
    ASSERT_TRUE(scoped.taken);
    auto plain = std::make_unique<EqualizerEngine>();
    auto fast = std::make_unique<EqualizerEngine>();
    for (double rate : {176400.0, 192000.0, 384000.0}) {
      plain->mDspSampleRate = rate;
      for (int i = 0; i < 40; ++i)
        SetFilter(*plain, i, 0.01 * (i % 13), (i % 2 ? 0.05 : 0.95) + 0.001 * i, 0.8 + 0.005 * i,
                  i % 3, i % 2 ? FilterHS : FilterLS);
      for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(testing::Message() << "kernel " << FastKernelName(kernel) << ", rate " << rate
                                        << ", step " << step);
        if (step > 0)
          plain->mFilterFreq[std::uniform_int_distribution<int>(0, 39)(rng)] =
              std::uniform_real_distribution<double>(0.0, 0.15)(rng);
        CopyDesignInputs(*plain, *fast);
        DesignCoefficientsPlain(*plain);
        DesignCoefficientsFast(*fast);
        ASSERT_TRUE(SameDesign(*plain, *fast));
        for (int j = 0; j < kResponsePoints; ++j)
          ASSERT_TRUE(std::isfinite(fast->mResponseLeft[j]) && fast->mResponseLeft[j] > 0.0 &&
                      std::isfinite(fast->mResponseRight[j]) && fast->mResponseRight[j] > 0.0)
              << "point " << j;
      }
    }
  }
}

// The kernels' maximum: a NaN point never raises it, an infinite one counts as 2^1022. (No
// in-range design makes a NaN point any more; the rows here are made by hand: a peaking row
// whose d is 0 / 0 at one point and infinite at all others.)
TEST(FastDesign, KernelMaximumPassesNaNPointsOver) {
  for (FastKernel kernel : AvailableKernels()) {
    SCOPED_TRACE(FastKernelName(kernel));
    auto e = std::make_unique<EqualizerEngine>();
    DesignCoefficientsFast(*e); // fills the trigonometry table
    for (int at : {0, 333, kResponsePoints - 1}) {
      for (double gg : {1.0, 1e300}) {
        ResponseFilterList list;
        list.count = 1;
        list.filter[0] = 7;
        list.recompute[0] = 1;
        list.peaking[0] = 1;
        list.channels[0] = 3;
        list.k[0][0] = e->mCosW[at]; // c0: c0 - cos w is 0 exactly at point `at`
        list.k[1][0] = 1.0;
        list.k[2][0] = 0.0; // s0: the divisor sin w * s0 is 0
        list.k[3][0] = gg;
        list.startCheckpoint = 0;
        for (int32_t& c : list.checkpointAt)
          c = 1;
        list.checkpointAt[0] = 0;
        std::vector<double> left(kResponsePoints), right(kResponsePoints);
        const double norm =
            KernelTableFor(kernel)->response(list, *e, *e, left.data(), right.data());
        ASSERT_TRUE(std::isnan(left[at]));
        // Everywhere else m = 1 + gg / inf = 1.
        EXPECT_EQ(norm, 1.0) << "NaN at point " << at;
      }
    }
  }
}

} // namespace
