#pragma once
// What the coefficient design produces for the audio callback: the biquad coefficients of every
// filter, the crossfeed pole and the readiness flag. Written by the design (plug-in lock held),
// read by the audio callback.

#include "engine/Codes.h"

#include <cstdint>

struct FilterCoefficients {
  // Shelf: b0/a0. Peaking: the gain k of the band-pass branch.
  double mCoefB0[kMaxFilters] = {};
  // Shelf: b1/a0, b2/a0. Left untouched by the design of a peaking filter.
  double mCoefB1[kMaxFilters] = {};
  double mCoefB2[kMaxFilters] = {};
  // a1/a0 and a2/a0, both structures.
  double mCoefA1[kMaxFilters] = {};
  double mCoefA2[kMaxFilters] = {};
  // Pole k of the crossfeed one-pole low-pass, 1 / (cos x + sin x), x = 2 pi fc / fs.
  double mCrossfeedCoef = 0.0;
  // 0 while a design is in progress (the callback then outputs silence), 1 after it.
  int32_t CoefficientsReady = 0;
};

// The two states (z1, z2) of every filter on each channel. Set to rest by every design; carried
// from block to block by the audio callback.
struct FilterStates {
  double mStateL1[kMaxFilters] = {};
  double mStateL2[kMaxFilters] = {};
  double mStateR1[kMaxFilters] = {};
  double mStateR2[kMaxFilters] = {};
};
