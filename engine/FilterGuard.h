#pragma once
// The rule that keeps a filter a hostile setting has made unusable from sending non-finite audio.
// After a filter's coefficients are computed, a filter whose structure uses a non-finite
// coefficient, or whose poles do not lie strictly inside the unit circle, is disabled: it gets
// identity coefficients (the processing loop then passes the signal through unchanged) and leaves
// the response curves flat. The designs hold every setting into 0..1 first (engine/HeldSetting.h),
// and such settings at a rate of at least the floor never trip it: it keeps what the engine's own
// callers can still set (a rate below the floor) from sounding. Both design forms apply it through
// these functions, so they stay bit-identical.

#include "engine/Codes.h"

#include <cmath>
#include <cstdint>

// True when the coefficients of a filter of type code `type` can run: those its structure uses
// (peaking: b0, a1, a2; any other code is a shelf: all five) are finite, |a2| < 1 and
// |a1| < 1 + a2. The last test is exact, whatever the rounding direction: 1 + a2 is split into its
// rounded sum and the exact rounding error, so a stable filter is never taken for an unstable one.
// Any thread; pure.
inline bool FilterCoefficientsUsable(int32_t type, double b0, double b1, double b2, double a1,
                                     double a2) {
  if (!(std::isfinite(b0) && std::isfinite(a1) && std::isfinite(a2))) return false;
  if (type != FilterPK && !(std::isfinite(b1) && std::isfinite(b2))) return false;
  if (!(std::fabs(a2) < 1.0)) return false;
  // 1 + a2 == sum + error exactly (|a2| < 1). |a1| - sum is exact whenever |a1| lies within a
  // factor of two of sum, and otherwise far larger in magnitude than error, so the comparison
  // decides |a1| < 1 + a2 without rounding.
  const double sum = 1.0 + a2;
  const double error = (1.0 - sum) + a2;
  return std::fabs(a1) - sum < error;
}

// Applies the rule to one filter's coefficients in place: keeps them and returns true when they
// are usable, otherwise gives the filter identity coefficients (peaking: b0 = a1 = a2 = 0, b1 and
// b2 not part of its structure and left as they are; shelf: b0 = 1, b1 = b2 = a1 = a2 = 0) and
// returns false. Any thread; the caller holds the plug-in lock.
inline bool GuardFilterCoefficients(int32_t type, double& b0, double& b1, double& b2, double& a1,
                                    double& a2) {
  if (FilterCoefficientsUsable(type, b0, b1, b2, a1, a2)) return true;
  a1 = 0.0;
  a2 = 0.0;
  if (type == FilterPK) {
    b0 = 0.0;
  } else {
    b0 = 1.0;
    b1 = 0.0;
    b2 = 0.0;
  }
  return false;
}
