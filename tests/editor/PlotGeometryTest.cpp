// The plot's fixed mappings, the clipping of a curve against rows 97..391 and the placement of
// the filter markers, on plain numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "editor/PlotGeometry.h"

using namespace plot;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(PlotGeometry, LevelAndFrequencyMappingsAreTotal) {
  struct Level {
    double m;
    int y;
  } levels[] = {{1.0, 134},      {0.5, 178},           {0.01, 430},     {1.7783, 97},
                {2.0, 90},       {1e308, 134 - 45584}, {0.0, INT_MAX},  {-1.0, INT_MAX},
                {kNaN, INT_MAX}, {kInf, INT_MIN},      {-kInf, INT_MAX}};
  for (const Level& l : levels)
    EXPECT_EQ(LevelY(l.m), l.y) << l.m;

  struct Freq {
    double n;
    int x;
  } freqs[] = {{0.0, 49},        {1.0, 716},
               {0.5, 382},       {333.0 / 667.0, 382},
               {1e308, INT_MAX}, {-kInf, INT_MIN + 49},
               {kNaN, 49},       {-0.001, 49}};
  for (const Freq& f : freqs)
    EXPECT_EQ(FrequencyX(f.n), f.x) << f.n;
}

TEST(PlotGeometry, ClippingMovesPointsToTheBorderRowsOrDropsThem) {
  struct Case {
    int a, b;   // rows of two neighbouring points
    int a2, b2; // after the pass
  } cases[] = {
      {-1, 200, -1, 200},
      {50, 97, -1, 97},
      {50, -1, -1, -1},
      {50, 98, 97, 98},
      {97, 96, 97, -1},
      {97, 391, 97, 391},
      {97, 392, 97, 391},
      {200, 10, 200, 97},
      {200, 300, 200, 300},
      {200, 392, 200, 391},
      {391, 96, 391, 97},
      {391, 97, 391, 97},
      {391, 392, 391, -1},
      {392, 390, 391, 390},
      {392, 391, -1, 391},
      {500, 1000, -1, 1000},
      // A jump across the whole plot in one step is drawn from border to border.
      {50, 500, 97, 391},
      {392, 96, 391, 97},
      {INT_MIN, INT_MAX, 97, 391},
      {INT_MAX, INT_MIN, 391, 97},
  };
  for (const Case& c : cases) {
    Point p[2] = {{49, c.a}, {50, c.b}};
    ClipCurve(p, 2);
    EXPECT_EQ(p[0].y, c.a2) << c.a << " " << c.b;
    EXPECT_EQ(p[1].y, c.b2) << c.a << " " << c.b;
  }

  // Each segment sees the change made for the one before: a dip below the bottom is drawn down
  // to row 391, leaves a gap and resumes from row 391; a point dropped at the top border stays
  // dropped for the next segment.
  std::vector<int> rows = {134, 430, 430, 430, 134, 60, 60, 134};
  const std::vector<int> expected = {134, 391, -1, 391, 134, 97, -1, 134};
  std::vector<Point> pts;
  for (int r : rows)
    pts.push_back({0, r});
  ClipCurve(pts.data(), static_cast<int>(pts.size()));
  for (size_t j = 0; j < pts.size(); ++j)
    EXPECT_EQ(pts[j].y, expected[j]) << j;
}

TEST(PlotGeometry, ClippedSegmentsStayInsideTheRows) {
  // Any sequence of rows: every segment with two drawn ends lies within 97..391.
  const int choices[] = {INT_MIN, -1, 0, 96, 97, 98, 134, 390, 391, 392, 430, INT_MAX};
  unsigned s = 12345;
  for (int round = 0; round < 200; ++round) {
    Point pts[kResponsePoints];
    for (Point& p : pts) {
      s = s * 1103515245u + 12345u;
      p.y = choices[(s >> 16) % 12];
    }
    ClipCurve(pts, kResponsePoints);
    for (int j = 0; j + 1 < kResponsePoints; ++j) {
      if (pts[j].y == kNoPoint || pts[j + 1].y == kNoPoint) continue;
      ASSERT_TRUE(pts[j].y >= 97 && pts[j].y <= 391 && pts[j + 1].y >= 97 && pts[j + 1].y <= 391)
          << round << " " << j << ": " << pts[j].y << " " << pts[j + 1].y;
    }
  }
}

