#pragma once
// The sample-rate rule of the engine: keeps mDspSampleRate at the host's rate, never below
// kSampleRateFloor, and redesigns the coefficients when the host's rate differs from the stored one
// (the comparison is against the unfloored host rate, so a host rate below the floor designs on
// every call). Returns true when a design happened.
// Host thread; the caller holds the plug-in lock.

#include "engine/EqualizerEngine.h"

bool ApplySampleRate(EqualizerEngine& e, double hostRate);
