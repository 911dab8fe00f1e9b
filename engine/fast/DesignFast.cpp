// Fast coefficient design. The per-filter part is the plain design's own (engine/FilterDesign.h:
// three powers and a sine-and-cosine per filter), run only for filters whose inputs changed since
// the engine's last design; the response, which dominates, uses the per-rate trigonometry table,
// the kept magnitude rows and the vector kernel. Every expression keeps the plain form's
// evaluation order.

#include "engine/fast/DesignFast.h"

#include "engine/Design.h"
#include "engine/FilterDesign.h"
#include "engine/ShelfMagnitude.h"
#include "engine/fast/KernelTable.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2_MATH__)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace {

// The floating-point control state results depend on, without the sticky exception flags. Where
// double arithmetic runs on SSE2 (x86-64, and the x86 builds): the SSE control register (rounding
// direction, flush-to-zero, denormals-are-zero) and the x87 control word's precision and rounding
// fields, which the C library's sin, cos and pow obey where they are written with x87
// instructions (mingw-w64's are). Elsewhere the rounding direction. A host may change it on its
// threads; kept results are reused only under the state they were made in.
uint32_t FloatControlState() {
#if defined(__SSE2_MATH__)
  uint16_t x87;
  __asm__ volatile("fnstcw %0" : "=m"(x87));
  return (_mm_getcsr() & 0xFFC0u) | (static_cast<uint32_t>(x87 & 0x0F00u) << 16);
#else
  return static_cast<uint32_t>(std::fegetround());
#endif
}

