// Fast coefficient design. The per-filter part is the plain design's own code (three powers and
// a sine-and-cosine per filter), run only for filters whose inputs changed since the engine's last
// design; the response, which dominates, uses the per-rate trigonometry table, the kept magnitude
// rows and the vector kernel. Every expression keeps the plain form's evaluation order.

#include "engine/fast/DesignFast.h"

#include "engine/Design.h"
#include "engine/FilterGuard.h"
#include "engine/HeldSetting.h"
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

  {
    const double x = e.mCrossfeedFreq * w;
    e.mCrossfeedCoef = 1.0 / (std::cos(x) + std::sin(x));
  }

  ResponseTrigTable& trig = e;
  if (trig.mTableValid != 1 || trig.mTableRateBits != rateBits ||
      trig.mTableFloatControl != control)
    FillTrigTable(trig, fs, w, control);

  // The filters that shape the response, with the constant parts of the magnitude of those whose
  // row must be (re)computed.
  ResponseFilterList list;
  // Lowest bank index whose part of the products may differ from the last design's.
  int firstChange = kMaxFilters;
  list.checkpointAt[0] = 0;
  for (int i = 0; i < count; ++i) {
    if (i % kResponseCheckpointSpacing == 0 && i > 0)
      list.checkpointAt[i / kResponseCheckpointSpacing] = list.count;
    const uint64_t freqBits = std::bit_cast<uint64_t>(e.mFilterFreq[i]);
    const uint64_t gainBits = std::bit_cast<uint64_t>(e.mFilterGain[i]);
    const uint64_t widthBits = std::bit_cast<uint64_t>(e.mFilterWidth[i]);
    const int32_t type = e.mFilterType[i];
    const int32_t channels = ChannelMask(e.mFilterChannel[i]);
    const int32_t entry = e.mCacheEntry[i];
    const bool sameInputs = entry != DesignCacheEmpty && e.mCacheFreqBits[i] == freqBits &&
                            e.mCacheGainBits[i] == gainBits && e.mCacheWidthBits[i] == widthBits &&
                            e.mCacheRateBits[i] == rateBits && e.mCacheType[i] == type &&
                            e.mCacheFloatControl[i] == control;
    // A kept shaping filter without its row is reused only while it still reaches no channel.
    const bool reuse = sameInputs && (entry != DesignCacheShaping || channels == 0);

    if (reuse) {
      e.mCoefB0[i] = e.mCacheB0[i];
      if (type != FilterPK) {
        e.mCoefB1[i] = e.mCacheB1[i];
        e.mCoefB2[i] = e.mCacheB2[i];
      }
      e.mCoefA1[i] = e.mCacheA1[i];
      e.mCoefA2[i] = e.mCacheA2[i];
      if (entry == DesignCacheRow && channels != 0) {
        const int n = list.count++;
        if (e.mCacheListed[i] != channels) firstChange = std::min(firstChange, i);
        list.filter[n] = i;
        list.recompute[n] = 0;
        list.channels[n] = channels;
      }
    } else {
      const double fc = 20000.0 * std::pow(10.0, (1.0 - HeldSetting(e.mFilterFreq[i])) * -3.0);
      const double g = e.mFilterGain[i] == 0.5
                           ? 0.0
                           : std::pow(10.0, (HeldSetting(e.mFilterGain[i]) - 0.5) * 2.0) - 1.0;
      const double q = std::pow(200.0, HeldSetting(e.mFilterWidth[i])) * 0.1;
      const double A = std::sqrt(g + 1.0);
      const double w0 = fc * w;
      const double s = std::sin(w0);
      const double c = std::cos(w0);
      if (type == FilterPK) {
        const double cb = s / (A * (2.0 * q));
        e.mCoefB0[i] = g * cb / (cb + 1.0);
        e.mCoefA2[i] = (1.0 - cb) / (cb + 1.0);
        e.mCoefA1[i] = c * -2.0 / (cb + 1.0);
      } else {
        const double alpha = s / (2.0 * q);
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
      // A filter a hostile setting made non-finite or unstable passes the signal through and
      // leaves the response flat.
      const bool usable = GuardFilterCoefficients(type, e.mCoefB0[i], e.mCoefB1[i], e.mCoefB2[i],
                                                  e.mCoefA1[i], e.mCoefA2[i]);
      e.mCacheFreqBits[i] = freqBits;
      e.mCacheGainBits[i] = gainBits;
      e.mCacheWidthBits[i] = widthBits;
      e.mCacheRateBits[i] = rateBits;
      e.mCacheType[i] = type;
      e.mCacheFloatControl[i] = control;
      e.mCacheB0[i] = e.mCoefB0[i];
      e.mCacheB1[i] = e.mCoefB1[i];
      e.mCacheB2[i] = e.mCoefB2[i];
      e.mCacheA1[i] = e.mCoefA1[i];
      e.mCacheA2[i] = e.mCoefA2[i];
      if (g == 0.0 || !usable) {
        e.mCacheEntry[i] = DesignCacheFlat;
      } else if (channels == 0) {
        e.mCacheEntry[i] = DesignCacheShaping;
      } else {
        // The kernel fills the row in this call.
        e.mCacheEntry[i] = DesignCacheRow;
        const int n = list.count++;
        firstChange = std::min(firstChange, i);
        list.filter[n] = i;
        list.recompute[n] = 1;
        list.channels[n] = channels;
        if (type == FilterPK) {
          list.peaking[n] = 1;
          list.k[0][n] = c;
          list.k[1][n] = A * (2.0 * q);
          list.k[2][n] = s;
          list.k[3][n] = g * (g + 2.0);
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
    }
    e.mStateL1[i] = 0.0;
    e.mStateL2[i] = 0.0;
    e.mStateR1[i] = 0.0;
    e.mStateR2[i] = 0.0;
  }
  // Filters outside the designed range keep no entry.
  for (int i = count; i < kMaxFilters; ++i)
    e.mCacheEntry[i] = DesignCacheEmpty;
  for (int c = std::max(1, (count + kResponseCheckpointSpacing - 1) / kResponseCheckpointSpacing);
       c <= kResponseCheckpoints; ++c)
    list.checkpointAt[c] = list.count;

  // A filter that left the products (or entered them) changes them from its index on.
  for (int n = 0, i = 0; i < kMaxFilters; ++i) {
    const int32_t listed = n < list.count && list.filter[n] == i ? list.channels[n++] : 0;
    if (listed == 0 && e.mCacheListed[i] != 0) firstChange = std::min(firstChange, i);
    e.mCacheListed[i] = listed;
  }
  list.startCheckpoint =
      std::clamp<int>(firstChange / kResponseCheckpointSpacing, 0,
                      std::clamp<int>(e.mCacheCheckpointsValid, 0, kResponseCheckpoints));

  e.ResponseNorm = DesignKernelTable()->response(list, trig, e, e.mResponseLeft, e.mResponseRight);
  e.mCacheCheckpointsValid = kResponseCheckpoints;

  e.CoefficientsReady = 1;
}
