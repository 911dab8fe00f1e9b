// tressel-engine-demo: a short tour of the equalizer engine without a host. It designs an example
// filter bank, prints its response curves, then runs a generated stereo test signal through the
// sweep, the equalizer (with crossfeed) and the bypass, and prints each mode's level.

#include "engine/Design.h"
#include "engine/EqualizerEngine.h"
#include "engine/Process.h"
#include "engine/SampleRate.h"
#include "engine/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// One filter of the example bank, in the units a listener thinks in.
struct ExampleFilter {
  const char* what;
  int32_t type;
  int32_t channel;
  double freqHz, gainDb, q;
};

const ExampleFilter kExample[] = {
    {"low shelf", FilterLS, ChannelLR, 80.0, 4.0, 0.7},
    {"peaking", FilterPK, ChannelLR, 250.0, -3.0, 1.4},
    {"peaking", FilterPK, ChannelL, 3000.0, 5.0, 2.0},
    {"peaking", FilterPK, ChannelR, 3300.0, 4.0, 2.0},
    {"peaking", FilterPK, ChannelLR, 6500.0, -6.0, 6.0},
    {"high shelf", FilterHS, ChannelLR, 9000.0, -2.5, 0.7},
};

const char* ChannelName(int32_t c) {
  return c == ChannelLR ? "L+R" : c == ChannelL ? "L" : c == ChannelR ? "R" : "none";
}

double Db(double linear) {
  return linear > 0.0 ? DbFromLinear(linear) : -INFINITY;
}

void PrintResponse(const EqualizerEngine& e) {
  std::printf("\nResponse of the bank (after normalisation), dB:\n");
  std::printf("  %10s  %8s  %8s\n", "Hz", "left", "right");
  for (int j = 0; j < kResponsePoints; j += 35)
    std::printf("  %10.1f  %8.2f  %8.2f\n", ResponsePointFrequency(j), Db(e.mResponseLeft[j]),
                Db(e.mResponseRight[j]));
  const auto [minL, maxL] =
      std::minmax_element(std::begin(e.mResponseLeft), std::end(e.mResponseLeft));
  const auto [minR, maxR] =
      std::minmax_element(std::begin(e.mResponseRight), std::end(e.mResponseRight));
  std::printf("  left  curve: %6.2f .. %5.2f dB\n", Db(*minL), Db(*maxL));
  std::printf("  right curve: %6.2f .. %5.2f dB\n", Db(*minR), Db(*maxR));
  std::printf("  ResponseNorm: %.6f (%.2f dB)\n", e.ResponseNorm, Db(e.ResponseNorm));
}

struct Level {
  double peak[2] = {0.0, 0.0};
  double sumSquares[2] = {0.0, 0.0};
  long frames = 0;
  bool clipped = false;
};

// Two seconds of a sine pair (440 Hz left, 1 kHz right, each at -6 dBFS) with a little noise,
// through the engine in 512-frame blocks; with no engine, the level of the signal itself.
Level RunMode(EqualizerEngine& e, double mode, bool throughEngine = true) {
  e.mMode = mode;
  const int block = 512;
  const long total = static_cast<long>(2.0 * e.mDspSampleRate);
  std::vector<double> inL(block), inR(block), outL(block), outR(block);
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};
  uint32_t noise = 12345u;
  Level level;
  for (long pos = 0; pos < total; pos += block) {
    const int n = static_cast<int>(std::min<long>(block, total - pos));
    for (int t = 0; t < n; ++t) {
      const double time = static_cast<double>(pos + t) / e.mDspSampleRate;
      noise = noise * 1664525u + 1013904223u;
      const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
      inL[t] = 0.5 * std::sin(2.0 * kPi * 440.0 * time) + hiss;
      inR[t] = 0.5 * std::sin(2.0 * kPi * 1000.0 * time) - hiss;
    }
    if (throughEngine) {
      level.clipped |= ProcessBlock(e, in, out, n, true).clipped;
    } else {
      std::copy(inL.begin(), inL.begin() + n, outL.begin());
      std::copy(inR.begin(), inR.begin() + n, outR.begin());
    }
    for (int t = 0; t < n; ++t) {
      for (int c = 0; c < 2; ++c) {
        const double v = out[c][t];
        level.peak[c] = std::max(level.peak[c], std::fabs(v));
        level.sumSquares[c] += v * v;
      }
    }
    level.frames += n;
  }
  return level;
}

void PrintLevel(const char* name, const Level& l) {
  const double n = static_cast<double>(std::max(l.frames, 1L));
  std::printf("  %-22s  peak %7.2f / %7.2f dBFS   RMS %7.2f / %7.2f dBFS%s\n", name, Db(l.peak[0]),
              Db(l.peak[1]), Db(std::sqrt(l.sumSquares[0] / n)), Db(std::sqrt(l.sumSquares[1] / n)),
              l.clipped ? "   CLIP" : "");
}

} // namespace

int main() {
  static EqualizerEngine engine; // large: kept off the stack
  EqualizerEngine& e = engine;

  std::printf("Orvanta Tressel engine demo\n\nExample filter bank:\n");
  for (int i = 0; i < static_cast<int>(std::size(kExample)); ++i) {
    const ExampleFilter& f = kExample[i];
    e.mFilterFreq[i] = FrequencySetting(f.freqHz);
    e.mFilterGain[i] = GainSetting(f.gainDb);
    e.mFilterWidth[i] = WidthSetting(f.q);
    e.mFilterChannel[i] = f.channel;
    e.mFilterType[i] = f.type;
    std::printf("  filter %2d  %-10s  %4s  %7.0f Hz  %+5.1f dB  Q %.1f\n", i + 1, f.what,
                ChannelName(f.channel), f.freqHz, f.gainDb, f.q);
  }

  // The host announces 48 kHz: the stored rate follows and the bank is designed for it.
  const bool designed = ApplySampleRate(e, 48000.0);
  std::printf("\nSample rate %.0f Hz (%s)\n", e.mDspSampleRate,
              designed ? "designed" : "unchanged");
  PrintResponse(e);

  std::printf("\nTest signal: 440 Hz left, 1 kHz right, -6 dBFS each with a little noise, 2 s\n"
              "(levels left / right):\n");
  PrintLevel("input", RunMode(e, ModeEQ, false));
  PrintLevel("sweep (632 Hz, -20 dB)", RunMode(e, ModeSweep));
  e.mCrossfeedOn = 1.0;
  PrintLevel("equalizer + crossfeed", RunMode(e, ModeEQ));
  e.mBypassAmp = BypassAmplitude(0.9);
  PrintLevel("bypass (-6 dB level)", RunMode(e, ModeBypass));
  return 0;
}
