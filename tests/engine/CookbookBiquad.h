#pragma once
// An independent reference: the peaking and shelving equalizers of the Audio EQ Cookbook
// (R. Bristow-Johnson), run as a direct-form-I biquad in long double. Written from the cookbook's
// formulas in terms of the user-facing values (centre frequency in Hz, gain in dB, Q), not from
// the engine's normalised settings or structures.

#include <cmath>
#include <vector>

enum class CookbookShape { Peaking, LowShelf, HighShelf };

struct CookbookBiquad {
  long double b0, b1, b2, a1, a2; // normalised by a0

  CookbookBiquad(CookbookShape shape, double f0, double dbGain, double q, double fs) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double A = std::pow(10.0L, static_cast<long double>(dbGain) / 40.0L);
    const long double w0 = 2.0L * pi * f0 / fs;
    const long double cw = std::cos(w0);
    const long double alpha = std::sin(w0) / (2.0L * q);
    long double B0, B1, B2, A0, A1, A2;
    switch (shape) {
    case CookbookShape::Peaking:
      B0 = 1 + alpha * A;
      B1 = -2 * cw;
      B2 = 1 - alpha * A;
      A0 = 1 + alpha / A;
      A1 = -2 * cw;
      A2 = 1 - alpha / A;
      break;
    case CookbookShape::LowShelf: {
      const long double r = 2 * std::sqrt(A) * alpha;
      B0 = A * ((A + 1) - (A - 1) * cw + r);
      B1 = 2 * A * ((A - 1) - (A + 1) * cw);
      B2 = A * ((A + 1) - (A - 1) * cw - r);
      A0 = (A + 1) + (A - 1) * cw + r;
      A1 = -2 * ((A - 1) + (A + 1) * cw);
      A2 = (A + 1) + (A - 1) * cw - r;
      break;
    }
    case CookbookShape::HighShelf:
    default: {
      const long double r = 2 * std::sqrt(A) * alpha;
      B0 = A * ((A + 1) + (A - 1) * cw + r);
      B1 = -2 * A * ((A - 1) + (A + 1) * cw);
      B2 = A * ((A + 1) + (A - 1) * cw - r);
      A0 = (A + 1) - (A - 1) * cw + r;
      A1 = 2 * ((A - 1) - (A + 1) * cw);
      A2 = (A + 1) - (A - 1) * cw - r;
      break;
    }
    }
    b0 = B0 / A0;
    b1 = B1 / A0;
    b2 = B2 / A0;
    a1 = A1 / A0;
    a2 = A2 / A0;
  }

  // The first n samples of the impulse response, direct form I.
  std::vector<double> Impulse(int n) const {
    std::vector<double> h(static_cast<size_t>(n));
    long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int t = 0; t < n; ++t) {
      const long double x = t == 0 ? 1.0L : 0.0L;
      const long double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      h[static_cast<size_t>(t)] = static_cast<double>(y);
    }
    return h;
  }
};
