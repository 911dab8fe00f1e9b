// Shelves at 176.4 kHz and above. Far below such a rate a narrow shelf's squared magnitude in the
// cosine form can come out negative or NaN; the design evaluates those points again in the sound
// form, so every in-range shelf setting gives a finite, positive curve and a ResponseNorm that
// leaves the output audible (the fault scaled every sample by 2^-1022). Also the imported line
// that showed it.

#include "core/files/FilterListImport.h"
#include "engine/Design.h"
#include "engine/Process.h"
#include "engine/ShelfMagnitude.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr double kHighRates[] = {176400.0, 192000.0, 384000.0};

// Names the first point of either curve that is not a finite positive number; empty when none.
std::string FirstBadPoint(const EqualizerEngine& e) {
  for (int j = 0; j < kResponsePoints; ++j)
    for (const double* curve : {e.mResponseLeft, e.mResponseRight})
      if (!(std::isfinite(curve[j]) && curve[j] > 0.0))
        return "point " + std::to_string(j) + " is " + std::to_string(curve[j]);
  return "";
}

// Peak of the output of 512 frames of noise (peak 0.5 on each channel) through the shipped
// callback in the equalizer mode.
double NoisePeak(EqualizerEngine& e) {
  constexpr int kFrames = 512;
  StereoBlock b(kFrames);
  const std::vector<double> l = Noise(kFrames, 11);
  const std::vector<double> r = Noise(kFrames, 12);
  for (int t = 0; t < kFrames; ++t) {
    b.inL[t] = l[t];
    b.inR[t] = r[t];
  }
  ProcessBlock(e, b.in, b.out, kFrames, false);
  double peak = 0.0;
  for (int t = 0; t < kFrames; ++t)
    peak = std::fmax(peak, std::fmax(std::fabs(b.outL[t]), std::fabs(b.outR[t])));
  return peak;
}

// The worst in-range shelf (+20 dB, Q 20) peaks near 180; 1/1000 leaves room for the cosine
// form's rounding at the points that keep it, and is still 300 orders above the fault's 2^-1022.
constexpr double kAudibleNorm = 1e-3;
// The noise (peak 0.5) scaled by that norm and cut by 20 dB.
constexpr double kAudiblePeak = 0.5 * kAudibleNorm * 0.1;

// Every shelf setting of a grid over the whole range (frequency and gain in steps of 1/20, the
// inactive gain 0.5 left out, width in steps of 1/10), both shelf types, at each high rate: a
// finite, positive curve, an audible ResponseNorm and audible output; the plain design agrees
// bit for bit on a sample of the grid.
TEST(HighRateShelf, EveryInRangeSettingGivesAFiniteCurveAndAudibleOutput) {
  auto fast = std::make_unique<EqualizerEngine>();
  auto plain = std::make_unique<EqualizerEngine>();
  int designs = 0;
  for (double rate : kHighRates) {
    for (int32_t type : {FilterLS, FilterHS}) {
      for (int f = 0; f <= 20; ++f) {
        for (int g = 0; g <= 20; ++g) {
          if (g == 10) continue; // 0.5: inactive
          for (int w = 0; w <= 10; ++w) {
            SCOPED_TRACE(testing::Message()
                         << "rate " << rate << " type " << type << " freq " << f / 20.0 << " gain "
                         << g / 20.0 << " width " << w / 10.0);
            SetFilter(*fast, 0, f / 20.0, g / 20.0, w / 10.0, ChannelLR, type);
            fast->mDspSampleRate = rate;
            DesignCoefficients(*fast);
            ASSERT_EQ(FirstBadPoint(*fast), "");
            ASSERT_GE(fast->ResponseNorm, kAudibleNorm);
            ASSERT_GE(NoisePeak(*fast), kAudiblePeak);
            if (++designs % 7 == 0) {
              SetFilter(*plain, 0, f / 20.0, g / 20.0, w / 10.0, ChannelLR, type);
              plain->mDspSampleRate = rate;
              DesignCoefficientsPlain(*plain);
              ASSERT_TRUE(SameBits(plain->mResponseLeft, fast->mResponseLeft, kResponsePoints));
              ASSERT_TRUE(SameBits(plain->ResponseNorm, fast->ResponseNorm));
            }
          }
        }
      }
    }
  }
}

