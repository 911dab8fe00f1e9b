// The unit mappings: each range's ends, each inverse undoing its mapping across the range (to
// within rounding) and holding values outside the range, and the two forms of the frequency
// mapping agreeing to within rounding.

#include "engine/Units.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Pins the unit conversions at the ends of their 0..1 settings, then sweeps them forward and back.
// Exact comparisons mark ends that must come out without rounding; near ones allow a small error.
// The sweep feeds each mapping's result to its inverse, and the last loops feed the inverses
// out-of-range values directly.
TEST(EngineUnits, RangeEnds) {
  // The width range runs from Q 0.1 to 20, a ratio of 200, hence this logarithm.
  EXPECT_TRUE(SameBits(kQDecades, std::log10(200.0)));
  EXPECT_EQ(FrequencyHz(0.0), 20.0);
  EXPECT_EQ(FrequencyHz(1.0), 20000.0);
  EXPECT_EQ(FilterFrequencyHz(0.0), 20.0);
  EXPECT_EQ(FilterFrequencyHz(1.0), 20000.0);
  EXPECT_EQ(GainFactor(0.5), 1.0);
  EXPECT_NEAR(GainFactor(1.0), 10.0, 1e-14);
  EXPECT_NEAR(GainFactor(0.0), 0.1, 1e-16);
  EXPECT_NEAR(WidthQ(0.0), 0.1, 1e-16);
  EXPECT_NEAR(WidthQ(1.0), 20.0, 1e-13);
  EXPECT_EQ(CrossfeedCutoffHz(0.0), 100.0);
  EXPECT_NEAR(CrossfeedCutoffHz(1.0), 4000.0, 0.01);
  EXPECT_EQ(SweepAmplitude(1.0), 1.0);
  EXPECT_NEAR(SweepAmplitude(0.0), 1e-5, 1e-20);
  EXPECT_EQ(BypassAmplitude(1.0), 1.0);
  EXPECT_NEAR(BypassAmplitude(0.0), 1e-3, 1e-18);
  EXPECT_EQ(OutputGainDb(1.0), 0.0);
  EXPECT_EQ(OutputGainDb(0.0), -6.0);
  EXPECT_EQ(LinearFromDb(0.0), 1.0);
}

TEST(EngineUnits, InversesUndoTheMappingsAndHoldTheirRanges) {
  for (int k = 0; k <= 100; ++k) {
    // Dividing an integer index avoids accumulated error and reaches exactly 0 and 1.
    const double n = k / 100.0;
    SCOPED_TRACE(n);
    EXPECT_NEAR(FrequencySetting(FrequencyHz(n)), n, 1e-15);
    EXPECT_NEAR(FrequencySetting(FilterFrequencyHz(n)), n, 1e-15);
    // The tolerance is relative: 8e-14 Hz at 20 Hz, 8e-11 Hz at 20 kHz.
    EXPECT_NEAR(FilterFrequencyHz(n), FrequencyHz(n), 4e-15 * FrequencyHz(n));
    // GainSetting takes decibels, so the linear factor is converted first: n = 1 gives 10, then 20
    // dB, then 1.
    EXPECT_NEAR(GainSetting(20.0 * std::log10(GainFactor(n))), n, 1e-15);
    EXPECT_NEAR(WidthSetting(WidthQ(n)), n, 1e-15);
    EXPECT_NEAR(OutputGainSetting(OutputGainDb(n)), n, 1e-15);
    EXPECT_NEAR(DbFromLinear(LinearFromDb(OutputGainDb(n))), OutputGainDb(n), 1e-14);
  }
  const double inf = std::numeric_limits<double>::infinity();
  // Zero and negative frequencies have no real logarithm, yet must give 0, not NaN.
  for (double hz : {-inf, -5.0, 0.0, 19.9})
    EXPECT_EQ(FrequencySetting(hz), 0.0) << hz;
  for (double hz : {20000.1, 1e300, inf})
    EXPECT_EQ(FrequencySetting(hz), 1.0) << hz;
  for (double dB : {-inf, -20.5})
    EXPECT_EQ(GainSetting(dB), 0.0) << dB;
  for (double dB : {20.5, inf})
    EXPECT_EQ(GainSetting(dB), 1.0) << dB;
  for (double q : {-1.0, 0.0, 0.05})
    EXPECT_EQ(WidthSetting(q), 0.0) << q;
  for (double q : {20.5, inf})
    EXPECT_EQ(WidthSetting(q), 1.0) << q;
}
