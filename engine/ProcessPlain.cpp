// Reference audio callback, frame by frame in the direct order and evaluation forms. Kept
// frozen: the fast kernel must reproduce every output bit and every state bit of it.

#include "engine/Process.h"
#include "engine/SweepPlain.h"

#include <algorithm>
#include <cmath>

namespace {

// The band-pass output v is added to the input, so b0 = 0 with cleared states returns x unchanged.
// The feed-forward taps are b0, 0 and -b0, which is why u = -b0 x goes straight into z2.
void RunFilterPK(double& x, double& z1, double& z2, double b0, double a1, double a2) {
  const double u = (-x) * b0;
  double v = z1 - u;
  // Flushing before the state updates lets a decaying tail reach exact zero.
  if (std::fabs(v) < kFlushThreshold) v = 0.0;
  z1 = z2 - a1 * v;
  z2 = u - a2 * v;
  x = v + x;
}

// z1 must be updated first, because it needs the previous frame's z2.
void RunFilterShelf(double& x, double& z1, double& z2, double b0, double b1, double b2, double a1,
                    double a2) {
  double y = b0 * x + z1;
  if (std::fabs(y) < kFlushThreshold) y = 0.0;
  z1 = b1 * x + (z2 - a1 * y);
  z2 = b2 * x - a2 * y;
  x = y;
}

} // namespace

BlockResult ProcessBlockPlain(EqualizerEngine& e, double* const* in, double* const* out, int frames,
                              bool surfacePresent) {
  BlockResult result;
  if (frames <= 0) return result;
  double* in0 = in[0];
  double* in1 = in[1];
  double* out0 = out[0];
  double* out1 = out[1];

  // The sweep overwrites the inputs and then runs through the filters below; its ramps and phase
  // advance even when the coefficients are not ready.
  if (e.mMode == ModeSweep) {
    GenerateSweepPlain(e, in0, in1, frames);
  } else if (e.mMode == ModeBypass) {
    for (int t = 0; t < frames; ++t) {
      out0[t] = in0[t] * e.mBypassAmp;
      out1[t] = in1[t] * e.mBypassAmp;
    }
    return result;
  }

  if (e.CoefficientsReady == 0) {
    for (int t = 0; t < frames; ++t) {
      out0[t] = 0.0;
      out1[t] = 0.0;
    }
    return result;
  }

  // Keeps i inside the filter arrays whatever count is stored.
  const int count = std::clamp<int>(e.mFilterCount, 0, kMaxFilters);
  const bool crossfeed = e.mCrossfeedOn == 1.0 && e.mMode != ModeSweep;
  double peak = 0.999;
  for (int t = 0; t < frames; ++t) {
    double L = in0[t];
    double R = in1[t];
    if (crossfeed) {
      const double k = e.mCrossfeedCoef;
      // Low-passes the channel difference and moves it across, leaving L + R unchanged apart from
      // rounding. With L = 1, R = 0, k = 0.9 and a state of 0, s = 0.045, giving L = 0.955 and R =
      // 0.045.
      double s = ((L - R) * (1.0 - k)) * 0.45 + e.mCrossfeedState * k;
      if (std::fabs(s) < kFlushThreshold) s = 0.0;
      e.mCrossfeedState = s;
      L = L - s;
      R = R + s;
    }
    for (int i = 0; i < count; ++i) {
      // Skipped filters keep their states frozen.
      if (e.mFilterGain[i] == 0.5) continue;
      const int32_t ch = e.mFilterChannel[i];
      const double b0 = e.mCoefB0[i];
      const double a1 = e.mCoefA1[i];
      const double a2 = e.mCoefA2[i];
      if (e.mFilterType[i] == FilterPK) {
        if (ch == ChannelLR || ch == ChannelL)
          RunFilterPK(L, e.mStateL1[i], e.mStateL2[i], b0, a1, a2);
        if (ch == ChannelLR || ch == ChannelR)
          RunFilterPK(R, e.mStateR1[i], e.mStateR2[i], b0, a1, a2);
      } else {
        const double b1 = e.mCoefB1[i];
        const double b2 = e.mCoefB2[i];
        if (ch == ChannelLR || ch == ChannelL)
          RunFilterShelf(L, e.mStateL1[i], e.mStateL2[i], b0, b1, b2, a1, a2);
        if (ch == ChannelLR || ch == ChannelR)
          RunFilterShelf(R, e.mStateR1[i], e.mStateR2[i], b0, b1, b2, a1, a2);
      }
    }
    out0[t] = (e.mOutputGain * e.ResponseNorm) * L;
    out1[t] = (e.mOutputGain * e.ResponseNorm) * R;
    // The running peak must stay the first argument: std::max then keeps it when the sample is
    // NaN.
    peak = std::max(peak, std::fabs(out0[t]));
    peak = std::max(peak, std::fabs(out1[t]));
  }

  result.peak = peak;
  result.clipped = peak > 1.0;
  ApplyClipPeak(e, result, surfacePresent);
  RestoreNonFiniteStates(e);
  return result;
}
