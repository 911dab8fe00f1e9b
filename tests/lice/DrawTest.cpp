// Lines, fills and blits: pixel values, blend modes and clipping of out-of-range drawing.

#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_Draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
constexpr LICE_pixel kGreen = LICE_RGBA(0, 255, 0, 255);
// The four channels differ from one another and from the colours drawn, so a stray write shows
// even if it alters alpha alone.
constexpr LICE_pixel kSentinel = LICE_RGBA(1, 2, 3, 4);

// Every pixel that differs from `background`, as (x, y) -> value.
struct Changed {
  int x, y;
  LICE_pixel value;
};
// Scans row by row, from the top left. Whole words are compared, so a pixel whose alpha alone
// changed is reported too.
std::vector<Changed> ChangedPixels(const LICE_Bitmap& bmp, LICE_pixel background) {
  std::vector<Changed> out;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.GetPixel(x, y) != background) out.push_back({x, y, bmp.GetPixel(x, y)});
  return out;
}

int Grey(const LICE_Bitmap& bmp, int x, int y) {
  return LICE_GETG(bmp.GetPixel(x, y));
}

} // namespace

TEST(LicePixel, LayoutIsArgbInOneWord) {
  const LICE_pixel p = LICE_RGBA(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(p, 0x44112233u);
  EXPECT_EQ(LICE_GETR(p), 0x11);
  EXPECT_EQ(LICE_GETG(p), 0x22);
  EXPECT_EQ(LICE_GETB(p), 0x33);
  EXPECT_EQ(LICE_GETA(p), 0x44);
  // The memory order depends on the machine, so it is checked only when the lowest byte, blue,
  // comes first. The shifts behind the macros give the same word on any machine.
  unsigned char bytes[4];
  std::memcpy(bytes, &p, 4);
  if (bytes[0] == 0x33) { // little-endian: B, G, R, A in memory
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0x44);
  }
}

