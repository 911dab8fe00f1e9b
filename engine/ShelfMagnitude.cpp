/*
 * Evaluates numerator and denominator as two perpendicular parts each, squares and sums them, and
 * returns their ratio.
 */
#include "engine/ShelfMagnitude.h"

#include "engine/Codes.h"

#include <cmath>

double ShelfMagnitudeSquared(double b0, double b1, double b2, double a1, double a2, double f,
                             double fs) {
  const double w = (f * kTwoPi) / fs;
  const double half = std::sin(0.5 * w);
  const double s = half * half; // sin²(w/2)
  const double sn = std::sin(w);
  // As w nears 0 both sines vanish, leaving ((b0 + b1 + b2) / (1 + a1 + a2)) squared.
  const double numRe = (b0 + b1 + b2) - 2.0 * (b0 + b2) * s;
  const double numIm = (b0 - b2) * sn;
  const double denRe = (1.0 + a1 + a2) - 2.0 * (1.0 + a2) * s;
  const double denIm = (1.0 - a2) * sn;
  return (numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm);
}
