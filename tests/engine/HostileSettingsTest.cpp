// Settings a hostile host state or preset can store (finite but absurd values, NaN, infinities)
// are held into 0..1 by the design: such a filter plays and draws exactly as the held setting.
// A filter that is still unusable (a rate below the floor, set on the engine directly) is
// disabled: identity coefficients, no part in the curves, and the audio stays finite. Also the
// exact stability test itself, the maximum rule for curves that overflow or hold NaN points, and
// the sweep generator's return to rest.

#include "engine/Design.h"
#include "engine/FilterGuard.h"
#include "engine/HeldSetting.h"
#include "engine/Process.h"
#include "engine/ResponseMaximum.h"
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

// Values hostile blocks have carried, far outside the range and just outside it, and the
// non-finite ones, at a few rates.
std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases = {
      {Setting::Gain, -2.7e154, 44100.0}, {Setting::Width, -2.5e208, 44100.0},
      {Setting::Freq, 1.2, 44100.0},      {Setting::Width, -1000.0, 44100.0},
      {Setting::Gain, 60.0, 44100.0},     {Setting::Gain, 60.0, 192000.0},
      {Setting::Gain, 32.5, 48000.0},     {Setting::Freq, 1.2, kSampleRateFloor},
      {Setting::Freq, -0.5, 384000.0},    {Setting::Width, 1.0000001, 96000.0},
      {Setting::Gain, -1e-300, 44100.0},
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

const struct DesignForm {
  const char* name;
  void (*design)(EqualizerEngine&);
  bool referenceProcess;
} kForms[] = {{"shipped", DesignCoefficients, false}, {"reference", DesignCoefficientsPlain, true}};

// Designs both banks with the form, then checks that they give the same curves and ResponseNorm
// (and, with sameCoefficients, the same coefficients), bit for bit, and the same finite audio in
// every mode, crossfeed off and on.
void ExpectSameDesignAndSound(EqualizerEngine& a, EqualizerEngine& b, const DesignForm& form,
                              bool sameCoefficients) {
  form.design(a);
  form.design(b);
  for (int i = 0; i < kMaxFilters; ++i)
    ASSERT_TRUE(std::isfinite(a.mCoefB0[i]) && std::isfinite(a.mCoefA1[i]) &&
                std::isfinite(a.mCoefA2[i]))
        << "filter " << i;
  if (sameCoefficients) {
    for (const auto member :
         {&FilterCoefficients::mCoefB0, &FilterCoefficients::mCoefB1, &FilterCoefficients::mCoefB2,
          &FilterCoefficients::mCoefA1, &FilterCoefficients::mCoefA2})
      EXPECT_TRUE(SameBits(a.*member, b.*member, kMaxFilters));
  }
  EXPECT_TRUE(SameBits(a.mResponseLeft, b.mResponseLeft, kResponsePoints));
  EXPECT_TRUE(SameBits(a.mResponseRight, b.mResponseRight, kResponsePoints));
  EXPECT_TRUE(SameBits(a.ResponseNorm, b.ResponseNorm));
  for (double mode : {ModeEQ, ModeSweep, ModeBypass}) {
    for (double crossfeed : {0.0, 1.0}) {
      a.mMode = b.mMode = mode;
      a.mCrossfeedOn = b.mCrossfeedOn = crossfeed;
      const std::vector<double> out = Play(a, form.referenceProcess);
      const std::vector<double> expected = Play(b, form.referenceProcess);
      for (size_t t = 0; t < out.size(); ++t) {
        ASSERT_TRUE(std::isfinite(out[t])) << "mode " << mode << " sample " << t;
        ASSERT_EQ(out[t], expected[t]) << "mode " << mode << " sample " << t;
      }
    }
  }
}

// Every hostile setting, in every structure, at a few rates and through both design forms:
// designed, drawn and played exactly as the setting held into 0..1, while the stored value stays.
TEST(EngineHostileSettings, SettingsOutsideTheRangeDesignAsHeldIntoIt) {
  for (const HostileCase& hc : HostileCases()) {
    for (int32_t type : {int32_t{FilterPK}, int32_t{FilterLS}, int32_t{FilterHS}, int32_t{3}}) {
      for (const DesignForm& form : kForms) {
        SCOPED_TRACE(testing::Message() << SettingName(hc.setting) << " " << hc.value << " rate "
                                        << hc.rate << " type " << type << " " << form.name);
        auto hostile = Bank(type, hc.rate);
        SettingOf(*hostile, hc.setting, kHostile) = hc.value;
        auto held = Bank(type, hc.rate);
        SettingOf(*held, hc.setting, kHostile) = HeldSetting(hc.value);
        ExpectSameDesignAndSound(*hostile, *held, form, true);
        EXPECT_TRUE(SameBits(SettingOf(*hostile, hc.setting, kHostile), hc.value));
      }
    }
  }
}

// The hold keeps every setting within 0..1 as it is, -0.0 included; NaN counts as 0.
TEST(EngineHostileSettings, HoldKeepsInRangeBits) {
  for (double v : {0.0, -0.0, 1e-300, 0.25, 0.5, std::nextafter(1.0, 0.0), 1.0})
    EXPECT_TRUE(SameBits(HeldSetting(v), v)) << v;
  EXPECT_EQ(HeldSetting(1.0000001), 1.0);
  EXPECT_EQ(HeldSetting(kInf), 1.0);
  EXPECT_EQ(HeldSetting(-1e-300), 0.0);
  EXPECT_EQ(HeldSetting(-kInf), 0.0);
  EXPECT_EQ(HeldSetting(kNaN), 0.0);
}

// A filter left unusable all the same (here by a rate below the floor, which only the engine's
// own callers can set: 20 kHz then lies above half the rate) is disabled in both forms: identity
// coefficients, the curves and ResponseNorm of the bank without it, and the audio of that bank.
TEST(EngineHostileSettings, UnusableFilterIsDisabledAndAudioStaysFinite) {
  for (int32_t type : {FilterPK, FilterLS, FilterHS}) {
    for (const DesignForm& form : kForms) {
      SCOPED_TRACE(testing::Message() << "type " << type << " " << form.name);
      auto hostile = Bank(type, 30000.0);
      hostile->mFilterFreq[kHostile] = 1.0;
      auto without = Bank(type, 30000.0);
      without->mFilterFreq[kHostile] = 1.0;
      without->mFilterGain[kHostile] = 0.5;
      // An inactive shelf keeps b = a, a disabled one the plain identity: only the sound and the
      // curves compare.
      ExpectSameDesignAndSound(*hostile, *without, form, false);
      const EqualizerEngine& h = *hostile;
      EXPECT_EQ(h.mCoefB0[kHostile], type == FilterPK ? 0.0 : 1.0);
      EXPECT_EQ(h.mCoefA1[kHostile], 0.0);
      EXPECT_EQ(h.mCoefA2[kHostile], 0.0);
      if (type != FilterPK) {
        EXPECT_EQ(h.mCoefB1[kHostile], 0.0);
        EXPECT_EQ(h.mCoefB2[kHostile], 0.0);
      }
    }
  }
}

// Filters that are each finite, stable and in range but together boost so hard that the product
// of their squared magnitudes overflows (74 high shelves of +20 dB at Q 20 at one frequency, about
// 180 each at their peak): the infinite points stay in the curves as computed, but count as
// 2^1022 for the maximum, so ResponseNorm is 2^-1022 (finite, normal, above zero), the audio is
// scaled down instead of played at full level, and both design forms agree.
TEST(EngineHostileSettings, OverflowingCurveKeepsResponseNormFinite) {
  auto plain = std::make_unique<EqualizerEngine>();
  for (int i = 20; i < 94; ++i)
    SetFilter(*plain, i, 0.6, 1.0, 1.0, ChannelL, FilterHS);
  SetFilter(*plain, 5, 0.6, 0.8, 0.5, ChannelR, FilterPK);
  auto fast = std::make_unique<EqualizerEngine>(*plain);
  DesignCoefficientsPlain(*plain);
  DesignCoefficients(*fast);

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

// The maximum rule itself: a point raises the maximum only when it is greater (a NaN point never
// does, an equal one neither), and counts for at most 2^1022 (an infinite one as that).
TEST(EngineHostileSettings, MaximumRisesOnlyOnAGreaterPoint) {
  struct Case {
    double m, v, expected;
  } const cases[] = {{1.0, kNaN, 1.0},          {5.0, kNaN, 5.0},       {1.0, -kNaN, 1.0},
                     {1.0, 1.0, 1.0},           {1.0, 0.5, 1.0},        {1.0, 2.0, 2.0},
                     {1.0, kInf, 0x1p1022},     {1.0, 1e308, 0x1p1022}, {1.0, 0x1p1022, 0x1p1022},
                     {0x1p1022, kInf, 0x1p1022}};
  for (const Case& c : cases)
    EXPECT_TRUE(SameBits(RaiseResponseMaximum(c.m, c.v), c.expected))
        << "m " << c.m << " v " << c.v << ": " << RaiseResponseMaximum(c.m, c.v);
}

// A sweep generator driven to NaN or infinity (a ramp towards an unusable target, or state set
// from outside) returns to rest at the end of the block, in both callbacks: once a load has set
// good targets, the sweep plays finite again and fades in to its new level.
TEST(EngineHostileSettings, NonFiniteSweepReturnsToRest) {
  struct Poison {
    const char* name;
    void (*apply)(SweepGenerator&);
  } const poisons[] = {
      {"amplitude target 1e305 (its ramp overflows)",
       [](SweepGenerator& s) { s.mSweepAmpTarget = 1e305; }},
      {"amplitude NaN", [](SweepGenerator& s) { s.mSweepAmp = kNaN; }},
      {"amplitude infinite", [](SweepGenerator& s) { s.mSweepAmp = kInf; }},
      {"amplitude ratio infinite",
       [](SweepGenerator& s) {
         s.mSweepAmpRatio = kInf;
         s.mSweepAmpSteps = 10;
       }},
      {"frequency infinite", [](SweepGenerator& s) { s.mSweepFreq = kInf; }},
      {"frequency target NaN", [](SweepGenerator& s) { s.mSweepFreqTarget = kNaN; }},
      {"phase NaN", [](SweepGenerator& s) { s.mSweepPhase = kNaN; }},
  };
  for (const Poison& p : poisons) {
    for (bool reference : {false, true}) {
      SCOPED_TRACE(testing::Message() << p.name << (reference ? ", reference" : ", shipped"));
      auto e = std::make_unique<EqualizerEngine>();
      e->mMode = ModeSweep;
      DesignCoefficients(*e);
      ProcessImpulse(*e, 64, reference); // a fade-in is running
      p.apply(*e);
      ProcessImpulse(*e, 64, reference);
      const SweepGenerator& s = *e;
      EXPECT_TRUE(std::isfinite(s.mSweepAmp) && s.mSweepAmp > 0.0) << s.mSweepAmp;
      EXPECT_TRUE(std::isfinite(s.mSweepFreq) && s.mSweepFreq > 0.0) << s.mSweepFreq;
      EXPECT_TRUE(std::isfinite(s.mSweepAmpRatio) && std::isfinite(s.mSweepFreqRatio));
      EXPECT_TRUE(std::isfinite(s.mSweepPhase)) << s.mSweepPhase;
      // A good load: the amplitude target, and the frequency without a glide.
      e->mSweepAmpTarget = 0.5;
      e->mSweepFreqTarget = e->mSweepFreq = e->mSweepFreqLast = 1000.0;
      double peak = 0.0;
      for (int b = 0; b < 20; ++b) {
        const StereoSignal out = ProcessImpulse(*e, 64, reference);
        for (int t = 0; t < 64; ++t) {
          ASSERT_TRUE(std::isfinite(out.left[t]) && std::isfinite(out.right[t]))
              << "block " << b << " frame " << t;
          peak = std::fmax(peak, std::fabs(out.left[t]));
        }
      }
      // 1280 frames: the 1000-frame ramp has reached the target.
      EXPECT_NEAR(e->mSweepAmp, 0.5, 1e-9);
      EXPECT_GT(peak, 0.45);
    }
  }
}

} // namespace