void FillTrigTable(ResponseTrigTable& t, double fs, double w, uint32_t control) {
  for (int j = 0; j < kResponsePoints; ++j) {
    const double f = ResponsePointFrequency(j);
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
  t.mTableRateBits = std::bit_cast<uint64_t>(fs);
  t.mTableFloatControl = control;
  t.mTableValid = 1;
}

// Channel code -> bit 0 left product, bit 1 right product.
int32_t ChannelMask(int32_t ch) {
  return ((ch == ChannelLR || ch == ChannelL) ? 1 : 0) |
         ((ch == ChannelLR || ch == ChannelR) ? 2 : 0);
}

// The inputs of one filter's design, as its cache entry keeps them: bit patterns of the
// settings and of the rate, the type code and the floating-point control state.
struct FilterInputs {
  uint64_t freqBits;
  uint64_t gainBits;
  uint64_t widthBits;
  uint64_t rateBits;
  int32_t type;
  uint32_t control;
};

FilterInputs InputsOf(const EqualizerEngine& e, int i, uint64_t rateBits, uint32_t control) {
  return {std::bit_cast<uint64_t>(e.mFilterFreq[i]),
          std::bit_cast<uint64_t>(e.mFilterGain[i]),
          std::bit_cast<uint64_t>(e.mFilterWidth[i]),
          rateBits,
          e.mFilterType[i],
          control};
}

// True when filter i's entry was made from exactly these inputs.
bool EntryMadeFrom(const EqualizerEngine& e, int i, const FilterInputs& in) {
  return e.mCacheEntry[i] != DesignCacheEmpty && e.mCacheFreqBits[i] == in.freqBits &&
         e.mCacheGainBits[i] == in.gainBits && e.mCacheWidthBits[i] == in.widthBits &&
         e.mCacheRateBits[i] == in.rateBits && e.mCacheType[i] == in.type &&
         e.mCacheFloatControl[i] == in.control;
}

// The table of the response frequencies' trigonometry, made again when it is not the one of
// this rate and floating-point control state.
void KeepTrigTable(ResponseTrigTable& t, double fs, double w, uint32_t control) {
  if (t.mTableValid != 1 || t.mTableRateBits != std::bit_cast<uint64_t>(fs) ||
      t.mTableFloatControl != control)
    FillTrigTable(t, fs, w, control);
}

// Filter i's kept coefficients, written as its design writes them (b1, b2 of shelves only).
void TakeKeptCoefficients(EqualizerEngine& e, int i, int32_t type) {
  e.mCoefB0[i] = e.mCacheB0[i];
  if (type != FilterPK) {
    e.mCoefB1[i] = e.mCacheB1[i];
    e.mCoefB2[i] = e.mCacheB2[i];
  }
  e.mCoefA1[i] = e.mCacheA1[i];
  e.mCoefA2[i] = e.mCacheA2[i];
}

// Keeps filter i's inputs and the coefficients they gave, under the given entry state.
void KeepDesign(EqualizerEngine& e, int i, const FilterInputs& in, int32_t entry) {
  e.mCacheFreqBits[i] = in.freqBits;
  e.mCacheGainBits[i] = in.gainBits;
  e.mCacheWidthBits[i] = in.widthBits;
  e.mCacheRateBits[i] = in.rateBits;
  e.mCacheType[i] = in.type;
  e.mCacheFloatControl[i] = in.control;
  e.mCacheB0[i] = e.mCoefB0[i];
  e.mCacheB1[i] = e.mCoefB1[i];
  e.mCacheB2[i] = e.mCoefB2[i];
  e.mCacheA1[i] = e.mCoefA1[i];
  e.mCacheA2[i] = e.mCoefA2[i];
  e.mCacheEntry[i] = entry;
}

// Appends filter i to the list of filters that shape the response; returns its position.
int ListFilter(ResponseFilterList& list, int i, int32_t recompute, int32_t channels) {
  const int n = list.count++;
  list.filter[n] = i;
  list.recompute[n] = recompute;
  list.channels[n] = channels;
  return n;
}

// The constant parts of the magnitude of listed filter n (bank filter i), from its design.
void SetMagnitudeConstants(ResponseFilterList& list, int n, const EqualizerEngine& e, int i,
                           const FilterDesignParts& p) {
  if (e.mFilterType[i] == FilterPK) {
    list.peaking[n] = 1;
    list.k[0][n] = p.cosW0;
    list.k[1][n] = p.amp * (2.0 * p.q);
    list.k[2][n] = p.sinW0;
    list.k[3][n] = p.g * (p.g + 2.0);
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

// Filter i's coefficients: the kept ones when its entry was made from the same inputs (a kept
// shaping filter without its row only while it still reaches no channel), else designed anew
// and kept. A filter that shapes the response on some channel joins the list (a new design
// with its row marked to be computed). Returns whether its part of the channel products may
// differ from the last design's.
bool DesignOrReuse(EqualizerEngine& e, int i, double w, const FilterInputs& in,
                   ResponseFilterList& list) {
  const int32_t channels = ChannelMask(e.mFilterChannel[i]);
  const int32_t entry = e.mCacheEntry[i];
  if (EntryMadeFrom(e, i, in) && (entry != DesignCacheShaping || channels == 0)) {
    TakeKeptCoefficients(e, i, in.type);
    if (entry != DesignCacheRow || channels == 0) return false;
    ListFilter(list, i, 0, channels);
    return e.mCacheListed[i] != channels;
  }
  const FilterDesignParts p = DesignFilter(e, i, w, e);
  if (p.g == 0.0 || !p.usable) {
    KeepDesign(e, i, in, DesignCacheFlat);
    return false;
  }
  if (channels == 0) {
    KeepDesign(e, i, in, DesignCacheShaping);
    return false;
  }
  // The kernel fills the row in this call.
  KeepDesign(e, i, in, DesignCacheRow);
  SetMagnitudeConstants(list, ListFilter(list, i, 1, channels), e, i, p);
  return true;
}

// The list positions of the checkpoints past the last designed filter: the end of the list.
void CloseCheckpoints(ResponseFilterList& list, int count) {
  for (int c = std::max(1, (count + kResponseCheckpointSpacing - 1) / kResponseCheckpointSpacing);
       c <= kResponseCheckpoints; ++c)
    list.checkpointAt[c] = list.count;
}

// Records the channels each filter multiplies into in this design; returns the lowest index of
// a filter that left the products since the last design (kMaxFilters: none).
int RecordListing(EqualizerEngine& e, const ResponseFilterList& list) {
  int firstLeft = kMaxFilters;
  for (int n = 0, i = 0; i < kMaxFilters; ++i) {
    const int32_t listed = n < list.count && list.filter[n] == i ? list.channels[n++] : 0;
    if (listed == 0 && e.mCacheListed[i] != 0) firstLeft = std::min(firstLeft, i);
    e.mCacheListed[i] = listed;
  }
  return firstLeft;
}

} // namespace

void RepairShelfMagnitudeRow(DesignCache& cache, int filter, const ResponseTrigTable& trig) {
  const double fs = std::bit_cast<double>(trig.mTableRateBits);
  const double b0 = cache.mCacheB0[filter];
  const double b1 = cache.mCacheB1[filter];
  const double b2 = cache.mCacheB2[filter];
  const double a1 = cache.mCacheA1[filter];
  const double a2 = cache.mCacheA2[filter];
  double* row = cache.mCacheMagnitude[filter];
  for (int j = 0; j < kResponsePoints; ++j)
    if (!CosineMagnitudeStands(row[j]))
      row[j] = ShelfMagnitudeSquared(b0, b1, b2, a1, a2, ResponsePointFrequency(j), fs);
}

void InvalidateDesignCache(EqualizerEngine& e) {
  for (int32_t& entry : e.mCacheEntry)
    entry = DesignCacheEmpty;
  e.mCacheCheckpointsValid = 0;
}

void DesignCoefficientsFast(EqualizerEngine& e) {
  const double fs = e.mDspSampleRate;
  const double w = kTwoPi / fs;
  const int count = std::clamp<int>(e.mFilterCount, 0, kMaxFilters);
  const uint64_t rateBits = std::bit_cast<uint64_t>(fs);
  const uint32_t control = FloatControlState();

  e.CoefficientsReady = 0;

  e.mCrossfeedCoef = CrossfeedCoefficient(e.mCrossfeedFreq, fs);
  ResponseTrigTable& trig = e;
  KeepTrigTable(trig, fs, w, control);

  // The filters that shape the response, with the constant parts of the magnitude of those whose
  // row must be (re)computed, and the lowest bank index whose part of the products may differ
  // from the last design's.
  ResponseFilterList list;
  int firstChange = kMaxFilters;
  list.checkpointAt[0] = 0;
  for (int i = 0; i < count; ++i) {
    if (i % kResponseCheckpointSpacing == 0 && i > 0)
      list.checkpointAt[i / kResponseCheckpointSpacing] = list.count;
    if (DesignOrReuse(e, i, w, InputsOf(e, i, rateBits, control), list))
      firstChange = std::min(firstChange, i);
    e.mStateL1[i] = 0.0;
    e.mStateL2[i] = 0.0;
    e.mStateR1[i] = 0.0;
    e.mStateR2[i] = 0.0;
  }
  // Filters outside the designed range keep no entry.
  for (int i = count; i < kMaxFilters; ++i)
    e.mCacheEntry[i] = DesignCacheEmpty;
  CloseCheckpoints(list, count);

  // A filter that left the products (or entered them) changes them from its index on.
  firstChange = std::min(firstChange, RecordListing(e, list));
  list.startCheckpoint =
      std::clamp<int>(firstChange / kResponseCheckpointSpacing, 0,
                      std::clamp<int>(e.mCacheCheckpointsValid, 0, kResponseCheckpoints));

  e.ResponseNorm = DesignKernelTable()->response(list, trig, e, e.mResponseLeft, e.mResponseRight);
  e.mCacheCheckpointsValid = kResponseCheckpoints;

  e.CoefficientsReady = 1;
}
