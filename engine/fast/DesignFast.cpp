// Fast coefficient design. The per-filter part is the plain design's own code (three powers and
// a sine-and-cosine per filter); the response, which dominates, uses the per-rate trigonometry
// table and the vector kernel. Every expression keeps the plain form's evaluation order.

#include "engine/fast/DesignFast.h"

#include "engine/Design.h"
#include "engine/fast/KernelTable.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

void FillTrigTable(ResponseTrigTable& t, double fs, double w) {
  for (int j = 0; j < kResponsePoints; ++j) {
    const double f = std::pow(10.0, ((j + 0.5) * 3.0) / 667.0) * 20.0;
    const double om = f * w;
    t.mCosW[j] = std::cos(om);
    t.mSinW[j] = std::sin(om);
    t.mCos1[j] = std::cos((f * kTwoPi) / fs);
    t.mCos2[j] = std::cos((f * kFourPi) / fs);
  }
  for (int j = kResponsePoints; j < kResponsePointsPadded; ++j) {
    t.mCosW[j] = 0.0;
    t.mSinW[j] = 1.0;
    t.mCos1[j] = 0.0;
    t.mCos2[j] = 0.0;
  }
  t.mTableRate = fs;
  t.mTableValid = 1;
}

// The engine's own table when the aggregate carries one; otherwise one per thread (a design runs
// on one thread at a time per engine, and the table is only a cache of the rate's trigonometry).
template <class Engine> ResponseTrigTable& TrigTableOf(Engine& e) {
  if constexpr (std::is_base_of_v<ResponseTrigTable, Engine>) {
    return static_cast<ResponseTrigTable&>(e);
  } else {
    (void)e;
    thread_local ResponseTrigTable table;
    return table;
  }
}

} // namespace

void DesignCoefficientsFast(EqualizerEngine& e) {
  const double fs = e.mDspSampleRate;
  const double w = kTwoPi / fs;
  const int count = std::clamp<int>(e.mFilterCount, 0, kMaxFilters);

  double fc[kMaxFilters];
  double g[kMaxFilters];
  double q[kMaxFilters];
  double amp[kMaxFilters];
  double s0[kMaxFilters];
  double c0[kMaxFilters];

  e.CoefficientsReady = 0;

  {
    const double x = e.mCrossfeedFreq * w;
    e.mCrossfeedCoef = 1.0 / (std::cos(x) + std::sin(x));
  }

  for (int i = 0; i < count; ++i) {
    fc[i] = 20000.0 * std::pow(10.0, (1.0 - e.mFilterFreq[i]) * -3.0);
    g[i] = e.mFilterGain[i] == 0.5 ? 0.0 : std::pow(10.0, (e.mFilterGain[i] - 0.5) * 2.0) - 1.0;
    q[i] = std::pow(200.0, e.mFilterWidth[i]) * 0.1;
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
    e.mStateL1[i] = 0.0;
    e.mStateL2[i] = 0.0;
    e.mStateR1[i] = 0.0;
    e.mStateR2[i] = 0.0;
  }

  ResponseTrigTable& trig = TrigTableOf(e);
  if (trig.mTableValid != 1 || !(trig.mTableRate == fs)) FillTrigTable(trig, fs, w);

  // The filters that shape the response, reduced to the constant parts of their magnitude.
  ResponseFilterList list;
  for (int i = 0; i < count; ++i) {
    if (g[i] == 0.0) continue;
    const int n = list.count++;
    const int32_t ch = e.mFilterChannel[i];
    list.channels[n] = ((ch == ChannelLR || ch == ChannelL) ? 1 : 0) |
                       ((ch == ChannelLR || ch == ChannelR) ? 2 : 0);
    if (e.mFilterType[i] == FilterPK) {
      list.peaking[n] = 1;
      list.k[0][n] = c0[i];
      list.k[1][n] = amp[i] * (2.0 * q[i]);
      list.k[2][n] = s0[i];
      list.k[3][n] = g[i] * (g[i] + 2.0);
    } else {
      const double b0 = e.mCoefB0[i];
      const double b1 = e.mCoefB1[i];
      const double b2 = e.mCoefB2[i];
      const double a1 = e.mCoefA1[i];
      const double a2 = e.mCoefA2[i];
      list.peaking[n] = 0;
      list.k[0][n] = b0 * b0 + b1 * b1 + b2 * b2;
      list.k[1][n] = 2.0 * b1 * (b0 + b2);
      list.k[2][n] = 2.0 * b0 * b2;
      list.k[3][n] = 1.0 + a1 * a1 + a2 * a2;
      list.k[4][n] = 2.0 * a1 * (1.0 + a2);
      list.k[5][n] = 2.0 * a2;
    }
  }

  alignas(64) double left[kResponsePointsPadded];
  alignas(64) double right[kResponsePointsPadded];
  ActiveKernelTable()->response(list, trig, left, right);

  double maxLeft = 1.0;
  double maxRight = 1.0;
  for (int j = 0; j < kResponsePoints; ++j) {
    if (left[j] > maxLeft) maxLeft = left[j];
    if (right[j] > maxRight) maxRight = right[j];
  }
  const double norm = 1.0 / std::max(maxLeft, maxRight);
  e.ResponseNorm = norm;
  for (int j = 0; j < kResponsePoints; ++j) {
    e.mResponseLeft[j] = left[j] * norm;
    e.mResponseRight[j] = right[j] * norm;
  }

  e.CoefficientsReady = 1;
}
