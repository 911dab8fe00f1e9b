// Conversions from double to int that never overflow: drawing code turns computed positions
// into pixels with these, so that no value (huge, infinite or NaN) can make the conversion
// undefined.
#pragma once

#include <climits>

// trunc(v) as an int, saturated at INT_MIN / INT_MAX; NaN gives 0. Any thread.
inline int SafeTrunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// a + b saturated at INT_MIN / INT_MAX. Any thread.
inline int SaturatingAdd(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  return s > INT_MAX ? INT_MAX : (s < INT_MIN ? INT_MIN : static_cast<int>(s));
}