TEST(LiceBitmap, SizesOutOfRangeGiveAnEmptyBitmap) {
  struct Case {
    int w, h;
    bool ok;
  };
  // A side of 0 is legal and gives an empty bitmap, while a negative side is an error. Two limits
  // apply: one on each side, and one on the product, which 16384 x 16384 = 268435456 pixels
  // exceeds.
  const Case cases[] = {{730, 609, true},
                        {1, 1, true},
                        {0, 0, true},
                        {0, 7, true},
                        {-1, 5, false},
                        {5, INT_MIN, false},
                        {INT_MAX, 1, false},
                        {LICE_MAX_BITMAP_SIDE + 1, 1, false},
                        {16384, 16384, false}, // above the pixel-count limit
                        {LICE_MAX_BITMAP_SIDE, 1024, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    // Starts with real storage, so a refused size must drop the old pixels and not leave the 3 x 3
    // bitmap in place.
    LICE_Bitmap bmp(3, 3);
    EXPECT_EQ(bmp.Resize(c.w, c.h), c.ok);
    if (c.ok) {
      EXPECT_EQ(bmp.Width(), c.w);
      EXPECT_EQ(bmp.Height(), c.h);
      // Success does not imply storage: 0 x 7 is accepted and keeps its height, but has no pixels
      // to point to.
      EXPECT_EQ(bmp.Bits() != nullptr, c.w > 0 && c.h > 0);
    } else {
      EXPECT_EQ(bmp.Width(), 0);
      EXPECT_EQ(bmp.Height(), 0);
      EXPECT_EQ(bmp.Bits(), nullptr);
    }
  }
}

TEST(LiceBitmap, PixelAccessIsBoundsChecked) {
  LICE_Bitmap bmp(4, 3);
  bmp.Clear(kSentinel);
  // The last x is valid, so y is also tested on its own; every y is outside, which makes each pair
  // an illegal position. Reads there return 0 and not the sentinel.
  const int xs[] = {-1, 4, INT_MIN, INT_MAX, 0};
  const int ys[] = {-1, 3, INT_MIN, INT_MAX};
  for (int x : xs)
    for (int y : ys) {
      bmp.PutPixel(x, y, kWhite);
      EXPECT_EQ(bmp.GetPixel(x, y), 0u);
    }
  EXPECT_TRUE(ChangedPixels(bmp, kSentinel).empty());
  bmp.PutPixel(3, 2, kWhite);
  EXPECT_EQ(bmp.GetPixel(3, 2), kWhite);
  // Rows lie RowSpan() pixels apart, which callers must use for addressing instead of assuming it
  // equals the width.
  EXPECT_EQ(bmp.Bits()[2 * bmp.RowSpan() + 3], kWhite);
}

// Lines between integer points paint exactly the pixels from one end to the other, fully, with
// antialiasing on or off and whichever end comes first.
TEST(LiceLine, IntegerLinesPaintWholePixelsEndToEnd) {
  struct Case {
    float x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 3, 10, 25},  {10, 25, 10, 3}, {2, 7, 30, 7},
                        {30, 7, 2, 7},    {4, 4, 20, 20},  {20, 4, 4, 20},
                        {12, 12, 12, 12}, {0, 0, 39, 0},   {39, 29, 39, 0}};
  for (bool aa : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "aa " << aa << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2
                                      << "," << c.y2 << ")");
      LICE_Bitmap bmp(40, 30);
      bmp.Clear(kBlack);
      LICE_Line(&bmp, c.x1, c.y1, c.x2, c.y2, kGreen, 1.0f, LICE_BLIT_MODE_COPY, aa);
      // One pixel is painted per step along the longer axis, plus the starting one: (20,4)-(4,20)
      // has 16 steps and 17 pixels.
      const int steps = static_cast<int>(std::max(std::fabs(c.x2 - c.x1), std::fabs(c.y2 - c.y1)));
      std::vector<Changed> expected;
      for (int i = 0; i <= steps; ++i) {
        // For step 5 of (20,4)-(4,20) this gives x = 20 + 5 * -16 / 16 = 15, and below y = 9. The
        // test on steps avoids a division by zero for the line that is a single point.
        const int x =
            static_cast<int>(c.x1) + (steps ? i * static_cast<int>(c.x2 - c.x1) / steps : 0);
        const int y =
            static_cast<int>(c.y1) + (steps ? i * static_cast<int>(c.y2 - c.y1) / steps : 0);
        expected.push_back({x, y, kGreen});
      }
      std::vector<Changed> got = ChangedPixels(bmp, kBlack);
      // The expected pixels are all different, so an equal count together with the check of each
      // one proves that nothing else was painted.
      ASSERT_EQ(got.size(), expected.size());
      for (const Changed& e : expected)
        EXPECT_EQ(bmp.GetPixel(e.x, e.y), kGreen) << e.x << "," << e.y;
    }
  }
}

