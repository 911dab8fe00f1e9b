// Reference coefficient design, written in the direct order and evaluation forms of the design:
// the crossfeed pole, each filter's coefficients (engine/FilterDesign.h, which the fast design
// calls too), then the response point by point and filter by filter, and its norm.
// Kept frozen: the fast design must reproduce every bit of it.

#include "engine/Design.h"
#include "engine/FilterDesign.h"
#include "engine/ResponseMaximum.h"
#include "engine/ShelfMagnitude.h"

#include <algorithm>
#include <cmath>

namespace {

// Number of filters the loops run over: mFilterCount, held to the size of the arrays.
int ActiveCount(const EqualizerEngine& e) {
  return std::clamp<int>(e.mFilterCount, 0, kMaxFilters);
}

} // namespace

double CrossfeedCoefficient(double freqHz, double sampleRate) {
  const double w = kTwoPi / sampleRate;
  const double x = freqHz * w;
  return 1.0 / (std::cos(x) + std::sin(x));
}

void DesignCoefficientsPlain(EqualizerEngine& e) {
  const double fs = e.mDspSampleRate;
  const double w = kTwoPi / fs;
  const int count = ActiveCount(e);

  // Working values of this call, per filter and per point.
  FilterDesignParts parts[kMaxFilters];
  double freq[kResponsePoints];

  e.CoefficientsReady = 0;

  e.mCrossfeedCoef = CrossfeedCoefficient(e.mCrossfeedFreq, fs);

  // Each filter's coefficients (engine/FilterDesign.h), with the parts its magnitude needs.
  for (int i = 0; i < count; ++i) {
    parts[i] = DesignFilter(e, i, w, e);
    e.mStateL1[i] = 0.0;
    e.mStateL2[i] = 0.0;
    e.mStateR1[i] = 0.0;
    e.mStateR2[i] = 0.0;
  }

  for (int j = 0; j < kResponsePoints; ++j)
    freq[j] = ResponsePointFrequency(j);

  double maxLeft = 1.0;
  double maxRight = 1.0;
  for (int j = 0; j < kResponsePoints; ++j) {
    double pl = 1.0;
    double pr = 1.0;
    for (int i = 0; i < count; ++i) {
      const FilterDesignParts& p = parts[i];
      if (p.g == 0.0 || !p.usable) continue;
      double m;
      if (e.mFilterType[i] == FilterPK) {
        const double om = freq[j] * w;
        const double d =
            (p.cosW0 - std::cos(om)) * (p.amp * (2.0 * p.q)) / (std::sin(om) * p.sinW0);
        m = 1.0 + p.g * (p.g + 2.0) / (d * d + 1.0);
      } else {
        const double b0 = e.mCoefB0[i];
        const double b1 = e.mCoefB1[i];
        const double b2 = e.mCoefB2[i];
        const double a1 = e.mCoefA1[i];
        const double a2 = e.mCoefA2[i];
        const double c1 = std::cos((freq[j] * kTwoPi) / fs);
        const double c2 = std::cos((freq[j] * kFourPi) / fs);
        m = (b0 * b0 + b1 * b1 + b2 * b2 + 2.0 * b1 * (b0 + b2) * c1 + 2.0 * b0 * b2 * c2) /
            (1.0 + a1 * a1 + a2 * a2 + 2.0 * a1 * (1.0 + a2) * c1 + 2.0 * a2 * c2);
        // Where the cosine form lost the (positive) value, the sound form gives it.
        if (!CosineMagnitudeStands(m)) m = ShelfMagnitudeSquared(b0, b1, b2, a1, a2, freq[j], fs);
      }
      const int32_t ch = e.mFilterChannel[i];
      if (ch == ChannelLR || ch == ChannelL) pl = pl * m;
      if (ch == ChannelLR || ch == ChannelR) pr = pr * m;
    }
    e.mResponseLeft[j] = std::sqrt(pl);
    maxLeft = RaiseResponseMaximum(maxLeft, e.mResponseLeft[j]);
    e.mResponseRight[j] = std::sqrt(pr);
    maxRight = RaiseResponseMaximum(maxRight, e.mResponseRight[j]);
  }

  e.ResponseNorm = 1.0 / std::max(maxLeft, maxRight);
  for (int j = 0; j < kResponsePoints; ++j) {
    e.mResponseLeft[j] *= e.ResponseNorm;
    e.mResponseRight[j] *= e.ResponseNorm;
  }

  e.CoefficientsReady = 1;
}