// Points the cosine form gives as a finite value >= 0 keep its bits; the others take the sound
// form, which agrees with an exact evaluation of |B|^2 / |A|^2 (long double, direct sums of
// squares) to far better than the plot or the norm can show.
TEST(HighRateShelf, OnlyLostPointsTakeTheSoundForm) {
  auto e = std::make_unique<EqualizerEngine>();
  int lost = 0;
  for (double rate : kHighRates) {
    for (int f : {0, 1, 2, 3}) {
      SetFilter(*e, 0, f / 20.0, 0.4, 1.0, ChannelLR, FilterHS);
      e->mDspSampleRate = rate;
      DesignCoefficientsPlain(*e);
      const double b0 = e->mCoefB0[0], b1 = e->mCoefB1[0], b2 = e->mCoefB2[0];
      const double a1 = e->mCoefA1[0], a2 = e->mCoefA2[0];
      for (int j = 0; j < kResponsePoints; ++j) {
        const double fj = ResponsePointFrequency(j);
        const double c1 = std::cos((fj * kTwoPi) / rate);
        const double c2 = std::cos((fj * kFourPi) / rate);
        const double cosine =
            (b0 * b0 + b1 * b1 + b2 * b2 + 2.0 * b1 * (b0 + b2) * c1 + 2.0 * b0 * b2 * c2) /
            (1.0 + a1 * a1 + a2 * a2 + 2.0 * a1 * (1.0 + a2) * c1 + 2.0 * a2 * c2);
        const double point = e->mResponseLeft[j] / e->ResponseNorm;
        if (CosineMagnitudeStands(cosine)) {
          ASSERT_TRUE(SameBits(e->mResponseLeft[j], std::sqrt(cosine) * e->ResponseNorm))
              << "rate " << rate << " point " << j;
          continue;
        }
        ++lost;
        const long double x =
            static_cast<long double>(fj) * 2 * 3.141592653589793238462643383279502884L / rate;
        const long double c = cosl(x), s = sinl(x), cc = cosl(2 * x), ss = sinl(2 * x);
        const long double nr = b0 + b1 * c + b2 * cc, ni = b1 * s + b2 * ss;
        const long double dr = 1 + a1 * c + a2 * cc, di = a1 * s + a2 * ss;
        const double exact = static_cast<double>(sqrtl((nr * nr + ni * ni) / (dr * dr + di * di)));
        ASSERT_NEAR(point, exact, 1e-9 * exact) << "rate " << rate << " point " << j;
      }
    }
  }
  // The settings above are the narrowest low shelves: many of their points are lost.
  EXPECT_GT(lost, 10);
}

// The line that once silenced the plug-in at 192 kHz, imported as the filter-list import reads
// it: a finite curve, ResponseNorm 1 (a -4 dB shelf whose response stays below 0 dB) and the
// noise comes through at about its level.
TEST(HighRateShelf, ImportedHighShelfAt20HzPlaysAt192kHz) {
  const std::string line = "Filter 1: ON HS Fc 20 Hz Gain -4.0 dB Q 20.00\n";
  const tressel::FilterList list =
      tressel::ScanFilterList(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  ASSERT_EQ(list.mCount, 1);
  auto e = std::make_unique<EqualizerEngine>();
  tressel::ApplyFilterList(list, *e);
  ASSERT_EQ(e->mFilterType[0], FilterHS);
  e->mDspSampleRate = 192000.0;
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "plain" : "fast");
    if (reference)
      DesignCoefficientsPlain(*e);
    else
      DesignCoefficients(*e);
    EXPECT_EQ(FirstBadPoint(*e), "");
    EXPECT_EQ(e->ResponseNorm, 1.0);
    EXPECT_GT(NoisePeak(*e), 0.2);
  }
}

} // namespace