// Antialiasing: a fractional end gives its end pixel the covered fraction; a line between two
// rows is split between them by its distance from their centres.
TEST(LiceLine, AntialiasedCoverageAtEndsAndBetweenRows) {
  LICE_Bitmap bmp(20, 12);
  bmp.Clear(kBlack);
  // Row 2: from x = 3.5 (the line starts half a pixel earlier, at 3.0: the right half of
  // pixel 3) to x = 9.25 (it ends at 9.75: a quarter of pixel 10).
  LICE_Line(&bmp, 3.5f, 2.0f, 9.25f, 2.0f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  EXPECT_EQ(Grey(bmp, 2, 2), 0);
  // Pixel 3 spans 2.5 to 3.5 because pixel centres lie on whole numbers. The line covers half of
  // it, 0.5 * 255 = 127.5, and the tolerance admits either rounding.
  EXPECT_NEAR(Grey(bmp, 3, 2), 128, 1);
  for (int x = 4; x <= 9; ++x)
    EXPECT_EQ(Grey(bmp, x, 2), 255) << x;
  // Pixel 10 begins at 9.5 and the line stops at 9.75, so 0.25 * 255 = 63.75 is expected.
  EXPECT_NEAR(Grey(bmp, 10, 2), 64, 1);
  EXPECT_EQ(Grey(bmp, 11, 2), 0);
  // The line runs through the centre of row 2, so no share may spill into the rows on either side.
  for (int x = 0; x < 20; ++x)
    EXPECT_EQ(Grey(bmp, x, 1) + Grey(bmp, x, 3), 0);

  // Row 6.25: three quarters into row 6, one quarter into row 7.
  LICE_Line(&bmp, 2.0f, 6.25f, 12.0f, 6.25f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  // The shares are 0.75 * 255 = 191.25 and 0.25 * 255 = 63.75. Both ends lie on whole columns, so
  // pixels 2 and 12 are as bright as those between them.
  for (int x = 2; x <= 12; ++x) {
    EXPECT_NEAR(Grey(bmp, x, 6), 191, 1) << x;
    EXPECT_NEAR(Grey(bmp, x, 7), 64, 1) << x;
  }
  // Without antialiasing the same line paints whole pixels on the nearest row only.
  LICE_Bitmap hard(20, 12);
  hard.Clear(kBlack);
  LICE_Line(&hard, 2.0f, 6.25f, 12.0f, 6.25f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, false);
  for (int x = 2; x <= 12; ++x)
    EXPECT_EQ(hard.GetPixel(x, 6), kWhite);
  // Columns 2 to 12 are 11 pixels; the count also rules out anything in row 7.
  EXPECT_EQ(ChangedPixels(hard, kBlack).size(), 11u);
}

TEST(LiceLine, AlphaAndModes) {
  struct Case {
    const char* name;
    LICE_pixel dest, colour;
    float alpha;
    int mode;
    LICE_pixel expected;
  };
  // Worked values: half of 200 over black is 100; adding 200 to 100 gives 300, held at 255. With
  // use-alpha, 128 / 255 scales white to 128 and the destination stays opaque, whereas without it
  // the colour's alpha of 128 is stored like any other channel.
  const Case cases[] = {
      {"copy replaces", LICE_RGBA(10, 20, 30, 255), LICE_RGBA(255, 155, 155, 255), 1.0f,
       LICE_BLIT_MODE_COPY, LICE_RGBA(255, 155, 155, 255)},
      {"copy half", LICE_RGBA(0, 0, 0, 255), LICE_RGBA(200, 100, 50, 255), 0.5f,
       LICE_BLIT_MODE_COPY, LICE_RGBA(100, 50, 25, 255)},
      {"alpha above 1 is 1", LICE_RGBA(0, 0, 0, 255), kWhite, 7.0f, LICE_BLIT_MODE_COPY, kWhite},
      {"alpha 0 draws nothing", LICE_RGBA(9, 9, 9, 255), kWhite, 0.0f, LICE_BLIT_MODE_COPY,
       LICE_RGBA(9, 9, 9, 255)},
      {"NaN alpha draws nothing", LICE_RGBA(9, 9, 9, 255), kWhite,
       std::numeric_limits<float>::quiet_NaN(), LICE_BLIT_MODE_COPY, LICE_RGBA(9, 9, 9, 255)},
      {"add saturates", LICE_RGBA(100, 100, 100, 255), LICE_RGBA(200, 50, 0, 255), 1.0f,
       LICE_BLIT_MODE_ADD, LICE_RGBA(255, 150, 100, 255)},
      {"colour alpha weights with use-alpha", LICE_RGBA(0, 0, 0, 255),
       LICE_RGBA(255, 255, 255, 128), 1.0f, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA,
       LICE_RGBA(128, 128, 128, 255)},
      {"colour alpha copied without use-alpha", LICE_RGBA(0, 0, 0, 255),
       LICE_RGBA(255, 255, 255, 128), 1.0f, LICE_BLIT_MODE_COPY, LICE_RGBA(255, 255, 255, 128)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LICE_Bitmap bmp(8, 8);
    bmp.Clear(c.dest);
    // The line lies on the centre of row 4 and pixel 3 is away from both ends, so its coverage is
    // full and antialiasing does not disturb the blend being measured.
    LICE_Line(&bmp, 1, 4, 6, 4, c.colour, c.alpha, c.mode, true);
    const LICE_pixel got = bmp.GetPixel(3, 4);
    EXPECT_NEAR(LICE_GETR(got), LICE_GETR(c.expected), 1);
    EXPECT_NEAR(LICE_GETG(got), LICE_GETG(c.expected), 1);
    EXPECT_NEAR(LICE_GETB(got), LICE_GETB(c.expected), 1);
    EXPECT_NEAR(LICE_GETA(got), LICE_GETA(c.expected), 1);
    // The row above must be exactly unchanged, in every mode.
    EXPECT_EQ(bmp.GetPixel(3, 3), c.dest);
  }
}

// Lines far outside, huge, infinite or NaN: only the part inside is drawn, nothing else moves.
TEST(LiceLine, OutOfRangeCoordinatesAreClipped) {
  const float big = 1e30f;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // As a float, INT_MAX rounds up to 2147483648, which no longer fits an int. Clipping therefore
  // has to happen before coordinates are converted.
  const float imin = static_cast<float>(INT_MIN), imax = static_cast<float>(INT_MAX);
  struct Case {
    float x1, y1, x2, y2;
    int expectedRow;    // row fully painted across the bitmap, or -1
    int expectedColumn; // column fully painted down the bitmap, or -1
  };
  // Finite lines are clipped however long they are, but an infinite or NaN coordinate cancels the
  // whole line, even one that starts at (0, 0). Column 24 is the first one outside a bitmap 24
  // pixels wide, so that line paints nothing.
  const Case cases[] = {
      {-big, 5, big, 5, 5, -1}, {imin, 5, imax, 5, 5, -1},        {7, imax, 7, imin, -1, 7},
      {7, -big, 7, big, -1, 7}, {-50, -50, -10, -10, -1, -1},     {100, 100, 200, 200, -1, -1},
      {-5, 40, 30, 40, -1, -1}, {imin, imin, imin, imax, -1, -1}, {0, 0, inf, 0, -1, -1},
      {nan, 3, 5, 3, -1, -1},   {-big, -big, -big, big, -1, -1},  {24, -1e9f, 24, 1e9f, -1, -1},
  };
  for (bool aa : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "aa " << aa << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2
                                      << "," << c.y2 << ")");
      LICE_Bitmap bmp(24, 16);
      bmp.Clear(kSentinel);
      LICE_Line(&bmp, c.x1, c.y1, c.x2, c.y2, kWhite, 1.0f, LICE_BLIT_MODE_COPY, aa);
      // Catches pixels in the wrong place; the loops below catch missing ones. An expectation of
      // -1 matches no coordinate, so with both at -1 any painted pixel fails.
      for (const Changed& p : ChangedPixels(bmp, kSentinel)) {
        const bool expected = p.y == c.expectedRow || p.x == c.expectedColumn;
        EXPECT_TRUE(expected) << "stray pixel at " << p.x << "," << p.y;
        EXPECT_EQ(p.value, kWhite);
      }
      if (c.expectedRow >= 0) {
        // Even the first and last pixel must be fully white: clipping at the border must not be
        // treated as a line end with partial coverage.
        for (int x = 0; x < 24; ++x)
          EXPECT_EQ(bmp.GetPixel(x, c.expectedRow), kWhite) << x;
      }
      if (c.expectedColumn >= 0) {
        for (int y = 0; y < 16; ++y)
          EXPECT_EQ(bmp.GetPixel(c.expectedColumn, y), kWhite) << y;
      }
    }
  }
}

// A huge steep line crossing the bitmap at a slant still lands only on the pixels near its
// true path.
TEST(LiceLine, HugeSlantedLineFollowsItsPath) {
  LICE_Bitmap bmp(50, 50);
  bmp.Clear(kBlack);
  // y = x, extended a billion pixels either way.
  LICE_Line(&bmp, -1e9f, -1e9f, 1e9f, 1e9f, kWhite, 1.0f, LICE_BLIT_MODE_COPY, true);
  for (const Changed& p : ChangedPixels(bmp, kBlack))
    EXPECT_LE(std::abs(p.x - p.y), 1);
  // The bound is loose on purpose of scale: rounding may move part of a pixel's weight to its
  // neighbour, but no diagonal pixel may be missing or faint.
  for (int i = 0; i < 50; ++i)
    EXPECT_GT(Grey(bmp, i, i), 100) << i;
}

TEST(LiceFill, FillsTheClippedRectangleOnly) {
  struct Case {
    int x, y, w, h;
  };
  // The extreme cases test the edge arithmetic. INT_MIN + INT_MAX = -1, so that rectangle ends
  // left of pixel 0 and paints nothing; from -1 the same width reaches far past the right side and
  // fills row 2.
  const Case cases[] = {{2, 3, 5, 4},
                        {-3, -3, 6, 6},
                        {10, 5, 100, 100},
                        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                        {INT_MIN, 2, -1, 3},
                        {-1, 2, INT_MAX, 1},
                        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                        {5, 5, 0, 3},
                        {5, 5, -4, 3},
                        {12, 0, 1, 1},
                        {0, 0, 12, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    LICE_Bitmap bmp(12, 9);
    bmp.Clear(kSentinel);
    LICE_FillRect(&bmp, c.x, c.y, c.w, c.h, kWhite, 1.0f, LICE_BLIT_MODE_COPY);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) {
        // The far edge is computed in 64 bits because INT_MAX + INT_MAX overflows an int. Zero and
        // negative sizes count as empty and are not mirrored.
        const bool inside = c.w > 0 && c.h > 0 && x >= static_cast<long long>(c.x) &&
                            x < static_cast<long long>(c.x) + c.w && y >= c.y &&
                            y < static_cast<long long>(c.y) + c.h;
        EXPECT_EQ(bmp.GetPixel(x, y), inside ? kWhite : kSentinel) << x << "," << y;
      }
  }
}

TEST(LiceFill, BlendsByAlphaAndMode) {
  LICE_Bitmap bmp(4, 4);
  bmp.Clear(LICE_RGBA(0, 0, 200, 255));
  LICE_FillRect(&bmp, 0, 0, 2, 4, LICE_RGBA(255, 0, 0, 255), 0.5f, LICE_BLIT_MODE_COPY);
  // Red is 255 * 0.5 = 127.5, rounded up to 128, and blue is 200 * 0.5 = 100. The comparison is
  // exact, so the direction of rounding matters here.
  EXPECT_EQ(bmp.GetPixel(1, 1), LICE_RGBA(128, 0, 100, 255));
  LICE_FillRect(&bmp, 2, 0, 2, 4, LICE_RGBA(100, 0, 100, 0), 1.0f,
                LICE_BLIT_MODE_ADD | LICE_BLIT_USE_ALPHA); // transparent colour adds nothing
  EXPECT_EQ(bmp.GetPixel(3, 3), LICE_RGBA(0, 0, 200, 255));
  LICE_FillRect(&bmp, 2, 0, 2, 4, LICE_RGBA(100, 0, 100, 255), 1.0f, LICE_BLIT_MODE_ADD);
  // Blue is 200 + 100 = 300, held at 255, and alpha saturates in the same way. The fill before
  // left this half unchanged, so the sum starts from the cleared colour.
  EXPECT_EQ(bmp.GetPixel(3, 3), LICE_RGBA(100, 0, 255, 255));
}

namespace {

// A 6 x 4 source: opaque, half-transparent and fully transparent columns.
LICE_Bitmap MakeSource() {
  LICE_Bitmap src(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Columns 0 and 1 are opaque, 2 and 3 have alpha 128, and 4 and 5 are transparent. Green
      // encodes the column and blue the row, so a pixel copied from the wrong place is recognised
      // by its colour.
      const int alpha = x < 2 ? 255 : x < 4 ? 128 : 0;
      src.PutPixel(x, y, LICE_RGBA(200, 10 * x, 10 * y, alpha));
    }
  return src;
}

} // namespace

// The two blend methods of bitmap drawing: a plain copy ignoring alpha, and alpha blending
// with a weight.
TEST(LiceBlit, PlainCopyAndAlphaBlend) {
  const LICE_Bitmap src = MakeSource();
  const LICE_pixel dst = LICE_RGBA(0, 0, 100, 255);

  LICE_Bitmap copy(10, 10);
  copy.Clear(dst);
  LICE_Blit(&copy, &src, 2, 3, 0, 0, 6, 4, 1.0f, LICE_BLIT_MODE_COPY);
  // Transparent source pixels are copied too, with their colour and their alpha of 0.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(copy.GetPixel(x + 2, y + 3), src.GetPixel(x, y));
  // All 6 * 4 = 24 pixels differ from the background, whose red is 0 against 200 in the source, so
  // the count shows that nothing outside the rectangle was written.
  EXPECT_EQ(ChangedPixels(copy, dst).size(), 24u);

  for (float weight : {1.0f, 0.5f}) {
    SCOPED_TRACE(weight);
    LICE_Bitmap blend(10, 10);
    blend.Clear(dst);
    LICE_Blit(&blend, &src, 2, 3, 0, 0, 6, 4, weight, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const LICE_pixel s = src.GetPixel(x, y);
        // The weight multiplies the pixel's own alpha: 0.5 * 128 / 255 is about 0.251. Red then
        // becomes 200 * 0.251 = 50, and in source row 0 the blue left over is 100 * 0.749 = 75.
        const double a = double(weight) * LICE_GETA(s) / 255.0;
        const LICE_pixel got = blend.GetPixel(x + 2, y + 3);
        EXPECT_NEAR(LICE_GETR(got), LICE_GETR(s) * a, 1.0) << x << "," << y;
        EXPECT_NEAR(LICE_GETG(got), LICE_GETG(s) * a, 1.0) << x << "," << y;
        EXPECT_NEAR(LICE_GETB(got), LICE_GETB(s) * a + 100 * (1 - a), 1.0) << x << "," << y;
        EXPECT_EQ(LICE_GETA(got), 255); // an opaque destination stays opaque
      }
    // Column 7 of the destination is source column 5, where alpha is 0; the match must be exact,
    // without the tolerance used above.
    EXPECT_EQ(blend.GetPixel(7, 3), dst); // transparent source column leaves it alone
  }
}

TEST(LiceBlit, ClipsToBothBitmaps) {
  const LICE_Bitmap src = MakeSource();
  struct Case {
    int dstx, dsty, srcx, srcy, srcw, srch;
  };
  // Clipping one side must shift the other: with source start (-2, -1) and destination (1, 1),
  // source pixel (0, 0) lands on (3, 2). In the third case a destination of 8 x 7 leaves room for
  // columns 5 to 7 of row 6.
  const Case cases[] = {
      {0, 0, 0, 0, 6, 4},
      {-3, -2, 0, 0, 6, 4},
      {5, 6, 0, 0, 6, 4},
      {1, 1, -2, -1, 20, 20},
      {1, 1, 4, 2, 10, 10},
      {INT_MIN, INT_MIN, 0, 0, 6, 4},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {2, 2, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN + 3, 0, INT_MIN, 0, INT_MAX, 4},
      {0, 0, 0, 0, -6, 4},
      {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dst " << c.dstx << "," << c.dsty << " src " << c.srcx << ","
                                    << c.srcy << " " << c.srcw << "x" << c.srch);
    LICE_Bitmap dest(8, 7);
    dest.Clear(kSentinel);
    LICE_Blit(&dest, &src, c.dstx, c.dsty, c.srcx, c.srcy, c.srcw, c.srch, 1.0f,
              LICE_BLIT_MODE_COPY);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 8; ++x) {
        // Maps each destination pixel back to its source position. This needs 64 bits, since
        // subtracting INT_MIN from x would overflow an int.
        const long long sx = static_cast<long long>(x) - c.dstx + c.srcx;
        const long long sy = static_cast<long long>(y) - c.dsty + c.srcy;
        const bool inSrcRect = sx >= c.srcx && sx < static_cast<long long>(c.srcx) + c.srcw &&
                               sy >= c.srcy && sy < static_cast<long long>(c.srcy) + c.srch;
        // A pixel is copied when its source lies both in the requested rectangle and in the 6 x 4
        // bitmap. For source (4, 2) sized 10 x 10 that leaves 2 x 2 pixels, at (1, 1) to (2, 2).
        const bool inSrc = sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
        const LICE_pixel expected = inSrcRect && inSrc
                                        ? src.GetPixel(static_cast<int>(sx), static_cast<int>(sy))
                                        : kSentinel;
        EXPECT_EQ(dest.GetPixel(x, y), expected) << x << "," << y;
      }
  }
}

