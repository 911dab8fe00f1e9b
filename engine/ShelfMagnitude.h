#pragma once
// The squared magnitude of a shelf's biquad on the unit circle, as the response curves need it.
//
// The design evaluates it in the cosine form
//   (b0² + b1² + b2² + 2 b1 (b0 + b2) C1 + 2 b0 b2 C2)
//     / (1 + a1² + a2² + 2 a1 (1 + a2) C1 + 2 a2 C2)
// with C1 = cos w, C2 = cos 2w. Far below the sample rate, where a narrow shelf's poles sit close
// to z = 1 (low frequencies at 176.4 kHz and above), each sum is a difference of terms of a few
// units whose true value can lie below their rounding error, so the form can give a negative value
// or NaN for a finite, stable filter, and also exactly 0. The magnitude of such a filter is finite
// and positive: where the cosine form does not give a finite value above 0, that point is
// evaluated again in the sound form below, and every other point keeps the cosine form's bits.
//
// The sound form. With cos w = 1 - 2 sin²(w/2),
//   e^{jw} B(e^{jw}) = ((b0 + b1 + b2) - 2 (b0 + b2) sin²(w/2)) + j (b0 - b2) sin w,
// so |B|² is the sum of the squares of those two parts, and |A|² the same with (1, a1, a2). Each
// is a sum of two squares, never negative; the coefficient sum that carries the response near
// 0 Hz is formed once from the coefficients instead of being left over from cancelling terms; and
// the angle enters through sin(w/2) and sin w, which keep their relative precision at small w,
// where cos w is 1 to within its own rounding.

#include <limits>

// True when m, a squared magnitude from the cosine form, stands as it is: finite and above 0.
// Any thread; pure.
inline bool CosineMagnitudeStands(double m) {
  return m > 0.0 && m < std::numeric_limits<double>::infinity();
}

// The sound form at f Hz for the sample rate fs (w = (f * 2 pi) / fs, the angle of the cosine
// form's C1). Finite and positive for a finite, stable shelf below half the rate. Any thread; pure.
double ShelfMagnitudeSquared(double b0, double b1, double b2, double a1, double a2, double f,
                             double fs);
