#pragma once
// The response curve pair the plot draws: the linear magnitude of the whole bank on each channel
// at 668 log-spaced frequencies (20.1 Hz .. 20.1 kHz), already scaled by ResponseNorm.
// Written by the design; read by the plot and (ResponseNorm) by the audio callback.

#include "engine/Codes.h"
#include "engine/Units.h"

#include <cmath>

struct ResponseCurve {
  double mResponseLeft[kResponsePoints] = {};
  double mResponseRight[kResponsePoints] = {};
  // 1 / max(1, loudest unscaled point of either curve); scales curves and audio output alike.
  double ResponseNorm = 1.0;
};

// Frequency in Hz of response point j (0 .. kResponsePoints - 1): 10^(((j + 0.5) * 3) / 667) * 20,
// the frequency mapping of engine/Units.h at the middle of the point's 1/667 of the range,
// evaluated in exactly this form by every design.
inline double ResponsePointFrequency(int j) {
  return std::pow(10.0, ((j + 0.5) * kFrequencyDecades) / (kResponsePoints - 1)) *
         kLowestFrequencyHz;
}