namespace {
// A bank with every filter inactive at frequency 0.5.
struct Bank {
  double freq[kMaxFilters];
  double gain[kMaxFilters];
  Bank() {
    for (int i = 0; i < kMaxFilters; ++i)
      freq[i] = 0.5, gain[i] = 0.5;
  }
  // Puts filter c, active, at the normalised frequency whose marker centre is column x.
  void At(int c, int x) {
    freq[c] = (x - 49 + 0.5) / 667.0;
    gain[c] = 0.6;
  }
  std::vector<Marker> Place() {
    Marker out[kMaxFilters];
    const int n = PlaceMarkers(freq, gain, kMaxFilters, out);
    return std::vector<Marker>(out, out + n);
  }
};
} // namespace

TEST(PlotGeometry, MarkersStackDownwardWhereTheyCollide) {
  {
    Bank b;
    b.gain[0] = b.gain[1] = b.gain[9] = 0.6; // filters 1, 2 and 10 at 0.5
    const auto m = b.Place();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].box, IRECT(379, 97, 385, 110));
    EXPECT_EQ(m[1].box, IRECT(379, 107, 385, 120));
    EXPECT_EQ(m[2].box, IRECT(376, 117, 388, 130));
  }
  struct Pair {
    const char* what;
    int first, second; // filter indices
    int distance;
    int row; // row of the second marker
  } pairs[] = {
      {"two-digit, 17 apart", 10, 11, 17, 1}, {"two-digit, 18 apart", 10, 11, 18, 0},
      {"mixed, 14 apart", 0, 10, 14, 1},      {"mixed, 15 apart", 0, 10, 15, 0},
      {"one-digit, 11 apart", 0, 1, 11, 1},   {"one-digit, 12 apart", 0, 1, 12, 0},
  };
  for (const Pair& p : pairs) {
    Bank b;
    b.At(p.first, 300);
    b.At(p.second, 300 + p.distance);
    const auto m = b.Place();
    ASSERT_EQ(m.size(), 2u) << p.what;
    EXPECT_EQ(m[0].row, 0) << p.what;
    EXPECT_EQ(m[1].row, p.row) << p.what;
  }
  {
    // Thirty at one frequency fill rows 0..28; the thirtieth shares row 28.
    Bank b;
    for (int c = 20; c < 50; ++c)
      b.At(c, 400);
    const auto m = b.Place();
    ASSERT_EQ(m.size(), 30u);
    for (int k = 0; k < 29; ++k)
      EXPECT_EQ(m[k].row, k);
    EXPECT_EQ(m[29].row, 28);
    EXPECT_EQ(m[29].box, IRECT(394, 377, 406, 390));
  }
}

TEST(PlotGeometry, MarkerColumnsStayInsideThePlot) {
  struct Case {
    int c;
    double freq;
    int x;
  } cases[] = {{4, 0.0, 52},    {49, 0.0, 55},   {4, 1.0, 714}, {49, 1.0, 711},
               {0, 1e308, 714}, {98, -kInf, 55}, {3, kNaN, 52}, {9, 0.5, 382}};
  for (const Case& c : cases)
    EXPECT_EQ(MarkerX(c.c, c.freq), c.x) << c.c << " " << c.freq;

  // Exactly 0.5 is inactive; the next representable gain is active.
  Bank b;
  b.gain[7] = std::nextafter(0.5, 1.0);
  b.gain[8] = std::nextafter(0.5, 0.0);
  const auto m = b.Place();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].filter, 7);
  EXPECT_EQ(m[1].filter, 8);
  EXPECT_EQ(MarkerHalfWidth(8), 3);
  EXPECT_EQ(MarkerHalfWidth(9), 6);
}
