/*
 * Builds the random input of the fast-form tests and controls which kernel they run on. Every
 * random value is drawn from the caller's generator, so the seed and the order of calls together
 * decide the whole run; adding, removing or reordering a draw changes all that follow it. A test
 * takes its seed first, then fills a bank and the settings from one generator, and repeats this
 * for each available kernel inside a scope that forces it.
 */
#include "RandomEngine.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace {

double Uniform(Rng& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// The list must not be empty. A repeated value is drawn more often: {0, 0, 0, 0, 0, 3} gives 0
// five times in six.
template <class T> T Pick(Rng& rng, std::initializer_list<T> values) {
  return values.begin()[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)];
}

} // namespace

void RandomizeBank(Rng& rng, EqualizerEngine& e, double activeShare, bool stereoLinked) {
  for (int i = 0; i < kMaxFilters; ++i) {
    e.mFilterFreq[i] = Uniform(rng, 0.0, 1.0);
    e.mFilterWidth[i] = Uniform(rng, 0.0, 1.0);
    // The first draw lies in [0, 1), so a share of 1.0 draws a gain for every filter and 0.0
    // leaves each at 0.5, until the overrides below replace two of the gains.
    e.mFilterGain[i] = Uniform(rng, 0.0, 1.0) < activeShare ? Uniform(rng, 0.0, 1.0) : 0.5;
    e.mFilterChannel[i] = stereoLinked ? Pick<int32_t>(rng, {0, 0, 0, 0, 0, 3})
                                       : Pick<int32_t>(rng, {0, 0, 0, 1, 1, 2, 2, 3, -1});
    e.mFilterType[i] = Pick<int32_t>(rng, {0, 0, 0, 4, 4, 8, 8, 1, 12, -5});
  }
  // A few settings outside 0..1 and at the ends; the design holds them into 0..1.
  const int odd = std::uniform_int_distribution<int>(0, kMaxFilters - 1)(rng);
  e.mFilterGain[odd] = Pick<double>(rng, {0.0, 1.0, 1.05, -0.02});
  e.mFilterWidth[(odd + 7) % kMaxFilters] = Pick<double>(rng, {0.0, 1.0, 1.1});
  e.mFilterFreq[(odd + 13) % kMaxFilters] = Pick<double>(rng, {0.0, 1.0, -0.01});
  // Hostile stored values (absurd but finite, NaN, infinities, a frequency past the Nyquist
  // limit); the design holds them into 0..1.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  e.mFilterFreq[(odd + 29) % kMaxFilters] = Pick<double>(rng, {1.2, 1.2, nan, inf, -inf, 0.5});
  e.mFilterGain[(odd + 41) % kMaxFilters] =
      Pick<double>(rng, {-2.7e154, 60.0, nan, inf, -inf, 0.7});
  e.mFilterWidth[(odd + 53) % kMaxFilters] =
      Pick<double>(rng, {-2.5e208, -1000.0, nan, inf, -inf, 0.5});
}

// Only the sweep's targets are drawn; its current amplitude, frequency, phase and ramp steps are
// left as they were.
void RandomizeSettings(Rng& rng, EqualizerEngine& e) {
  e.mMode = Pick<double>(rng, {ModeEQ, ModeEQ, ModeSweep, ModeBypass, 0.25});
  e.mCrossfeedOn = Pick<double>(rng, {1.0, 1.0, 0.0, 0.5});
  e.mCrossfeedCoef = Uniform(rng, 0.5, 1.0);
  e.mOutputGain = Uniform(rng, 0.5, 1.0);
  e.mBypassAmp = Uniform(rng, 0.001, 1.0);
  e.mCurrentFilter = std::uniform_int_distribution<int>(0, kMaxFilters - 1)(rng);
  e.mSweepAmpTarget = Uniform(rng, 1e-5, 1.0);
  e.mSweepFreqTarget = Uniform(rng, 20.0, 20000.0);
}

std::vector<FastKernel> AvailableKernels() {
  std::vector<FastKernel> kernels;
  for (FastKernel k :
       {FastKernel::Portable, FastKernel::Sse2, FastKernel::Avx2, FastKernel::Avx512})
    if (FastKernelAvailable(k)) kernels.push_back(k);
  return kernels;
}

uint64_t TestSeed(uint64_t fallback) {
  const char* env = std::getenv("TRESSEL_SEED");
  // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0.
  const uint64_t seed = env != nullptr ? std::strtoull(env, nullptr, 0) : fallback;
  std::printf("seed %llu (set TRESSEL_SEED to replay another)\n",
              static_cast<unsigned long long>(seed));
  return seed;
}

ScopedKernel::ScopedKernel(FastKernel k) : taken(ForceFastKernel(k)) {}
// Clears the forcing even when taken is false, and does not return to a kernel forced earlier, so
// these scopes must not be nested.
ScopedKernel::~ScopedKernel() {
  ClearForcedFastKernel();
}
