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
    const bool peaking = e.mFilterType[i] == FilterPK;
    c.b0[n] = e.mCoefB0[i];
    c.b1[n] = peaking ? -0.0 : e.mCoefB1[i];
    c.b2[n] = peaking ? -e.mCoefB0[i] : e.mCoefB2[i];
    c.a1[n] = e.mCoefA1[i];
    c.a2[n] = e.mCoefA2[i];
    c.keepShelf[n] = peaking ? 0.0 : kAllBits;
    c.keepPeak[n] = peaking ? kAllBits : 0.0;
    c.z1[n] = z1[i];
    c.z2[n] = z2[i];
    c.filter[n] = i;
    c.peaking[n] = peaking ? 1 : 0;
    ++n;
  }
  c.count = n;
  const int padded = (n + 7) / 8 * 8;
  for (int l = n; l < padded; ++l) {
    c.b0[l] = c.b1[l] = c.b2[l] = c.a1[l] = c.a2[l] = 0.0;
    c.keepShelf[l] = kAllBits;
    c.keepPeak[l] = 0.0;
    c.z1[l] = c.z2[l] = 0.0;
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
    const bool peaking = e.mFilterType[i] == FilterPK;
    const double b0 = e.mCoefB0[i];
    const double b1 = peaking ? -0.0 : e.mCoefB1[i];
    const double b2 = peaking ? -b0 : e.mCoefB2[i];
    const double a1 = e.mCoefA1[i];
    const double a2 = e.mCoefA2[i];
    const double keepShelf = peaking ? 0.0 : kAllBits;
    const double keepPeak = peaking ? kAllBits : 0.0;
    const double z1[2] = {e.mStateL1[i], e.mStateR1[i]};
    const double z2[2] = {e.mStateL2[i], e.mStateR2[i]};
    for (int side = 0; side < 2; ++side) {
      const int l = 2 * n + side;
      c.b0[l] = b0;
      c.b1[l] = b1;
      c.b2[l] = b2;
      c.a1[l] = a1;
      c.a2[l] = a2;
      c.keepShelf[l] = keepShelf;
      c.keepPeak[l] = keepPeak;
      c.z1[l] = z1[side];
      c.z2[l] = z2[side];
    }
    c.filter[n] = i;
    c.peaking[n] = peaking ? 1 : 0;
    ++n;
  }
  c.count = n;
  const int padded = (n + 3) / 4 * 4;
  for (int f = n; f < padded; ++f) {
    for (int l = 2 * f; l < 2 * f + 2; ++l) {
      c.b0[l] = c.b1[l] = c.b2[l] = c.a1[l] = c.a2[l] = 0.0;
      c.keepShelf[l] = kAllBits;
      c.keepPeak[l] = 0.0;
      c.z1[l] = c.z2[l] = 0.0;
    }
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
