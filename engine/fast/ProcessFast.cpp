// Fast audio callback. Sweep, bypass and silence are the plain steps; in the processing modes the
// crossfeed (a one-pole recurrence, frame by frame) writes the block into the output buffers, each
// channel's cascade then runs over the whole block in place (filter-major, vector kernel), and a
// last pass scales the block and takes its peak.

#include "engine/fast/ProcessFast.h"

#include "engine/SweepPlain.h"
#include "engine/fast/KernelTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kAllBits = std::bit_cast<double>(~uint64_t{0});

// The cascades run over a long block in pieces of this many frames: the states carry from piece
// to piece exactly as from block to block, the pieces stay in the nearer caches, and the step
// counters stay far from overflow whatever the frame count.
constexpr int kPieceFrames = 8192;

// A filter's coefficients in the lane encoding (engine/fast/FastPlan.h): a peaking filter has
// b1 = -0.0, b2 = -b0 and the peaking masks.
struct LaneEncoding {
  double b0, b1, b2, a1, a2, keepShelf, keepPeak;
};

LaneEncoding EncodeLane(const EqualizerEngine& e, int i) {
  const bool peaking = e.mFilterType[i] == FilterPK;
  return {e.mCoefB0[i],
          peaking ? -0.0 : e.mCoefB1[i],
          peaking ? -e.mCoefB0[i] : e.mCoefB2[i],
          e.mCoefA1[i],
          e.mCoefA2[i],
          peaking ? 0.0 : kAllBits,
          peaking ? kAllBits : 0.0};
}

// Lane l of the arrays: the encoded coefficients and the states z1, z2.
template <class Lanes> void SetLane(Lanes& c, int l, const LaneEncoding& k, double z1, double z2) {
  c.b0[l] = k.b0;
  c.b1[l] = k.b1;
  c.b2[l] = k.b2;
  c.a1[l] = k.a1;
  c.a2[l] = k.a2;
  c.keepShelf[l] = k.keepShelf;
  c.keepPeak[l] = k.keepPeak;
  c.z1[l] = z1;
  c.z2[l] = z2;
}

// Lane l as an inert padding lane: zero coefficients in the shelf structure, states at rest.
template <class Lanes> void SetInertLane(Lanes& c, int l) {
  SetLane(c, l, {0.0, 0.0, 0.0, 0.0, 0.0, kAllBits, 0.0}, 0.0, 0.0);
}

// Lays out the active filters of one channel (0 left, 1 right) in cascade order, with their
// states, and pads the lanes up to a whole vector of the widest kernel with inert lanes.
void BuildLanes(const EqualizerEngine& e, int count, int channel, CascadeLanes& c) {
  const double* z1 = channel == 0 ? e.mStateL1 : e.mStateR1;
  const double* z2 = channel == 0 ? e.mStateL2 : e.mStateR2;
  const int32_t own = channel == 0 ? ChannelL : ChannelR;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (e.mFilterGain[i] == 0.5) continue;
    const int32_t ch = e.mFilterChannel[i];
    if (ch != ChannelLR && ch != own) continue;
    SetLane(c, n, EncodeLane(e, i), z1[i], z2[i]);
    c.filter[n] = i;
    c.peaking[n] = e.mFilterType[i] == FilterPK ? 1 : 0;
    ++n;
  }
  c.count = n;
  const int padded = (n + 7) / 8 * 8;
  for (int l = n; l < padded; ++l) {
    SetInertLane(c, l);
    c.filter[l] = -1;
    c.peaking[l] = 0;
  }
}

// True when every active filter acts on both channels or on neither (the paired layout applies).
bool StereoLinked(const EqualizerEngine& e, int count) {
  for (int i = 0; i < count; ++i)
    if (e.mFilterGain[i] != 0.5 &&
        (e.mFilterChannel[i] == ChannelL || e.mFilterChannel[i] == ChannelR))
      return false;
  return true;
}

// Lays out the filters that act on both channels in cascade order, each on a (left, right) pair
// of lanes, with their states, padded with inert pairs.
void BuildPairs(const EqualizerEngine& e, int count, CascadePairs& c) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (e.mFilterGain[i] == 0.5 || e.mFilterChannel[i] != ChannelLR) continue;
    const LaneEncoding k = EncodeLane(e, i);
    SetLane(c, 2 * n, k, e.mStateL1[i], e.mStateL2[i]);
    SetLane(c, 2 * n + 1, k, e.mStateR1[i], e.mStateR2[i]);
    c.filter[n] = i;
    c.peaking[n] = e.mFilterType[i] == FilterPK ? 1 : 0;
    ++n;
  }
  c.count = n;
  const int padded = (n + 3) / 4 * 4;
  for (int f = n; f < padded; ++f) {
    SetInertLane(c, 2 * f);
    SetInertLane(c, 2 * f + 1);
    c.filter[f] = -1;
    c.peaking[f] = 0;
  }
}

