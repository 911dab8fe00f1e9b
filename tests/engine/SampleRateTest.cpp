// The sample-rate rule: the stored rate follows the host's, never below the floor, and a design
// follows every change (compared against the host's unfloored rate).

#include "engine/SampleRate.h"
#include "engine/Design.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

TEST(EngineSampleRate, FollowsTheHostAboveTheFloorAndRedesigns) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Step {
    double host;
    bool designs;
    double stored;
  } steps[] = {
      {48000, true, 48000},  {48000, false, 48000},    {32000, true, 44056}, {32000, true, 44056},
      {44056, false, 44056}, {44055.999, true, 44056}, {96000, true, 96000}, {44100, true, 44100},
      {44100, false, 44100}, {nan, true, 44056},       {inf, true, 44056},   {0.0, true, 44056},
      {-48000, true, 44056}, {192000, true, 192000},
  };
  EqualizerEngine e;
  SetFilter(e, 3, 0.7, 0.8, 0.6, ChannelL, FilterHS);
  e.mCrossfeedFreq = 900.0;
  DesignCoefficients(e);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.host);
    e.mStateL1[3] = 0.25; // a design returns it to rest
    EXPECT_EQ(ApplySampleRate(e, s.host), s.designs);
    EXPECT_TRUE(SameBits(e.mDspSampleRate, s.stored));
    EXPECT_EQ(e.mStateL1[3], s.designs ? 0.0 : 0.25);

    EqualizerEngine ref = e;
    ref.mStateL1[3] = 0.0;
    DesignCoefficients(ref);
    if (s.designs) {
      EXPECT_EQ(FirstDifference(e, ref), "");
    }
  }
}
