#pragma once
// Random engine settings for the identity tests of the fast forms: banks with every channel and
// type code (foreign ones included), gains exactly 0.5 (inactive) among the rest, a few values
// outside 0..1 and a few hostile ones (NaN, infinities, huge values) that the design holds.
// One fixed seed per test, printed, so a failure can be replayed.

#include "engine/EqualizerEngine.h"
#include "engine/fast/FastKernel.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Rng = std::mt19937_64;

// Fills the whole filter bank; about `activeShare` of the filters get a gain other than 0.5.
// stereoLinked: every filter acts on both channels or on neither (codes 0 and 3 only), the layout
// that the paired cascade serves.
void RandomizeBank(Rng& rng, EqualizerEngine& e, double activeShare, bool stereoLinked = false);

// Random global settings, sweep state and targets (mode, crossfeed, gains, current filter).
void RandomizeSettings(Rng& rng, EqualizerEngine& e);

// Every kernel this machine runs (the portable one first).
std::vector<FastKernel> AvailableKernels();

// Seed of a test: TRESSEL_SEED from the environment if set, else `fallback`; printed.
uint64_t TestSeed(uint64_t fallback);

// Restores the automatic kernel choice when it goes out of scope.
struct ScopedKernel {
  explicit ScopedKernel(FastKernel k);
  ~ScopedKernel();
  bool taken;
};
