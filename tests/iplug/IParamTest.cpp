/*
 * Tests a parameter that holds a value inside a range, converts it to and from the normalised 0 to
 * 1 form through a shape, and formats it as text for the host. An init call sets range, step and
 * shape; later sets are clamped to that range, and the step decides only how many decimals are
 * shown. Bad input, such as NaN, reversed bounds or a short buffer, must still leave a usable
 * value or text.
 */
#include "framework/iplug/IParam.h"
#include "tests/wdl/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

TEST(IParam, FreshSlotHasTheFrameworkInitialValues) {
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_STREQ(p.GetNameForHost(), "");
  EXPECT_STREQ(p.GetLabelForHost(), "");
  EXPECT_STREQ(p.GetGroupForHost(), "");
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.GetDefault(), 0.0);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.GetShape(), 1.0);
  EXPECT_EQ(p.GetDisplayPrecision(), 0);
}

TEST(IParam, InitDoubleSetsTypeValueDefaultAndTexts) {
  IParam p;
  p.InitDouble("Width", 0.85, 0.0, 1.0, 0.0001, "", "", 1.0);
  EXPECT_EQ(p.Type(), IParam::kTypeDouble);
  EXPECT_STREQ(p.GetNameForHost(), "Width");
  EXPECT_EQ(p.Value(), 0.85);
  EXPECT_EQ(p.GetDefault(), 0.85);
  EXPECT_EQ(p.GetNormalized(), 0.85); // shape 1: the value is its own normalised form
  EXPECT_EQ(p.GetDefaultNormalized(), 0.85);

  // The name lives in a 32-byte field: 31 bytes are kept.
  std::string longName(40, 'n');
  p.InitDouble(longName.c_str(), 0.5, 0.0, 1.0, 1.0, "dB", "grp");
  // The 32nd byte is the terminator, so 40 characters are cut to 31.
  EXPECT_EQ(std::string(p.GetNameForHost()), std::string(31, 'n'));
  EXPECT_STREQ(p.GetLabelForHost(), "dB");
  EXPECT_STREQ(p.GetGroupForHost(), "grp");
  p.InitDouble(nullptr, 2.0, 0.0, 1.0, 1.0, nullptr, nullptr);
  EXPECT_STREQ(p.GetNameForHost(), "");
  EXPECT_EQ(p.Value(), 1.0); // the default is held in the range
}

TEST(IParam, DisplayPrecisionFollowsTheStep) {
  struct Case {
    double step;
    int decimals;
    double value;
    // 0.125 and 0.25 are exact in binary, so they are true ties when cut to 2 and 1 decimals; they
    // round to the even digit, giving 0.12 and 0.2.
    const char* text;
  } cases[] = {
      {0.0001, 4, 0.8, "0.8000"}, {0.001, 3, 1.0, "1.000"}, {0.5, 1, 0.5, "0.5"},
      {1.0, 0, 0.0, "0"},         {0.01, 2, 0.125, "0.12"}, {0.1, 1, 0.25, "0.2"},
  };
  for (const Case& c : cases) {
    IParam p;
    p.InitDouble("x", c.value, 0.0, 1.0, c.step);
    EXPECT_EQ(p.GetDisplayPrecision(), c.decimals) << c.step;
    char buf[32];
    p.GetDisplayForHost(buf, sizeof(buf));
    EXPECT_STREQ(buf, c.text) << c.step;
  }
}

TEST(IParam, ContinuousValuesAreNotRoundedToTheStep) {
  IParam p;
  // A step of 0.5 would pull 0.123456789 to 0 if values snapped to it. It affects just the text,
  // where one decimal turns 0.7071 into 0.7.
  p.InitDouble("Sweep signal volume", 0.8, 0.0, 1.0, 0.5);
  p.Set(0.123456789);
  EXPECT_EQ(p.Value(), 0.123456789);
  p.SetNormalized(0.7071);
  EXPECT_EQ(p.Value(), 0.7071);
  char buf[8];
  p.GetDisplayForHost(buf, sizeof(buf));
  EXPECT_STREQ(buf, "0.7");
}

TEST(IParam, HostileValuesAreClampedOrRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    // With range 0 to 1 and shape 1, plain and normalised input mean the same, so one expected
    // value serves both setters. Infinities clamp to the nearest end, while NaN has no nearest end
    // and keeps the old value.
    double in;
    double expected; // the previous value is 0.25
  } cases[] = {{-1.0, 0.0}, {2.0, 1.0},  {1e308, 1.0}, {-0.0, 0.0},
               {inf, 1.0},  {-inf, 0.0}, {nan, 0.25},  {0.5, 0.5}};
  for (const Case& c : cases) {
    for (bool normalized : {false, true}) {
      IParam p;
      p.InitDouble("Gain", 0.25, 0.0, 1.0, 0.0001);
      if (normalized)
        p.SetNormalized(c.in);
      else
        p.Set(c.in);
      EXPECT_TRUE(std::isfinite(p.Value()));
      EXPECT_EQ(p.Value(), c.expected) << c.in << " normalized " << normalized;
      EXPECT_GE(p.GetNormalized(), 0.0);
      EXPECT_LE(p.GetNormalized(), 1.0);
    }
  }
}

TEST(IParam, RangeAndShapeMapBothWays) {
  IParam p;
  p.InitDouble("f", 100.0, 1000.0, 10.0, 1.0, "Hz", "", 2.0); // bounds given in reverse
  EXPECT_EQ(p.GetMin(), 10.0);
  EXPECT_EQ(p.GetMax(), 1000.0);
  EXPECT_NEAR(p.FromNormalized(p.ToNormalized(250.0)), 250.0, 1e-9);
  // Shape 2 squares the normalised position: 0.5 becomes 0.25 of the 990 wide range, so the value
  // is 257.5.
  EXPECT_NEAR(p.FromNormalized(0.5), 10.0 + 0.25 * 990.0, 1e-9);
  char buf[32];
  p.GetDisplayForHost(1.0, true, buf, sizeof(buf));
  EXPECT_STREQ(buf, "1000");
  // The current value is still 100; three bytes hold two digits and the terminator.
  p.GetDisplayForHost(buf, 3); // cut to the buffer, terminated
  EXPECT_STREQ(buf, "10");
  IParam q;
  // NaN bounds or step and a negative shape fall back to the values of a fresh slot.
  q.InitDouble("bad", 0.5, std::nan(""), 1.0, std::nan(""), "", "", -1.0);
  EXPECT_EQ(q.GetMin(), 0.0);
  EXPECT_EQ(q.GetMax(), 1.0);
  EXPECT_EQ(q.GetStep(), 1.0);
  EXPECT_EQ(q.GetShape(), 1.0);
}

// Host texts must use '.' whatever locale the host process runs in.
TEST(IParam, DisplayTextIgnoresACommaDecimalProcessLocale) {
  // Copied because a later setlocale call may overwrite the returned string.
  std::string old = std::setlocale(LC_NUMERIC, nullptr);
  if (!tressel_test::SetCommaDecimalLocale()) {
    std::setlocale(LC_NUMERIC, old.c_str());
    GTEST_SKIP() << "no comma-decimal locale available";
  }
  IParam p;
  p.InitDouble("Sweep", 0.5, 0.0, 1.0, 0.0001);
  char buf[32];
  p.GetDisplayForHost(buf, sizeof(buf));
  // The locale belongs to the whole process, so it is restored before the check, once the text is
  // already in buf.
  std::setlocale(LC_NUMERIC, old.c_str());
  EXPECT_STREQ(buf, "0.5000");
}