// Nothing is drawn into, or read from, null, empty or degenerate bitmaps, and a bitmap is
// never blitted onto itself.
TEST(LiceDraw, EmptyAndNullBitmapsAreLeftAlone) {
  // Covers a bitmap that was never sized and those with just one side of 0, where a check of a
  // single dimension would not be enough.
  LICE_Bitmap sizes[] = {LICE_Bitmap(), LICE_Bitmap(0, 5), LICE_Bitmap(5, 0)};
  LICE_Bitmap normal(4, 4);
  normal.Clear(kSentinel);
  for (LICE_Bitmap& empty : sizes) {
    LICE_Line(&empty, 0, 0, 3, 3, kWhite, 1, LICE_BLIT_MODE_COPY, true);
    LICE_Line(&empty, 0, 0, 3, 3, kWhite, 1, LICE_BLIT_MODE_COPY, false);
    LICE_FillRect(&empty, 0, 0, 3, 3, kWhite, 1, LICE_BLIT_MODE_COPY);
    LICE_Blit(&empty, &normal, 0, 0, 0, 0, 4, 4, 1, LICE_BLIT_MODE_COPY);
    // The empty bitmap serves as source here and as destination in the call before, because each
    // role needs its own check.
    LICE_Blit(&normal, &empty, 0, 0, 0, 0, 4, 4, 1, LICE_BLIT_MODE_COPY);
    empty.Clear(kWhite);
    // With no storage every position is out of range, so the read gives 0 even after Clear with
    // white.
    EXPECT_EQ(empty.GetPixel(0, 0), 0u);
  }
  LICE_Line(nullptr, 0, 0, 3, 3, kWhite, 1, LICE_BLIT_MODE_COPY, true);
  LICE_FillRect(nullptr, 0, 0, 3, 3, kWhite, 1, LICE_BLIT_MODE_COPY);
  LICE_Blit(nullptr, &normal, 0, 0, 0, 0, 4, 4, 1, LICE_BLIT_MODE_COPY);
  LICE_Blit(&normal, nullptr, 0, 0, 0, 0, 4, 4, 1, LICE_BLIT_MODE_COPY);
  LICE_Blit(&normal, &normal, 1, 1, 0, 0, 4, 4, 1, LICE_BLIT_MODE_COPY);
  // Checked once at the end, so it covers the blits from empty and null sources as well as the one
  // onto itself.
  EXPECT_TRUE(ChangedPixels(normal, kSentinel).empty());
}
