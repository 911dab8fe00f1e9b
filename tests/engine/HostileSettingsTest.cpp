// Settings a hostile host state or preset can store (finite but absurd values, NaN, infinities, a
// frequency above the Nyquist limit) make some filters non-finite or unstable. Such a filter is
// disabled: identity coefficients, no part in the curves, and the audio stays finite. Also the
// exact stability test itself, and the capped maximum rule for curves that overflow.

#include "engine/Design.h"
#include "engine/FilterGuard.h"
#include "engine/Process.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Restores the rounding direction when it goes out of scope.
struct RoundingScope {
  int saved = std::fegetround();
  ~RoundingScope() { std::fesetround(saved); }
};

// Values go through volatile storage so that the compiler cannot fold the test at build time,
// in the default rounding direction.
bool Usable(int32_t type, double b0, double b1, double b2, double a1, double a2) {
  volatile double v[5] = {b0, b1, b2, a1, a2};
  return FilterCoefficientsUsable(type, v[0], v[1], v[2], v[3], v[4]);
}

// The stability test decides |a2| < 1 and |a1| < 1 + a2 on the exact values, in every rounding
// direction, also where 1 + a2 itself is not representable.
TEST(FilterGuard, StabilityTestIsExactInEveryRoundingDirection) {
  const double tiny = std::ldexp(1.0, -60);
  const double belowOne = std::nextafter(1.0, 0.0);
  struct Case {
    double a1, a2;
    bool stable;
  } const cases[] = {
      {1.0, tiny, true},       // 1 < 1 + 2^-60, though 1 + 2^-60 rounds to 1
      {1.0, -tiny, false},     // 1 > 1 - 2^-60, though 1 - 2^-60 rounds to 1
      {-1.0, 0.0, false},      // on the boundary
      {belowOne, -tiny, true}, // 1 - 2^-53 < 1 - 2^-60, though downward it rounds below
      {belowOne, 0.0, true},
      {std::nextafter(1.0, 2.0), tiny, false},
      {1.5, 0.5, false}, // on the boundary
      {-std::nextafter(1.5, 0.0), 0.5, true},
      {0.0, 1.0, false}, // pole pair on the unit circle
      {0.0, -1.0, false},
      {0.0, belowOne, true},
      {0.0, -belowOne, true}, // 1 + a2 = 2^-53 exactly
      {std::ldexp(1.0, -53), -belowOne, false},
      {std::ldexp(1.0, -54), -belowOne, true},
      {1.999, 0.9995, true}, // a narrow in-range resonance
      {-1.9999999999, 0.99999999995, true},
      {0.0, 1.21, false}, // a frequency past the Nyquist limit
      {1e300, 0.5, false},
  };
  RoundingScope restore;
  for (int rounding : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(rounding), 0);
    for (const Case& c : cases)
      EXPECT_EQ(Usable(FilterPK, 0.25, 0.0, 0.0, c.a1, c.a2), c.stable)
          << "a1 " << c.a1 << " a2 " << c.a2 << " rounding " << rounding;
  }
}

// Only the coefficients a structure uses count: a peaking filter never reads b1 and b2.
TEST(FilterGuard, NonFiniteCoefficientsOfTheStructureDisable) {
  for (double bad : {kNaN, kInf, -kInf}) {
    for (int32_t type : {int32_t{FilterPK}, int32_t{FilterLS}, int32_t{FilterHS}, int32_t{-5}}) {
      const bool shelf = type != FilterPK;
      EXPECT_FALSE(Usable(type, bad, 0.0, 0.0, 0.1, 0.2)) << type << " b0 " << bad;
      EXPECT_FALSE(Usable(type, 0.3, 0.0, 0.0, bad, 0.2)) << type << " a1 " << bad;
      EXPECT_FALSE(Usable(type, 0.3, 0.0, 0.0, 0.1, bad)) << type << " a2 " << bad;
      EXPECT_EQ(Usable(type, 0.3, bad, 0.0, 0.1, 0.2), !shelf) << type << " b1 " << bad;
      EXPECT_EQ(Usable(type, 0.3, 0.0, bad, 0.1, 0.2), !shelf) << type << " b2 " << bad;
    }
  }
}

enum class Setting { Freq, Gain, Width };

struct HostileCase {
  Setting setting;
  double value;
  double rate;
};

