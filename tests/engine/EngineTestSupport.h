#pragma once
// Small helpers shared by the engine tests: filter set-up, bit-exact comparison of doubles and of
// whole engine states.

#include "engine/EqualizerEngine.h"

#include <cstring>
#include <string>

inline void SetFilter(EqualizerEngine& e, int i, double freq, double gain, double width,
                      int32_t channel = ChannelLR, int32_t type = FilterPK) {
  e.mFilterFreq[i] = freq;
  e.mFilterGain[i] = gain;
  e.mFilterWidth[i] = width;
  e.mFilterChannel[i] = channel;
  e.mFilterType[i] = type;
}

inline bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SameBits(const double* a, const double* b, int n) {
  return std::memcmp(a, b, sizeof(double) * static_cast<size_t>(n)) == 0;
}

// Names the first member in which two engine states differ bit for bit; empty when none does.
inline std::string FirstDifference(const EqualizerEngine& a, const EqualizerEngine& b) {
#define TRESSEL_CMP(m)                                                                             \
  if (std::memcmp(&a.m, &b.m, sizeof a.m) != 0) return #m;
  TRESSEL_CMP(mFilterCount)
  TRESSEL_CMP(mFilterFreq)
  TRESSEL_CMP(mFilterGain)
  TRESSEL_CMP(mFilterWidth)
  TRESSEL_CMP(mFilterChannel)
  TRESSEL_CMP(mFilterType)
  TRESSEL_CMP(mCurrentFilter)
  TRESSEL_CMP(mDefaultWidth)
  TRESSEL_CMP(mMode)
  TRESSEL_CMP(mCrossfeedOn)
  TRESSEL_CMP(mCrossfeedFreq)
  TRESSEL_CMP(mOutputGain)
  TRESSEL_CMP(mBypassAmp)
  TRESSEL_CMP(mDspSampleRate)
  TRESSEL_CMP(mCoefB0)
  TRESSEL_CMP(mCoefB1)
  TRESSEL_CMP(mCoefB2)
  TRESSEL_CMP(mCoefA1)
  TRESSEL_CMP(mCoefA2)
  TRESSEL_CMP(mCrossfeedCoef)
  TRESSEL_CMP(CoefficientsReady)
  TRESSEL_CMP(mStateL1)
  TRESSEL_CMP(mStateL2)
  TRESSEL_CMP(mStateR1)
  TRESSEL_CMP(mStateR2)
  TRESSEL_CMP(mResponseLeft)
  TRESSEL_CMP(mResponseRight)
  TRESSEL_CMP(ResponseNorm)
  TRESSEL_CMP(mSweepAmpTarget)
  TRESSEL_CMP(mSweepAmpLast)
  TRESSEL_CMP(mSweepAmpRatio)
  TRESSEL_CMP(mSweepAmpSteps)
  TRESSEL_CMP(mSweepAmp)
  TRESSEL_CMP(mSweepFreqTarget)
  TRESSEL_CMP(mSweepFreqLast)
  TRESSEL_CMP(mSweepFreqRatio)
  TRESSEL_CMP(mSweepFreqSteps)
  TRESSEL_CMP(mSweepFreq)
  TRESSEL_CMP(mSweepPhase)
  TRESSEL_CMP(mCrossfeedState)
  TRESSEL_CMP(mClipPeak)
#undef TRESSEL_CMP
  return std::string();
}

#include "engine/Process.h"
#include "tests/engine/GuardedBuffer.h"

#include <vector>

// Output of one block of n frames whose inputs are a unit impulse at frame 0 on both channels,
// through the shipped callback or (reference = true) through the reference form.
struct StereoSignal {
  std::vector<double> left, right;
};

inline StereoSignal ProcessImpulse(EqualizerEngine& e, int n, bool reference = false) {
  StereoBlock b(static_cast<size_t>(n));
  b.inL[0] = 1.0;
  b.inR[0] = 1.0;
  if (reference)
    ProcessBlockPlain(e, b.in, b.out, n, true);
  else
    ProcessBlock(e, b.in, b.out, n, true);
  return {b.outL.Copy(), b.outR.Copy()};
}

#include <random>

// A reproducible bank of active filters of every type on every channel at moderate gains.
inline void RandomBank(EqualizerEngine& e, uint64_t seed, int active = kMaxFilters) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> gain(0.35, 0.65);
  const int32_t types[] = {FilterPK, FilterLS, FilterHS};
  for (int i = 0; i < kMaxFilters; ++i) {
    const double g = i < active ? gain(rng) : 0.5;
    SetFilter(e, i, unit(rng), g, unit(rng), static_cast<int32_t>(rng() % 3), types[rng() % 3]);
  }
}

// Reproducible white noise in -amplitude..amplitude.
inline std::vector<double> Noise(size_t n, uint64_t seed, double amplitude = 0.5) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(-amplitude, amplitude);
  std::vector<double> v(n);
  for (double& x : v)
    x = d(rng);
  return v;
}
