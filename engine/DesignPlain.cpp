// Reference coefficient design, written in the direct order and evaluation forms of the design.
// Kept frozen: the fast design must reproduce every bit of it.

#include "engine/Design.h"
#include "engine/FilterGuard.h"
#include "engine/HeldSetting.h"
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
  double fc[kMaxFilters];
  double g[kMaxFilters];
  double q[kMaxFilters];
  double amp[kMaxFilters];
  double s0[kMaxFilters];
  double c0[kMaxFilters];
  bool usable[kMaxFilters];
  double freq[kResponsePoints];

  e.CoefficientsReady = 0;

  {
    const double x = e.mCrossfeedFreq * w;
    e.mCrossfeedCoef = 1.0 / (std::cos(x) + std::sin(x));
  }

  // Settings are held into 0..1 here (engine/HeldSetting.h); the activity test stays on the
  // stored gain, which a held value never turns into or out of exactly 0.5.
  for (int i = 0; i < count; ++i) {
    fc[i] = 20000.0 * std::pow(10.0, (1.0 - HeldSetting(e.mFilterFreq[i])) * -3.0);
    g[i] = e.mFilterGain[i] == 0.5
               ? 0.0
               : std::pow(10.0, (HeldSetting(e.mFilterGain[i]) - 0.5) * 2.0) - 1.0;
    q[i] = std::pow(200.0, HeldSetting(e.mFilterWidth[i])) * 0.1;
  }

  for (int i = 0; i < count; ++i) {
    const double A = std::sqrt(g[i] + 1.0);
    const double w0 = fc[i] * w;
    amp[i] = A;
    s0[i] = std::sin(w0);
    c0[i] = std::cos(w0);
    const double s = s0[i];
    const double c = c0[i];
    const int32_t type = e.mFilterType[i];
    if (type == FilterPK) {
      const double cb = s / (A * (2.0 * q[i]));
      e.mCoefB0[i] = g[i] * cb / (cb + 1.0);
      e.mCoefA2[i] = (1.0 - cb) / (cb + 1.0);
      e.mCoefA1[i] = c * -2.0 / (cb + 1.0);
    } else {
      const double alpha = s / (2.0 * q[i]);
      const double beta = 2.0 * std::sqrt(A) * alpha;
      const double ap = A + 1.0;
      const double am = A - 1.0;
      if (type == FilterLS) {
        const double a0 = ap + am * c + beta;
        e.mCoefB0[i] = A * (ap - am * c + beta) / a0;
        e.mCoefB1[i] = 2.0 * A * (am - ap * c) / a0;
        e.mCoefB2[i] = A * (ap - am * c - beta) / a0;
        e.mCoefA1[i] = -2.0 * (am + ap * c) / a0;
        e.mCoefA2[i] = (ap + am * c - beta) / a0;
      } else {
        const double a0 = ap - am * c + beta;
        e.mCoefB0[i] = A * (ap + am * c + beta) / a0;
        e.mCoefB1[i] = -2.0 * A * (am + ap * c) / a0;
        e.mCoefB2[i] = A * (ap + am * c - beta) / a0;
        e.mCoefA1[i] = 2.0 * (am - ap * c) / a0;
        e.mCoefA2[i] = (ap - am * c - beta) / a0;
      }
    }
    // A filter a hostile setting made non-finite or unstable passes the signal through instead.
    usable[i] = GuardFilterCoefficients(type, e.mCoefB0[i], e.mCoefB1[i], e.mCoefB2[i],
                                        e.mCoefA1[i], e.mCoefA2[i]);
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
      if (g[i] == 0.0 || !usable[i]) continue;
      double m;
      if (e.mFilterType[i] == FilterPK) {
        const double om = freq[j] * w;
        const double d = (c0[i] - std::cos(om)) * (amp[i] * (2.0 * q[i])) / (std::sin(om) * s0[i]);
        m = 1.0 + g[i] * (g[i] + 2.0) / (d * d + 1.0);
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