void StorePairStates(EqualizerEngine& e, const CascadePairs& c) {
  for (int f = 0; f < c.count; ++f) {
    const int i = c.filter[f];
    e.mStateL1[i] = c.z1[2 * f];
    e.mStateR1[i] = c.z1[2 * f + 1];
    e.mStateL2[i] = c.z2[2 * f];
    e.mStateR2[i] = c.z2[2 * f + 1];
  }
}

void StoreStates(EqualizerEngine& e, int channel, const CascadeLanes& c) {
  double* z1 = channel == 0 ? e.mStateL1 : e.mStateR1;
  double* z2 = channel == 0 ? e.mStateL2 : e.mStateR2;
  for (int l = 0; l < c.count; ++l) {
    z1[c.filter[l]] = c.z1[l];
    z2[c.filter[l]] = c.z2[l];
  }
}

} // namespace

BlockResult ProcessBlockFast(EqualizerEngine& e, double* const* in, double* const* out, int frames,
                             bool surfacePresent) {
  BlockResult result;
  if (frames <= 0) return result;
  double* in0 = in[0];
  double* in1 = in[1];
  double* out0 = out[0];
  double* out1 = out[1];
  // Both channels written into one buffer: the in-place passes below need two, so take the
  // frame-by-frame form, which defines what that buffer ends up holding.
  if (out0 == out1) return ProcessBlockPlain(e, in, out, frames, surfacePresent);

  if (e.mMode == ModeSweep) {
    GenerateSweepPlain(e, in0, in1, frames);
  } else if (e.mMode == ModeBypass) {
    const double amp = e.mBypassAmp;
    // The plain order exactly (left written before right is read), whatever the buffers share.
    for (int t = 0; t < frames; ++t) {
      out0[t] = in0[t] * amp;
      out1[t] = in1[t] * amp;
    }
    return result;
  }

  if (e.CoefficientsReady == 0) {
    std::fill(out0, out0 + frames, 0.0);
    std::fill(out1, out1 + frames, 0.0);
    return result;
  }

  // Crossfeed (or a plain copy) into the output buffers; each frame reads both inputs first.
  if (e.mCrossfeedOn == 1.0 && e.mMode != ModeSweep) {
    const double k = e.mCrossfeedCoef;
    double state = e.mCrossfeedState;
    for (int t = 0; t < frames; ++t) {
      const double l = in0[t];
      const double r = in1[t];
      double s = ((l - r) * (1.0 - k)) * 0.45 + state * k;
      if (std::fabs(s) < kFlushThreshold) s = 0.0;
      state = s;
      out0[t] = l - s;
      out1[t] = r + s;
    }
    e.mCrossfeedState = state;
  } else {
    for (int t = 0; t < frames; ++t) {
      const double l = in0[t];
      const double r = in1[t];
      out0[t] = l;
      out1[t] = r;
    }
  }

  const FastKernelTable* kernels = ActiveKernelTable();
  const int count = std::clamp<int>(e.mFilterCount, 0, kMaxFilters);
  if (kernels->cascadePairs != nullptr && StereoLinked(e, count)) {
    CascadePairs pairs;
    BuildPairs(e, count, pairs);
    if (pairs.count > 0) {
      for (int t = 0, len = 0; t < frames; t += len) {
        len = std::min(kPieceFrames, frames - t);
        kernels->cascadePairs(pairs, out0 + t, out1 + t, len);
      }
      StorePairStates(e, pairs);
    }
  } else {
    CascadeLanes lanes;
    for (int channel = 0; channel < 2; ++channel) {
      BuildLanes(e, count, channel, lanes);
      if (lanes.count == 0) continue;
      double* buf = channel == 0 ? out0 : out1;
      for (int t = 0, len = 0; t < frames; t += len) {
        len = std::min(kPieceFrames, frames - t);
        kernels->cascade(lanes, buf + t, len);
      }
      StoreStates(e, channel, lanes);
    }
  }

  const double peak = kernels->scalePeak(out0, out1, frames, e.mOutputGain * e.ResponseNorm, 0.999);
  result.peak = peak;
  result.clipped = peak > 1.0;
  ApplyClipPeak(e, result, surfacePresent);
  RestoreNonFiniteStates(e);
  return result;
}
