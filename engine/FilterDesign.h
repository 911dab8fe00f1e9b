#pragma once
// The design of one filter: its biquad coefficients from its stored settings, the one form both
// coefficient designs (engine/DesignPlain.cpp, engine/fast/DesignFast.cpp) call, so they stay
// bit-identical. Written in the direct order: settings held into 0..1 and mapped to their units
// (engine/Units.h), then A = sqrt(g + 1), w0 = fc * (2 pi / fs), its sine and cosine, the
// structure's coefficients, and the rule that disables an unusable filter (engine/FilterGuard.h).
//   Peaking (the band-pass branch added to the input): cb = sin w0 / (A 2Q),
//     b0 = g cb / (cb + 1), a1 = -2 cos w0 / (cb + 1), a2 = (1 - cb) / (cb + 1).
//   Shelves (any other type code is a high shelf): the cookbook forms with
//     alpha = sin w0 / 2Q and beta = 2 sqrt(A) alpha, each coefficient divided by a0.
// Any thread; the caller holds the plug-in lock. Pure but for the coefficients it writes.

#include "engine/Codes.h"
#include "engine/Coefficients.h"
#include "engine/FilterBank.h"
#include "engine/FilterGuard.h"
#include "engine/HeldSetting.h"
#include "engine/Units.h"

#include <cmath>
#include <cstdint>

// What the design of a filter worked out on the way, as the response curves need it.
struct FilterDesignParts {
  // Linear centre gain minus 1; exactly 0 for an inactive filter (stored gain exactly 0.5).
  double g;
  double q;
  // A = sqrt(g + 1).
  double amp;
  // sin w0 and cos w0.
  double sinW0;
  double cosW0;
  // False when the guard gave the filter identity coefficients (then it leaves the curves flat).
  bool usable;
};

// Designs filter i of the bank for w = 2 pi / fs into the coefficient arrays: b0, a1 and a2 of a
// peaking filter (b1 and b2 stay as they are, no part of its structure), all five of a shelf.
inline FilterDesignParts DesignFilter(const FilterBank& bank, int i, double w,
                                      FilterCoefficients& out) {
  FilterDesignParts p;
  // The activity test stays on the stored gain, which a held value never turns into or out of
  // exactly 0.5.
  const double fc = FilterFrequencyHz(HeldSetting(bank.mFilterFreq[i]));
  p.g = bank.mFilterGain[i] == 0.5 ? 0.0 : GainFactor(HeldSetting(bank.mFilterGain[i])) - 1.0;
  p.q = WidthQ(HeldSetting(bank.mFilterWidth[i]));
  const double A = std::sqrt(p.g + 1.0);
  const double w0 = fc * w;
  p.amp = A;
  p.sinW0 = std::sin(w0);
  p.cosW0 = std::cos(w0);
  const double s = p.sinW0;
  const double c = p.cosW0;
  const int32_t type = bank.mFilterType[i];
  if (type == FilterPK) {
    const double cb = s / (A * (2.0 * p.q));
    out.mCoefB0[i] = p.g * cb / (cb + 1.0);
    out.mCoefA2[i] = (1.0 - cb) / (cb + 1.0);
    out.mCoefA1[i] = c * -2.0 / (cb + 1.0);
  } else {
    const double alpha = s / (2.0 * p.q);
    const double beta = 2.0 * std::sqrt(A) * alpha;
    const double ap = A + 1.0;
    const double am = A - 1.0;
    if (type == FilterLS) {
      const double a0 = ap + am * c + beta;
      out.mCoefB0[i] = A * (ap - am * c + beta) / a0;
      out.mCoefB1[i] = 2.0 * A * (am - ap * c) / a0;
      out.mCoefB2[i] = A * (ap - am * c - beta) / a0;
      out.mCoefA1[i] = -2.0 * (am + ap * c) / a0;
      out.mCoefA2[i] = (ap + am * c - beta) / a0;
    } else {
      const double a0 = ap - am * c + beta;
      out.mCoefB0[i] = A * (ap + am * c + beta) / a0;
      out.mCoefB1[i] = -2.0 * A * (am + ap * c) / a0;
      out.mCoefB2[i] = A * (ap + am * c - beta) / a0;
      out.mCoefA1[i] = 2.0 * (am - ap * c) / a0;
      out.mCoefA2[i] = (ap - am * c - beta) / a0;
    }
  }
  // A filter a hostile setting made non-finite or unstable passes the signal through instead.
  p.usable = GuardFilterCoefficients(type, out.mCoefB0[i], out.mCoefB1[i], out.mCoefB2[i],
                                     out.mCoefA1[i], out.mCoefA2[i]);
  return p;
}
