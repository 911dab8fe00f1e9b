// The coefficient design: the filter structures against an independent cookbook biquad, the
// response curves against the processed cascade, and the design's rules for inactive filters,
// channels, type codes and the normalisation.

#include "engine/Design.h"
#include "tests/engine/CookbookBiquad.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// User-facing values of a normalised setting, computed here in the plain mathematical form.
double FreqHz(double n) {
  return 20.0 * std::pow(10.0, 3.0 * n);
}
double GainDb(double n) {
  return 40.0 * (n - 0.5);
}
double QOf(double n) {
  return 0.1 * std::pow(200.0, n);
}

double ResponseFrequency(int j) {
  return 20.0 * std::pow(10.0, 3.0 * (j + 0.5) / 667.0);
}

// |H(f)| of an impulse response h at rate fs, by direct evaluation of its transform (a rotating
// phasor in long double; its drift over the length used here is far below the tolerances).
double MagnitudeAt(const std::vector<double>& h, double f, double fs) {
  const long double pi = 3.141592653589793238462643383279502884L;
  const long double step = 2.0L * pi * f / fs;
  const std::complex<long double> rot(std::cos(step), -std::sin(step));
  std::complex<long double> phasor = 1.0L;
  std::complex<long double> sum = 0;
  for (size_t n = 0; n < h.size(); ++n) {
    sum += static_cast<long double>(h[n]) * phasor;
    phasor *= rot;
  }
  return static_cast<double>(std::abs(sum));
}

struct StructureCase {
  const char* name;
  int32_t type;
  CookbookShape shape;
  double freq, gain, width, rate;
};

class FilterStructure : public testing::TestWithParam<StructureCase> {};

} // namespace

// Each structure, run by the engine, has the impulse response of the cookbook filter for the
// same frequency, gain and Q (scaled by ResponseNorm, which the engine applies to its output).
// Checked for the shipped forms and for the reference forms.
TEST_P(FilterStructure, ImpulseResponseMatchesCookbook) {
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "reference forms" : "shipped forms");
    const StructureCase& c = GetParam();
    EqualizerEngine e;
    e.mDspSampleRate = c.rate;
    SetFilter(e, 37, c.freq, c.gain, c.width, ChannelLR, c.type);
    (reference ? DesignCoefficientsPlain : DesignCoefficients)(e);

    const int n = 8192;
    const StereoSignal out = ProcessImpulse(e, n, reference);
    const std::vector<double> ref =
        CookbookBiquad(c.shape, FreqHz(c.freq), GainDb(c.gain), QOf(c.width), c.rate).Impulse(n);
    double worst = 0.0;
    for (int t = 0; t < n; ++t) {
      const double expect = ref[static_cast<size_t>(t)] * e.ResponseNorm;
      worst = std::max(worst, std::fabs(out.left[static_cast<size_t>(t)] - expect));
      ASSERT_TRUE(SameBits(out.left[static_cast<size_t>(t)], out.right[static_cast<size_t>(t)]));
    }
    EXPECT_LT(worst, 1e-11);
    // The filter does something: the response is not a bare impulse.
    EXPECT_GT(std::fabs(ref[1]), 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EngineAllStructures, FilterStructure,
    testing::Values(
        StructureCase{"PeakBoost20dB", FilterPK, CookbookShape::Peaking, 0.5, 1.0, 0.85, 44100},
        StructureCase{"PeakCutLowBroad", FilterPK, CookbookShape::Peaking, 0.1, 0.0, 0.3, 48000},
        StructureCase{"PeakNarrowHigh", FilterPK, CookbookShape::Peaking, 0.9, 0.6, 1.0, 96000},
        StructureCase{"PeakWidest", FilterPK, CookbookShape::Peaking, 0.2, 0.8, 0.0, 44100},
        StructureCase{"LowShelfBoost", FilterLS, CookbookShape::LowShelf, 0.3, 0.9, 0.5, 44100},
        StructureCase{"LowShelfCut", FilterLS, CookbookShape::LowShelf, 0.7, 0.2, 0.2, 48000},
        StructureCase{"HighShelfBoost", FilterHS, CookbookShape::HighShelf, 0.6, 0.85, 0.4, 44100},
        StructureCase{"HighShelfCutFast", FilterHS, CookbookShape::HighShelf, 0.95, 0.1, 0.7,
                      192000},
        StructureCase{"OtherCodeIsHighShelf", 3, CookbookShape::HighShelf, 0.4, 0.7, 0.35, 44100}),
    [](const testing::TestParamInfo<StructureCase>& p) { return std::string(p.param.name); });

