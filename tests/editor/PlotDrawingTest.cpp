// The response plot's drawing on rendered pixels of the editor surface: curve rows, the second
// strokes, clipping against rows 97..391, the two vertical lines and the marker boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "editor/IMyPlots.h"
#include "framework/lice/LICE_Draw.h"
#include "framework/lice/LICE_Pixel.h"
#include "framework/lice/LICE_Text.h"
#include "tests/support/Vst3Fixture.h"

namespace {
constexpr LICE_pixel kCanvas = LICE_RGBA(1, 2, 3, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
constexpr LICE_pixel kPink = LICE_RGBA(255, 155, 155, 255);
constexpr LICE_pixel kGreen = LICE_RGBA(0, 255, 0, 255);
constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr int kSweepX = 49 + 66;    // sweep position 0.1
constexpr int kCurrentX = 49 + 600; // current filter at 0.9

class PlotDrawingTest : public Vst3EditorTest {
protected:
  void SetUp() override {
    Vst3EditorTest::SetUp();
    plug->mSweepPosition = 0.1;
    plug->mCurrentFilter = 50;
    plug->mFilterFreq[50] = 0.9;
    Fill(plug->mResponseLeft, 1.0);
    Fill(plug->mResponseRight, 1.0);
  }
  static void Fill(double* curve, double v) {
    for (int j = 0; j < kResponsePoints; ++j)
      curve[j] = v;
  }
  LICE_SysBitmap* Render() {
    LICE_SysBitmap* bmp = Gui()->GetDrawBitmap();
    bmp->Clear(kCanvas);
    EXPECT_TRUE(plug->mPlots->Draw(Gui()));
    return bmp;
  }
  // Every pixel outside the plot's rectangle is untouched. With `markerSpill` the numbers of
  // markers at the plot's ends, which are centred on their boxes and not clipped to them, may
  // reach two columns beyond the sides.
  static void ExpectNothingOutsideThePlot(const LICE_SysBitmap* bmp, bool markerSpill = false) {
    const int left = markerSpill ? 47 : 49, right = markerSpill ? 718 : 716;
    int outside = 0;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x)
        if ((x < left || x > right || y < 97 || y > 391) && bmp->GetPixel(x, y) != kCanvas) {
          if (outside < 5) ADD_FAILURE() << "drawn at " << x << "," << y;
          ++outside;
        }
    EXPECT_EQ(outside, 0);
  }
};
} // namespace

TEST_F(PlotDrawingTest, FlatCurvesAreTwoRowsAtZeroDecibelsWhiteOverPink) {
  const LICE_SysBitmap* bmp = Render();
  for (int x = 49; x <= 716; ++x) {
    if (x == kSweepX || x == kCurrentX) continue;
    EXPECT_EQ(bmp->GetPixel(x, 134), kWhite) << x;
    EXPECT_EQ(bmp->GetPixel(x, 133), kWhite) << x;
    EXPECT_EQ(bmp->GetPixel(x, 132), kCanvas) << x;
    EXPECT_EQ(bmp->GetPixel(x, 135), kCanvas) << x;
  }
  // The sweep line (green) under the curves, the current-filter line (white), rows 97..391.
  for (int y = 97; y <= 391; ++y) {
    EXPECT_EQ(bmp->GetPixel(kSweepX, y), (y == 133 || y == 134) ? kWhite : kGreen) << y;
    EXPECT_EQ(bmp->GetPixel(kCurrentX, y), kWhite) << y;
  }
  ExpectNothingOutsideThePlot(bmp);
}

TEST_F(PlotDrawingTest, CurveRowsFollowTheLevelAndDipsAreClippedToTheBottomRow) {
  // Right curve at 0.5 (row 178), except a dip to 0.01 (row 430) over points 300..399.
  for (int j = 0; j < kResponsePoints; ++j)
    plug->mResponseRight[j] = (j >= 300 && j < 400) ? 0.01 : 0.5;
  const LICE_SysBitmap* bmp = Render();
  for (int x : {49, 200, 340, 500, 716}) {
    EXPECT_EQ(bmp->GetPixel(x, 178), kPink) << x;
    EXPECT_EQ(bmp->GetPixel(x, 177), kPink) << x;
    EXPECT_EQ(bmp->GetPixel(x, 179), kCanvas) << x;
    EXPECT_EQ(bmp->GetPixel(x, 134), kWhite) << x;
  }
  // The fall to the dip is drawn down to row 391; inside the dip nothing pink is drawn.
  EXPECT_EQ(bmp->GetPixel(49 + 300, 391), kPink);
  for (int x = 49 + 302; x < 49 + 398; ++x)
    for (int y = 97; y <= 391; ++y)
      ASSERT_NE(bmp->GetPixel(x, y), kPink) << x << "," << y;
  ExpectNothingOutsideThePlot(bmp);
}