const char* SettingName(Setting s) {
  return s == Setting::Freq ? "freq" : s == Setting::Gain ? "gain" : "width";
}

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases = {
      {Setting::Gain, -2.7e154, 44100.0},     {Setting::Width, -2.5e208, 44100.0},
      {Setting::Freq, 1.2, 44100.0},          {Setting::Width, -1000.0, 44100.0},
      {Setting::Gain, 60.0, 44100.0},         {Setting::Gain, 60.0, 192000.0},
      {Setting::Freq, 1.2, kSampleRateFloor},
  };
  for (Setting s : {Setting::Freq, Setting::Gain, Setting::Width})
    for (double v : {kNaN, kInf, -kInf})
      cases.push_back({s, v, 44100.0});
  return cases;
}

double& SettingOf(EqualizerEngine& e, Setting s, int i) {
  return s == Setting::Freq   ? e.mFilterFreq[i]
         : s == Setting::Gain ? e.mFilterGain[i]
                              : e.mFilterWidth[i];
}

constexpr int kHostile = 40;
constexpr int kBlocks = 16;
constexpr int kBlockFrames = 256;

// A bank with a few moderate filters of every structure on every channel; filter kHostile is
// active and moderate too until a case overwrites one of its settings.
std::unique_ptr<EqualizerEngine> Bank(int32_t type, double rate) {
  auto e = std::make_unique<EqualizerEngine>();
  SetFilter(*e, 3, 0.2, 0.7, 0.5, ChannelLR, FilterLS);
  SetFilter(*e, 17, 0.55, 0.35, 0.8, ChannelL, FilterPK);
  SetFilter(*e, 60, 0.8, 0.6, 0.3, ChannelR, FilterHS);
  SetFilter(*e, kHostile, 0.5, 0.7, 0.5, ChannelLR, type);
  e->mDspSampleRate = rate;
  return e;
}

// Runs kBlocks blocks of noise through the engine (the shipped or the reference callback); the
// outputs of all blocks, left then right.
std::vector<double> Play(EqualizerEngine& e, bool reference) {
  std::vector<double> all;
  for (int b = 0; b < kBlocks; ++b) {
    StereoBlock block(kBlockFrames);
    const std::vector<double> l = Noise(kBlockFrames, 100 + b);
    const std::vector<double> r = Noise(kBlockFrames, 200 + b);
    for (int t = 0; t < kBlockFrames; ++t) {
      block.inL[t] = l[t];
      block.inR[t] = r[t];
    }
    if (reference)
      ProcessBlockPlain(e, block.in, block.out, kBlockFrames, true);
    else
      ProcessBlock(e, block.in, block.out, kBlockFrames, true);
    all.insert(all.end(), block.outL.data(), block.outL.data() + kBlockFrames);
    all.insert(all.end(), block.outR.data(), block.outR.data() + kBlockFrames);
  }
  return all;
}

// Every hostile setting, in every structure, at a few rates and through both design forms: the
// filter gets identity coefficients, the curves and ResponseNorm are those of the bank without
// it, and in every mode the audio is finite and equals that of the bank with the filter inactive.
TEST(EngineHostileSettings, UnusableFilterIsDisabledAndAudioStaysFinite) {
  const struct {
    const char* name;
    void (*design)(EqualizerEngine&);
    bool referenceProcess;
  } forms[] = {{"shipped", DesignCoefficients, false},
               {"reference", DesignCoefficientsPlain, true}};
  const double kModes[] = {ModeEQ, ModeSweep, ModeBypass};
  for (const HostileCase& hc : HostileCases()) {
    for (int32_t type : {FilterPK, FilterLS, FilterHS}) {
      for (const auto& form : forms) {
        SCOPED_TRACE(testing::Message() << SettingName(hc.setting) << " " << hc.value << " rate "
                                        << hc.rate << " type " << type << " " << form.name);
        auto hostile = Bank(type, hc.rate);
        SettingOf(*hostile, hc.setting, kHostile) = hc.value;
        auto without = Bank(type, hc.rate);
        without->mFilterGain[kHostile] = 0.5;
        form.design(*hostile);
        form.design(*without);

        const EqualizerEngine& h = *hostile;
        EXPECT_EQ(h.mCoefB0[kHostile], type == FilterPK ? 0.0 : 1.0);
        EXPECT_EQ(h.mCoefA1[kHostile], 0.0);
        EXPECT_EQ(h.mCoefA2[kHostile], 0.0);
        if (type != FilterPK) {
          EXPECT_EQ(h.mCoefB1[kHostile], 0.0);
          EXPECT_EQ(h.mCoefB2[kHostile], 0.0);
        }
        for (int i = 0; i < kMaxFilters; ++i)
          ASSERT_TRUE(std::isfinite(h.mCoefB0[i]) && std::isfinite(h.mCoefA1[i]) &&
                      std::isfinite(h.mCoefA2[i]))
              << "filter " << i;
        EXPECT_TRUE(SameBits(h.mResponseLeft, without->mResponseLeft, kResponsePoints));
        EXPECT_TRUE(SameBits(h.mResponseRight, without->mResponseRight, kResponsePoints));
        EXPECT_TRUE(SameBits(h.ResponseNorm, without->ResponseNorm));

        for (double mode : kModes) {
          for (double crossfeed : {0.0, 1.0}) {
            hostile->mMode = without->mMode = mode;
            hostile->mCrossfeedOn = without->mCrossfeedOn = crossfeed;
            const std::vector<double> out = Play(*hostile, form.referenceProcess);
            const std::vector<double> expected = Play(*without, form.referenceProcess);
            for (size_t t = 0; t < out.size(); ++t) {
              ASSERT_TRUE(std::isfinite(out[t])) << "mode " << mode << " sample " << t;
              // A disabled filter adds an exact zero (peaking) or passes the sample on (shelf).
              ASSERT_EQ(out[t], expected[t]) << "mode " << mode << " sample " << t;
            }
          }
        }
      }
    }
  }
}