// The 668 curve points equal the magnitude of the transform of the cascade the callback runs,
// per channel, including ResponseNorm: the plot shows what the listener hears. Checked for the
// shipped forms and for the reference forms.
TEST(EngineResponseCurve, MatchesTransformOfProcessedImpulse) {
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "reference forms" : "shipped forms");
    EqualizerEngine e;
    e.mDspSampleRate = 48000;
    SetFilter(e, 0, 0.25, 0.85, 0.4, ChannelLR, FilterPK);
    SetFilter(e, 5, 0.55, 0.3, 0.6, ChannelL, FilterPK);
    SetFilter(e, 9, 0.3, 0.7, 0.1, ChannelR, FilterLS);
    SetFilter(e, 20, 0.8, 0.35, 0.2, ChannelLR, FilterHS);
    SetFilter(e, 21, 0.65, 0.95, 0.45, ChannelR, FilterPK);
    SetFilter(e, 60, 0.45, 0.9, 0.3, 5, FilterPK); // routed to no channel
    SetFilter(e, 98, 0.9, 0.62, 0.25, ChannelL, FilterHS);
    (reference ? DesignCoefficientsPlain : DesignCoefficients)(e);
    ASSERT_LT(e.ResponseNorm, 1.0);

    const StereoSignal h = ProcessImpulse(e, 16384, reference);
    double worst = 0.0;
    for (int j = 0; j < kResponsePoints; ++j) {
      const double f = ResponseFrequency(j);
      worst = std::max(
          worst, std::fabs(MagnitudeAt(h.left, f, e.mDspSampleRate) / e.mResponseLeft[j] - 1.0));
      worst = std::max(
          worst, std::fabs(MagnitudeAt(h.right, f, e.mDspSampleRate) / e.mResponseRight[j] - 1.0));
    }
    EXPECT_LT(worst, 1e-8);
  }
}

TEST(EngineDesign, InactiveBankGivesFlatCurvesIdentitiesAndRestingStates) {
  EqualizerEngine e;
  for (int i = 0; i < kMaxFilters; ++i) {
    // Every kind of filter, at odd settings, with gain exactly 0.5.
    SetFilter(e, i, i / 98.0, 0.5, 1.0 - i / 98.0, i % 4, (i % 3) * 4);
    e.mCoefB1[i] = 123.0;
    e.mCoefB2[i] = -77.0;
    e.mStateL1[i] = 1.0;
    e.mStateL2[i] = -2.0;
    e.mStateR1[i] = 3.0;
    e.mStateR2[i] = -4.0;
  }
  DesignCoefficients(e);

  EXPECT_EQ(e.CoefficientsReady, 1);
  EXPECT_TRUE(SameBits(e.ResponseNorm, 1.0));
  for (int j = 0; j < kResponsePoints; ++j) {
    ASSERT_TRUE(SameBits(e.mResponseLeft[j], 1.0)) << j;
    ASSERT_TRUE(SameBits(e.mResponseRight[j], 1.0)) << j;
  }
  for (int i = 0; i < kMaxFilters; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.mStateL1[i], 0.0);
    EXPECT_EQ(e.mStateL2[i], 0.0);
    EXPECT_EQ(e.mStateR1[i], 0.0);
    EXPECT_EQ(e.mStateR2[i], 0.0);
    if (e.mFilterType[i] == FilterPK) {
      EXPECT_EQ(e.mCoefB0[i], 0.0);
      // A peaking filter's b1 and b2 are not part of its structure and keep their values.
      EXPECT_EQ(e.mCoefB1[i], 123.0);
      EXPECT_EQ(e.mCoefB2[i], -77.0);
    } else {
      EXPECT_EQ(e.mCoefB0[i], 1.0);
      EXPECT_EQ(e.mCoefB1[i], e.mCoefA1[i]);
      EXPECT_EQ(e.mCoefB2[i], e.mCoefA2[i]);
    }
  }
}