TEST_F(PlotDrawingTest, HostileValuesNeverDrawOutsideThePlot) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {1e300, 1e-300, 0.0, -1.0, nan, inf, -inf, 8.17, 2.0, 0.01, 1.0, 0.3};
  const double positions[] = {1e308, -1e308, nan, inf, 0.0, 1.0};
  unsigned s = 99;
  auto next = [&s] {
    s = s * 1103515245u + 12345u;
    return (s >> 16) & 0x7fff;
  };
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    for (int j = 0; j < kResponsePoints; ++j) {
      plug->mResponseLeft[j] = values[next() % 12];
      plug->mResponseRight[j] = values[next() % 12];
    }
    for (int c = 0; c < kMaxFilters; ++c) {
      plug->mFilterFreq[c] = positions[next() % 6];
      plug->mFilterGain[c] = (next() % 3) ? 0.5 : values[next() % 12];
    }
    plug->mSweepPosition = positions[round];
    plug->mCurrentFilter = static_cast<int32_t>(next() % kMaxFilters);
    ExpectNothingOutsideThePlot(Render(), /*markerSpill=*/true);
  }
  // A current filter out of range (hostile state) draws no current-filter line.
  plug->mCurrentFilter = 1 << 30;
  ExpectNothingOutsideThePlot(Render(), /*markerSpill=*/true);
}

TEST_F(PlotDrawingTest, MarkersAreBlackBoxesWithWhiteNumbers) {
  // Filters 1, 2 and 10 active at 0.5: boxes (379, 97, 385, 110), (379, 107, 385, 120) and
  // (376, 117, 388, 130); filter 51 (the current one, at 0.9) active too, alone on row 0.
  plug->mFilterGain[0] = plug->mFilterGain[1] = plug->mFilterGain[9] = 0.7;
  plug->mFilterGain[50] = 0.3;
  const LICE_SysBitmap* bmp = Render();
  auto count = [&](IRECT r, LICE_pixel p) {
    int n = 0;
    for (int y = r.T; y < r.B; ++y)
      for (int x = r.L; x < r.R; ++x)
        n += bmp->GetPixel(x, y) == p;
    return n;
  };
  const IRECT third(376, 117, 388, 130), current(643, 97, 655, 110);
  // The later box covers the earlier ones where they overlap; each shows black and white.
  EXPECT_EQ(bmp->GetPixel(376, 129), kBlack);
  EXPECT_EQ(bmp->GetPixel(387, 129), kBlack);
  EXPECT_EQ(bmp->GetPixel(379, 98), kBlack);
  EXPECT_GT(count(IRECT(379, 97, 385, 107), kWhite), 0);
  EXPECT_GT(count(third, kWhite), 3);
  EXPECT_GT(count(third, kBlack), 30);
  EXPECT_GT(count(current, kBlack), 30);
  EXPECT_GT(count(current, kWhite), 3);
  // Outside the boxes, the marker rows show the canvas (and the lines).
  EXPECT_EQ(bmp->GetPixel(360, 100), kCanvas);
  EXPECT_EQ(bmp->GetPixel(382, 140), kCanvas);
  ExpectNothingOutsideThePlot(bmp);
}

// The markers' numbers are the filters' numbers counted from 1: each box shows exactly what the
// text layer draws for that number in the markers' style (Arial 12 bold, white, centred) over
// a black box.
TEST_F(PlotDrawingTest, MarkerNumbersAreTheFilterNumbersCountedFromOne) {
  struct Case {
    int filter; // index
    double freq;
    IRECT box;
  } cases[] = {
      {0, 0.3, IRECT(246, 97, 252, 110)},   // "1"
      {4, 0.45, IRECT(346, 97, 352, 110)},  // "5"
      {9, 0.6, IRECT(443, 97, 455, 110)},   // "10"
      {98, 0.75, IRECT(543, 97, 555, 110)}, // "99"
  };
  for (const Case& c : cases) {
    plug->mFilterFreq[c.filter] = c.freq;
    plug->mFilterGain[c.filter] = 0.6;
  }
  const LICE_SysBitmap* bmp = Render();
  LICE_TextStyle style;
  style.font = "Arial";
  style.size = 12;
  style.colour = kWhite;
  style.weight = LICE_FONT_WEIGHT_BOLD;
  style.align = LICE_TextAlign::Center;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter + 1);
    LICE_Bitmap want(bmp->Width(), bmp->Height());
    want.Clear(kCanvas);
    LICE_FillRect(&want, c.box.L, c.box.T, c.box.W(), c.box.H(), kBlack, 1.0f, LICE_BLIT_MODE_COPY);
    const std::string label = std::to_string(c.filter + 1);
    const LICE_TextPlacement placed =
        LICE_DrawText(&want, label.c_str(), style, c.box.L, c.box.T, c.box.R, c.box.B);
    ASSERT_LT(placed.inkLeft, placed.inkRight);
    // The box and the digits, which may run a pixel or two past it.
    int differ = 0;
    for (int y = c.box.T; y < c.box.B + 3; ++y)
      for (int x = c.box.L - 3; x < c.box.R + 3; ++x)
        differ += bmp->GetPixel(x, y) != want.GetPixel(x, y);
    EXPECT_EQ(differ, 0);
  }
}
