#pragma once
// Plain data the fast design and the fast callback hand to their instruction-set kernels. Sizes
// are fixed; nothing is allocated.

#include "engine/Codes.h"

#include <cstdint>

// Response points rounded up to a whole number of tiles of every kernel (32 points).
inline constexpr int kResponsePointsPadded = 672;
static_assert(kResponsePointsPadded % 32 == 0 && kResponsePointsPadded >= kResponsePoints);

// Trigonometry of the 668 response frequencies at one sample rate, as the design's own
// expressions give it: cos and sin of f_j * (2 pi / fs), cos((f_j * 2 pi) / fs) and
// cos((f_j * 4 pi) / fs). Points past 667 are padding with harmless values. Each engine carries
// one (a base of EqualizerEngine); a fresh table is invalid.
struct alignas(64) ResponseTrigTable {
  alignas(64) double mCosW[kResponsePointsPadded];
  alignas(64) double mSinW[kResponsePointsPadded];
  alignas(64) double mCos1[kResponsePointsPadded];
  alignas(64) double mCos2[kResponsePointsPadded];
  // Bit pattern of the sample rate the table holds and the floating-point control state it was
  // computed under (both compared exactly); meaningful only when mTableValid is 1.
  uint64_t mTableRateBits = 0;
  uint32_t mTableFloatControl = 0;
  int32_t mTableValid = 0;

  // Leaves the arrays unwritten: the first design fills them.
  ResponseTrigTable() {}
};

// The channel products are kept after every kResponseCheckpointSpacing filters of the bank
// (before filters 8, 16, ..., 96): a design whose first change is at filter i starts from the
// last checkpoint at or before i.
inline constexpr int kResponseCheckpointSpacing = 8;
inline constexpr int kResponseCheckpoints = (kMaxFilters - 1) / kResponseCheckpointSpacing;

// The filters that shape the response (g != 0) on at least one channel, in index order.
struct ResponseFilterList {
  int32_t count = 0;
  // Index in the bank (the filter's row).
  int32_t filter[kMaxFilters];
  // 1: the row must be computed from the constants below; 0: the row holds it already.
  int32_t recompute[kMaxFilters];
  // 1: peaking (k0..k3 = c0, A * 2Q, s0, g (g + 2)); 0: shelf (k0..k5 = the constant parts of the
  // numerator and denominator, N0 + N1 C1 + N2 C2 over D0 + D1 C1 + D2 C2).
  int32_t peaking[kMaxFilters];
  // Bit 0: multiplies the left curve; bit 1: the right curve (never 0).
  int32_t channels[kMaxFilters];
  double k[6][kMaxFilters];
  // Checkpoint the products start from (0: all ones; c: the kept products before filter 8c).
  int32_t startCheckpoint = 0;
  // checkpointAt[c]: list position of the first filter at or after bank index 8c (0 for c = 0).
  int32_t checkpointAt[kResponseCheckpoints + 1];
};

// The coefficients and working states of a cascade laid out in vector lanes. Bit masks switch
// each lane between the peaking and the shelf structure bit-exactly. Padding lanes are inert.
template <int Lanes> struct alignas(64) LaneArrays {
  static constexpr int kLanes = Lanes;
  alignas(64) double b0[kLanes];
  // Shelf: b1; peaking: -0.0.
  alignas(64) double b1[kLanes];
  // Shelf: b2; peaking: -b0 (its second state takes -(b0 x)).
  alignas(64) double b2[kLanes];
  alignas(64) double a1[kLanes];
  alignas(64) double a2[kLanes];
  // All ones on shelf lanes, zero on peaking lanes: b1 x becomes (+0) (-0.0) = -0.0 there.
  alignas(64) double keepShelf[kLanes];
  // All ones on peaking lanes, zero on shelf lanes: the direct path x of the peaking structure.
  alignas(64) double keepPeak[kLanes];
  // Working copies of the lanes' two states.
  alignas(64) double z1[kLanes];
  alignas(64) double z2[kLanes];
};

// One channel's cascade of active filters, one filter a lane (cascade order); 99 filters rounded
// up to whole groups of every kernel.
struct alignas(64) CascadeLanes : LaneArrays<128> {
  // Filter index of each real lane, and whether it is a peaking filter.
  int32_t filter[kLanes];
  int32_t peaking[kLanes];
  // Number of real lanes (active filters on this channel).
  int32_t count = 0;
};

// The cascade of a bank whose active filters all act on both channels: each filter runs on a
// pair of lanes (left, right) with the same coefficients, consecutive filters in consecutive
// pairs; lane 2f is the left channel of filter f, lane 2f + 1 the right.
struct alignas(64) CascadePairs : LaneArrays<2 * 104> {
  static constexpr int kFilters = kLanes / 2; // 99 rounded up to whole vectors of every kernel
  // Per filter of the cascade: its index in the bank and whether it is a peaking filter.
  int32_t filter[kFilters];
  int32_t peaking[kFilters];
  // Number of filters in the cascade.
  int32_t count = 0;
};
