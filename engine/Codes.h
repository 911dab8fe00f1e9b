#pragma once
// Stored codes and fixed sizes of the equalizer engine. Every value here is written into presets,
// host state blocks and filter lists, so each one is spelled out and must never change.

#include <cstdint>

// Channel a filter (or the sweep signal) acts on; stored as int32 in mFilterChannel.
// Any other stored code acts on neither channel (filters) or on the right channel (sweep).
enum EChannel : int32_t {
  ChannelLR = 0,
  ChannelL = 1,
  ChannelR = 2,
};

// Filter structure; stored as int32 in mFilterType. Any other stored code is a high shelf.
enum EFilterType : int32_t {
  FilterPK = 0,
  FilterLS = 4,
  FilterHS = 8,
};

// Processing mode, stored as a double in mMode. Only exactly 0.0 is the sweep and exactly 1.0 the
// bypass; every other value is processed as the equalizer.
using EMode = double;
inline constexpr EMode ModeSweep = 0.0;
inline constexpr EMode ModeEQ = 0.5;
inline constexpr EMode ModeBypass = 1.0;

// Number of filters in the bank (and the size of every per-filter array).
inline constexpr int kMaxFilters = 99;
// Number of points of each response curve.
inline constexpr int kResponsePoints = 668;
// Lowest design sample rate in Hz; host rates below it are raised to it.
inline constexpr double kSampleRateFloor = 44056.0;

// The doubles nearest to 2*pi and 4*pi, as the engine uses them.
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kFourPi = 12.566370614359172;

// Magnitude below which filter branch outputs and the crossfeed are set to zero (keeps the
// states out of subnormal numbers).
inline constexpr double kFlushThreshold = 1e-100;