// Filters that are each finite and stable but together boost so hard that the product of their
// squared magnitudes overflows: the infinite points stay in the curves as computed, but count as
// 2^1022 for the maximum, so ResponseNorm is 2^-1022 (finite, normal, above zero), the audio is
// scaled down instead of played at full level, and both design forms agree.
TEST(EngineHostileSettings, OverflowingCurveKeepsResponseNormFinite) {
  // Gain 77.5: g = 1e154 - 1, squared magnitude up to 1e308; width -33.159: Q = 200^-33.159 / 10,
  // so that A * 2Q stays near 1 and the poles well inside the unit circle. A narrow 20 dB boost
  // at the same frequency on the same channel makes the product overflow near its peak only.
  auto plain = std::make_unique<EqualizerEngine>();
  SetFilter(*plain, 10, 0.5, 77.5, -33.159, ChannelL, FilterPK);
  SetFilter(*plain, 11, 0.5, 1.0, 1.0, ChannelL, FilterPK);
  SetFilter(*plain, 30, 0.6, 0.8, 0.5, ChannelR, FilterPK);
  auto fast = std::make_unique<EqualizerEngine>(*plain);
  DesignCoefficientsPlain(*plain);
  DesignCoefficients(*fast);

  for (int i : {10, 11})
    ASSERT_TRUE(FilterCoefficientsUsable(FilterPK, plain->mCoefB0[i], 0.0, 0.0, plain->mCoefA1[i],
                                         plain->mCoefA2[i]))
        << "filter " << i << " must stay enabled for this test";
  double finiteMax = 1.0;
  bool overflowed = false;
  for (const double* curve : {plain->mResponseLeft, plain->mResponseRight}) {
    for (int j = 0; j < kResponsePoints; ++j) {
      const double v = curve[j] / plain->ResponseNorm;
      if (std::isinf(curve[j])) overflowed = true;
      if (std::isfinite(v) && v > finiteMax) finiteMax = v;
    }
  }
  ASSERT_TRUE(overflowed);
  // Points away from the peak are finite and far above the right channel's boost.
  ASSERT_GT(finiteMax, 1e100);
  EXPECT_TRUE(std::isfinite(plain->ResponseNorm));
  EXPECT_GT(plain->ResponseNorm, 0.0);
  EXPECT_EQ(plain->ResponseNorm, 0x1p-1022);
  for (bool reference : {true, false}) {
    auto e = std::make_unique<EqualizerEngine>(*plain);
    const StereoSignal out = ProcessImpulse(*e, 64, reference);
    for (int t = 0; t < 64; ++t) {
      ASSERT_TRUE(std::isfinite(out.left[t]) && std::abs(out.left[t]) < 1.0)
          << "frame " << t << ": " << out.left[t];
      ASSERT_TRUE(std::isfinite(out.right[t]) && std::abs(out.right[t]) < 1.0);
    }
  }
  EXPECT_EQ(FirstDifference(*plain, *fast), "");
}

} // namespace
