#pragma once
// How a response point counts toward the maximum ResponseNorm divides by. A point raises the
// running maximum only when it is greater, so a NaN point never does; and no point counts for
// more than kResponseMaximumCap: an infinite point (a product of many finite but huge magnitudes
// can overflow) and any finite point above the cap count as the cap. The curve keeps every point
// as computed; ResponseNorm stays finite and at least 2^-1022 (a normal number, never flushed to
// zero). Settings within 0..1 never come near the cap. Both design forms use this rule.

// Largest value a response point counts as in the maximum: 2^1022, whose reciprocal is the
// smallest normal double.
inline constexpr double kResponseMaximumCap = 0x1p1022;

// The running maximum after point v. Any thread; pure.
inline double RaiseResponseMaximum(double m, double v) {
  const double counted = v > kResponseMaximumCap ? kResponseMaximumCap : v; // NaN stays NaN
  return counted > m ? counted : m;                                         // NaN: m
}
