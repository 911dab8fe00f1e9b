#include "engine/SweepPlain.h"

#include <algorithm>
#include <cmath>

namespace {

// One frame of a geometric ramp: a target different from the last one (exact comparison) starts a
// fresh 1000-step ramp from the current value; a running ramp multiplies once per frame.
void RampStep(double target, double& last, double& ratio, int32_t& steps, double& value) {
  if (target != last) {
    ratio = std::pow(target / value, 0.001);
    last = target;
    steps = 1000;
  }
  if (steps > 0) {
    value = ratio * value;
    steps = steps - 1;
  }
}

} // namespace

void GenerateSweepPlain(EqualizerEngine& e, double* in0, double* in1, int frames) {
  const double fs = e.mDspSampleRate;
  // The current filter is always 0..98; a hostile value is held inside the bank.
  const int current = std::clamp<int>(e.mCurrentFilter, 0, kMaxFilters - 1);
  const int32_t ch = e.mFilterChannel[current];
  for (int t = 0; t < frames; ++t) {
    RampStep(e.mSweepAmpTarget, e.mSweepAmpLast, e.mSweepAmpRatio, e.mSweepAmpSteps, e.mSweepAmp);
    RampStep(e.mSweepFreqTarget, e.mSweepFreqLast, e.mSweepFreqRatio, e.mSweepFreqSteps,
             e.mSweepFreq);
    const double s = std::sin(e.mSweepPhase) * e.mSweepAmp;
    if (ch == ChannelLR) {
      in0[t] = s;
      in1[t] = s;
    } else if (ch == ChannelL) {
      in0[t] = s;
      in1[t] = 0.0;
    } else {
      in0[t] = 0.0;
      in1[t] = s;
    }
    double p = (e.mSweepFreq * kTwoPi) / fs + e.mSweepPhase;
    if (p >= kTwoPi) p = p - kTwoPi;
    e.mSweepPhase = p;
  }
}