// n_f = 0.5 maps to 632.4555320336758 Hz and n_w = 0.85 to Q 9.033904523224427, bit for bit: the
// coefficients equal those made from these two values.
TEST(EngineDesign, MappingOfFrequencyAndWidthIsExact) {
  EqualizerEngine e;
  SetFilter(e, 0, 0.5, 0.75, 0.85, ChannelLR, FilterPK);
  DesignCoefficients(e);

  const double fc = 632.4555320336758;
  const double q = 9.033904523224427;
  const double g = std::pow(10.0, 0.5) - 1.0;
  const double w = 6.283185307179586 / 44100.0;
  const double A = std::sqrt(g + 1.0);
  const double c = std::sin(fc * w) / (A * (2.0 * q));
  EXPECT_TRUE(SameBits(e.mCoefB0[0], g * c / (c + 1.0)));
  EXPECT_TRUE(SameBits(e.mCoefA2[0], (1.0 - c) / (c + 1.0)));
  EXPECT_TRUE(SameBits(e.mCoefA1[0], std::cos(fc * w) * -2.0 / (c + 1.0)));
}

TEST(EngineDesign, BoostIsNormalisedToZeroDecibels) {
  EqualizerEngine e;
  SetFilter(e, 12, 0.5, 1.0, 0.85, ChannelLR, FilterPK);
  DesignCoefficients(e);
  double top = 0.0;
  for (int j = 0; j < kResponsePoints; ++j)
    top = std::max({top, e.mResponseLeft[j], e.mResponseRight[j]});
  EXPECT_EQ(top, 1.0);
  // A +20 dB peak: the loudest point lies near 10 before scaling.
  EXPECT_GT(1.0 / e.ResponseNorm, 9.0);
  EXPECT_LE(1.0 / e.ResponseNorm, 10.0 * (1 + 1e-12));
}

TEST(EngineDesign, CutsOnlyLeaveTheNormAtOneButHighQShelfCutsOvershoot) {
  EqualizerEngine cuts;
  SetFilter(cuts, 0, 0.3, 0.2, 0.5, ChannelLR, FilterPK);
  SetFilter(cuts, 1, 0.7, 0.0, 0.9, ChannelL, FilterPK);
  DesignCoefficients(cuts);
  EXPECT_TRUE(SameBits(cuts.ResponseNorm, 1.0));
  for (int j = 0; j < kResponsePoints; ++j)
    ASSERT_LE(cuts.mResponseLeft[j], 1.0);

  EqualizerEngine shelf;
  SetFilter(shelf, 0, 0.5, 0.3, 1.0, ChannelLR, FilterLS);
  DesignCoefficients(shelf);
  EXPECT_LT(shelf.ResponseNorm, 1.0);
}

// A filter changes the curve of exactly the channels its code names.
TEST(EngineDesign, ChannelCodeSelectsTheCurves) {
  struct Case {
    int32_t code;
    bool left, right;
  } cases[] = {{ChannelLR, true, true}, {ChannelL, true, false}, {ChannelR, false, true},
               {3, false, false},       {-1, false, false},      {8, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EqualizerEngine e;
    SetFilter(e, 50, 0.6, 0.2, 0.5, c.code, FilterPK);
    DesignCoefficients(e);
    bool leftChanged = false, rightChanged = false;
    for (int j = 0; j < kResponsePoints; ++j) {
      leftChanged |= e.mResponseLeft[j] != 1.0;
      rightChanged |= e.mResponseRight[j] != 1.0;
    }
    EXPECT_EQ(leftChanged, c.left);
    EXPECT_EQ(rightChanged, c.right);
  }
}

// Type 0 is peaking, 4 a low shelf, and every other code a high shelf.
TEST(EngineDesign, UnknownTypeCodesAreHighShelves) {
  EqualizerEngine ref;
  SetFilter(ref, 0, 0.4, 0.7, 0.35, ChannelLR, FilterHS);
  DesignCoefficients(ref);
  for (int32_t code : {1, 2, 3, 5, 7, 9, -1, 1000}) {
    SCOPED_TRACE(code);
    EqualizerEngine e;
    SetFilter(e, 0, 0.4, 0.7, 0.35, ChannelLR, code);
    DesignCoefficients(e);
    e.mFilterType[0] = FilterHS;
    EXPECT_EQ(FirstDifference(e, ref), "");
  }
}

// Exactly 0.5 is inactive; the nearest values on either side are active.
TEST(EngineDesign, OnlyExactlyHalfGainIsInactive) {
  for (double gain : {std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0)}) {
    EqualizerEngine e;
    SetFilter(e, 3, 0.5, gain, 0.85, ChannelLR, FilterPK);
    DesignCoefficients(e);
    EXPECT_NE(e.mCoefB0[3], 0.0) << gain;
  }
}

