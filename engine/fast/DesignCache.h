#pragma once
// What the fast design keeps of its own work between calls, per engine: for every filter the
// exact inputs of its last design, the coefficients they gave and, for a filter that shapes the
// response, its squared magnitude at every response point. A design reuses an entry only when
// every input matches bit for bit, so whatever changed the bank (the editor, a preset, host state,
// a copy of another engine) the outputs are those of a design from scratch.
// The channel products of the last design are also kept at a few points of the filter order, so
// that a design whose first change lies late in the bank repeats only the multiplications after it.
// Written and read only by the fast design (plug-in lock held). Fixed size; nothing on the heap.

#include "engine/Codes.h"
#include "engine/fast/FastPlan.h"

#include <cstdint>

// State of one filter's entry; stored nowhere but in the engine.
enum EDesignCacheEntry : int32_t {
  DesignCacheEmpty = 0,   // nothing kept
  DesignCacheFlat = 1,    // inputs and coefficients kept; the filter leaves the response flat
  DesignCacheShaping = 2, // inputs and coefficients kept; shapes the response, no row kept
  DesignCacheRow = 3,     // inputs, coefficients and the magnitude row kept
};

struct alignas(64) DesignCache {
  // Squared magnitude m_i(f_j) of filter i at every response point (padding points included),
  // valid where mCacheEntry[i] is DesignCacheRow.
  alignas(64) double mCacheMagnitude[kMaxFilters][kResponsePointsPadded];
  // The inputs an entry was made from: bit patterns of the frequency, gain and width settings and
  // of the sample rate, the type code, and the floating-point control state of that design.
  uint64_t mCacheFreqBits[kMaxFilters];
  uint64_t mCacheGainBits[kMaxFilters];
  uint64_t mCacheWidthBits[kMaxFilters];
  uint64_t mCacheRateBits[kMaxFilters];
  int32_t mCacheType[kMaxFilters];
  uint32_t mCacheFloatControl[kMaxFilters];
  // The coefficients the inputs gave (b1, b2 meaningful for shelves only).
  double mCacheB0[kMaxFilters];
  double mCacheB1[kMaxFilters];
  double mCacheB2[kMaxFilters];
  double mCacheA1[kMaxFilters];
  double mCacheA2[kMaxFilters];
  // EDesignCacheEntry of every filter.
  int32_t mCacheEntry[kMaxFilters];
  // Channel products of the last design before filter 8c, for checkpoints c = 1 .. (index c - 1).
  alignas(64) double mCacheCheckpointLeft[kResponseCheckpoints][kResponsePointsPadded];
  alignas(64) double mCacheCheckpointRight[kResponseCheckpoints][kResponsePointsPadded];
  // Channel bits each filter multiplied into in the last design (0: it was not in the products).
  int32_t mCacheListed[kMaxFilters];
  // Checkpoints 1 .. mCacheCheckpointsValid hold the last design's products.
  int32_t mCacheCheckpointsValid;

  // A fresh cache holds no entry (the large arrays stay unwritten until a design fills them).
  DesignCache() {
    for (int32_t& entry : mCacheEntry)
      entry = DesignCacheEmpty;
    for (int32_t& listed : mCacheListed)
      listed = 0;
    mCacheCheckpointsValid = 0;
  }
};
