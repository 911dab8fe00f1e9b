#pragma once
// The fixed mappings of the normalised settings (0..1) onto their units, and back where the
// plug-in maps a value in units onto a setting (typed, imported or worked out by an action).
// Every mapping is written here once; each function keeps the exact evaluation form its callers
// have always used, so the stored settings, the coefficients and the sound keep their bits.
// Where two forms of one mapping give different last bits, both stand here, each named by its
// use. The functions take the setting as it is: callers that read stored data hold it into
// 0..1 first (engine/HeldSetting.h). Any thread; pure.

#include <cmath>

// Filter and sweep frequency: 20 * 10^(3 n) Hz, 20 Hz .. 20 kHz.
inline constexpr double kLowestFrequencyHz = 20.0;
inline constexpr double kHighestFrequencyHz = 20000.0;
// Decades from the lowest to the highest frequency.
inline constexpr double kFrequencyDecades = 3.0;

// Filter gain: 40 (n - 0.5) dB, -20 .. +20 dB; a setting of exactly 0.5 (0 dB) marks a filter
// inactive.
inline constexpr double kGainRangeDb = 20.0;

// Filter width: Q = 0.1 * 200^n, 0.1 .. 20.
inline constexpr double kLowestQ = 0.1;
inline constexpr double kHighestQ = 20.0;
inline constexpr double kQRatio = 200.0; // kHighestQ / kLowestQ
// log10(200), the double nearest to it.
inline constexpr double kQDecades = 2.3010299956639813;

// Crossfeed cut-off: 100 * 10^(1.60206 n) Hz, 100 Hz .. 4 kHz.
inline constexpr double kLowestCrossfeedHz = 100.0;
// Decades from the lowest to the highest cut-off (log10(40), to five places).
inline constexpr double kCrossfeedDecades = 1.60206;

// Sweep level 10^(5 (n - 1)) (-100 .. 0 dB) and bypass level 10^(3 (n - 1)) (-60 .. 0 dB),
// both linear amplitudes.
inline constexpr double kSweepLevelDecades = 5.0;
inline constexpr double kBypassLevelDecades = 3.0;

// Output gain: 6 (n - 1) dB, -6 .. 0 dB as the fader sets it.
inline constexpr double kOutputGainRangeDb = 6.0;
// The lowest linear output factor the clip lamp's action sets (about -6.02 dB).
inline constexpr double kLowestOutputFactor = 0.5;

namespace units_detail {
// v within lo..hi as it is, below as lo, above as hi (NaN stays NaN).
inline double Within(double v, double lo, double hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace units_detail

// Frequency of setting n, in the sweep's form 20 * 10^(3 n).
inline double FrequencyHz(double n) {
  return kLowestFrequencyHz * std::pow(10.0, kFrequencyDecades * n);
}

// Frequency of setting n, in the filter design's form 20000 * 10^(-3 (1 - n)): the same mapping,
// counted down from the top; for some settings its last bit differs from FrequencyHz's.
inline double FilterFrequencyHz(double n) {
  return kHighestFrequencyHz * std::pow(10.0, (1.0 - n) * -kFrequencyDecades);
}

// Setting of a frequency in Hz, held into 20 .. 20000 first: log10(hz / 20) / 3.
inline double FrequencySetting(double hz) {
  return std::log10(units_detail::Within(hz, kLowestFrequencyHz, kHighestFrequencyHz) /
                    kLowestFrequencyHz) /
         kFrequencyDecades;
}

// Linear gain of a filter at its centre for setting n: 10^(dB / 20) with dB = 40 (n - 0.5),
// evaluated as 10^(2 (n - 0.5)).
inline double GainFactor(double n) {
  return std::pow(10.0, (n - 0.5) * (2.0 * kGainRangeDb / 20.0));
}

// Setting of a filter gain in dB, held into -20 .. 20 first: (dB + 20) / 40.
inline double GainSetting(double dB) {
  return (units_detail::Within(dB, -kGainRangeDb, kGainRangeDb) + kGainRangeDb) /
         (2.0 * kGainRangeDb);
}

// Q of width setting n: 200^n * 0.1.
inline double WidthQ(double n) {
  return std::pow(kQRatio, n) * kLowestQ;
}

// Width setting of a Q, held into 0.1 .. 20 first: log10(10 Q) / log10(200).
inline double WidthSetting(double q) {
  return std::log10(10.0 * units_detail::Within(q, kLowestQ, kHighestQ)) / kQDecades;
}

// Crossfeed cut-off of setting n in Hz.
inline double CrossfeedCutoffHz(double n) {
  return kLowestCrossfeedHz * std::pow(10.0, kCrossfeedDecades * n);
}

// Linear sweep amplitude of setting n.
inline double SweepAmplitude(double n) {
  return std::pow(10.0, kSweepLevelDecades * (n - 1.0));
}

// Linear bypass amplitude of setting n.
inline double BypassAmplitude(double n) {
  return std::pow(10.0, kBypassLevelDecades * (n - 1.0));
}

// Output gain in dB of setting n: -6 (1 - n).
inline double OutputGainDb(double n) {
  return (1.0 - n) * -kOutputGainRangeDb;
}

// Output gain setting of a gain in dB: dB / 6 + 1 (not held: the clip lamp's action goes below 0).
inline double OutputGainSetting(double dB) {
  return dB / kOutputGainRangeDb + 1.0;
}

// Linear factor of a level in dB: 10^(dB / 20).
inline double LinearFromDb(double dB) {
  return std::pow(10.0, dB / 20.0);
}

// Level in dB of a linear factor: 20 log10(factor).
inline double DbFromLinear(double factor) {
  return 20.0 * std::log10(factor);
}