// The crossfeed pole is designed on every call, switched on or not, and the design leaves the
// generator, the crossfeed state and the clip peak alone.
TEST(EngineDesign, TouchesNothingButItsOutputs) {
  EqualizerEngine e;
  e.mCrossfeedOn = 0.0;
  e.mCrossfeedFreq = 1000.0;
  e.mDspSampleRate = 96000.0;
  e.mSweepAmp = 0.25;
  e.mSweepPhase = 1.5;
  e.mSweepFreqSteps = 17;
  e.mCrossfeedState = 0.125;
  e.mClipPeak = 3.0;
  SetFilter(e, 4, 0.2, 0.9, 0.5, ChannelL, FilterLS);
  EqualizerEngine before = e;

  DesignCoefficients(e);

  const double x = 1000.0 * (6.283185307179586 / 96000.0);
  EXPECT_TRUE(SameBits(e.mCrossfeedCoef, 1.0 / (std::cos(x) + std::sin(x))));
  EXPECT_TRUE(SameBits(e.mCrossfeedCoef, CrossfeedCoefficient(1000.0, 96000.0)));
  // Restore the design's outputs and compare all the rest.
  before.mCrossfeedCoef = e.mCrossfeedCoef;
  before.CoefficientsReady = e.CoefficientsReady;
  before.ResponseNorm = e.ResponseNorm;
  std::copy(std::begin(e.mCoefB0), std::end(e.mCoefB0), before.mCoefB0);
  std::copy(std::begin(e.mCoefB1), std::end(e.mCoefB1), before.mCoefB1);
  std::copy(std::begin(e.mCoefB2), std::end(e.mCoefB2), before.mCoefB2);
  std::copy(std::begin(e.mCoefA1), std::end(e.mCoefA1), before.mCoefA1);
  std::copy(std::begin(e.mCoefA2), std::end(e.mCoefA2), before.mCoefA2);
  std::copy(std::begin(e.mResponseLeft), std::end(e.mResponseLeft), before.mResponseLeft);
  std::copy(std::begin(e.mResponseRight), std::end(e.mResponseRight), before.mResponseRight);
  EXPECT_EQ(FirstDifference(e, before), "");
}

// A hostile filter count never reaches outside the bank: above 99 it is the whole bank, at 0 or
// below the curves are flat.
TEST(EngineDesign, FilterCountIsHeldInsideTheBank) {
  EqualizerEngine full;
  SetFilter(full, 98, 0.6, 0.9, 0.5);
  DesignCoefficients(full);

  EqualizerEngine big = full;
  big.mFilterCount = 100000;
  DesignCoefficients(big);
  big.mFilterCount = full.mFilterCount;
  EXPECT_EQ(FirstDifference(big, full), "");

  for (int32_t count : {0, -5}) {
    EqualizerEngine e;
    SetFilter(e, 0, 0.6, 0.9, 0.5);
    e.mFilterCount = count;
    DesignCoefficients(e);
    EXPECT_EQ(e.CoefficientsReady, 1);
    EXPECT_EQ(e.ResponseNorm, 1.0);
    EXPECT_EQ(*std::max_element(std::begin(e.mResponseLeft), std::end(e.mResponseLeft)), 1.0);
    EXPECT_EQ(*std::min_element(std::begin(e.mResponseLeft), std::end(e.mResponseLeft)), 1.0);
  }
}
