// Text: font matching, placement measured on the rendered pixels, weight, clipping and
// hostile strings.

#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
constexpr LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);

// The box around every pixel that is not black, and the summed brightness inside it.
struct Ink {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  long long total = 0;
  bool any() const { return total > 0; }
};
Ink InkOf(const LICE_Bitmap& bmp) {
  Ink ink;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const int v = LICE_GETG(bmp.GetPixel(x, y));
      if (!v) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.total += v;
    }
  return ink;
}

LICE_TextStyle Style(const char* font, int size, int weight, LICE_TextAlign align) {
  LICE_TextStyle s;
  s.font = font;
  s.size = size;
  s.colour = kWhite;
  s.weight = weight;
  s.align = align;
  return s;
}

} // namespace

TEST(LiceText, FontNamesResolveToTheInstalledStandIns) {
  struct Case {
    const char* name;
    int weight;
    const char* file;
  };
  const Case cases[] = {
      {"Arial", LICE_FONT_WEIGHT_NORMAL, "LiberationSans-Regular.ttf"},
      {"Arial", LICE_FONT_WEIGHT_BOLD, "LiberationSans-Bold.ttf"},
      {"arial", LICE_FONT_WEIGHT_BOLD, "LiberationSans-Bold.ttf"},
      {"Verdana", LICE_FONT_WEIGHT_NORMAL, "DejaVuSans.ttf"},
      {"Verdana", LICE_FONT_WEIGHT_BOLD, "DejaVuSans-Bold.ttf"},
      {"Tahoma", LICE_FONT_WEIGHT_NORMAL, "DejaVuSans.ttf"},
      {"Tahoma", LICE_FONT_WEIGHT_BOLD, "DejaVuSans-Bold.ttf"},
      {"No Such Family 123", LICE_FONT_WEIGHT_NORMAL, "DejaVuSans.ttf"},
      {"", LICE_FONT_WEIGHT_NORMAL, "LiberationSans-Regular.ttf"},
      {nullptr, LICE_FONT_WEIGHT_BOLD, "LiberationSans-Bold.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    const std::string file = LICE_FontFile(c.name, c.weight);
    EXPECT_EQ(std::filesystem::path(file).filename().string(), c.file);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
}

// The text hangs from the rectangle's top edge, is placed by the alignment, and runs past the
// rectangle's bottom (no clipping to the rectangle).
TEST(LiceText, PlacementForEachAlignmentOnThePixels) {
  const int left = 30, top = 12, right = 230, bottom = 20; // 8 pixels high for a 16-pixel font
  struct Case {
    LICE_TextAlign align;
    const char* name;
  };
  for (const Case& c : {Case{LICE_TextAlign::Near, "near"}, Case{LICE_TextAlign::Center, "centre"},
                        Case{LICE_TextAlign::Far, "far"}}) {
    SCOPED_TRACE(c.name);
    LICE_Bitmap bmp(260, 60);
    bmp.Clear(kBlack);
    const LICE_TextStyle style = Style("Verdana", 16, LICE_FONT_WEIGHT_NORMAL, c.align);
    const LICE_TextPlacement measured =
        LICE_DrawText(nullptr, "Hello 1.5", style, left, top, right, bottom, true);
    const LICE_TextPlacement drawn =
        LICE_DrawText(&bmp, "Hello 1.5", style, left, top, right, bottom);
    EXPECT_EQ(measured.x, drawn.x);
    EXPECT_EQ(measured.width, drawn.width);
    EXPECT_EQ(drawn.y, top);
    EXPECT_GE(drawn.height, 16);
    EXPECT_LE(drawn.height, 22);

    const Ink ink = InkOf(bmp);
    ASSERT_TRUE(ink.any());
    // The drawing reports exactly the pixels it touched; measuring touches none.
    EXPECT_EQ(drawn.inkLeft, ink.left);
    EXPECT_EQ(drawn.inkTop, ink.top);
    EXPECT_EQ(drawn.inkRight, ink.right + 1);
    EXPECT_EQ(drawn.inkBottom, ink.bottom + 1);
    EXPECT_EQ(measured.inkRight, 0);
    // Capital H: its top lies a little below the top edge, within the ascender.
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.top, top + 5);
    EXPECT_GT(ink.bottom, bottom); // not clipped to the 8-pixel rectangle
    EXPECT_LT(ink.bottom, top + drawn.height);
    EXPECT_NEAR(ink.right - ink.left + 1, drawn.width, 3);
    switch (c.align) {
    case LICE_TextAlign::Near:
      EXPECT_EQ(drawn.x, left);
      EXPECT_NEAR(ink.left, left, 2);
      break;
    case LICE_TextAlign::Center:
      EXPECT_EQ(drawn.x, left + (right - left - drawn.width) / 2);
      EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, (left + right) / 2.0, 2);
      break;
    case LICE_TextAlign::Far:
      EXPECT_EQ(drawn.x + drawn.width, right);
      EXPECT_NEAR(ink.right + 1, right, 2);
      break;
    }
  }
}

TEST(LiceText, MeasureOnlyDrawsNothing) {
  LICE_Bitmap bmp(100, 40);
  bmp.Clear(kBlack);
  const LICE_TextPlacement p =
      LICE_DrawText(&bmp, "99", Style("Arial", 12, LICE_FONT_WEIGHT_BOLD, LICE_TextAlign::Center),
                    0, 0, 100, 13, true);
  EXPECT_GT(p.width, 6);
  EXPECT_GE(p.height, 12);
  EXPECT_FALSE(InkOf(bmp).any());
  // Wider text measures wider.
  const LICE_TextPlacement q = LICE_DrawText(
      nullptr, "9999", Style("Arial", 12, LICE_FONT_WEIGHT_BOLD, LICE_TextAlign::Center), 0, 0, 100,
      13, true);
  EXPECT_EQ(q.width, 2 * p.width);
}

TEST(LiceText, BoldIsHeavierThanNormal) {
  for (const char* font : {"Arial", "Verdana"}) {
    SCOPED_TRACE(font);
    long long total[2] = {0, 0};
    int width[2] = {0, 0};
    const int weights[2] = {LICE_FONT_WEIGHT_NORMAL, LICE_FONT_WEIGHT_BOLD};
    for (int i = 0; i < 2; ++i) {
      LICE_Bitmap bmp(200, 40);
      bmp.Clear(kBlack);
      width[i] = LICE_DrawText(&bmp, "Gain 12 dB",
                               Style(font, 13, weights[i], LICE_TextAlign::Near), 5, 5, 195, 20)
                     .width;
      total[i] = InkOf(bmp).total;
    }
    EXPECT_GT(total[1], total[0] * 5 / 4);
    EXPECT_GE(width[1], width[0]);
  }
}

TEST(LiceText, TextColourAndAlphaBlend) {
  LICE_Bitmap bmp(60, 30);
  bmp.Clear(LICE_RGBA(0, 0, 0, 255));
  LICE_TextStyle style = Style("Arial", 18, LICE_FONT_WEIGHT_BOLD, LICE_TextAlign::Near);
  style.colour = LICE_RGBA(220, 220, 220, 255);
  LICE_DrawText(&bmp, "I", style, 10, 2, 50, 20);
  int brightest = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const LICE_pixel p = bmp.GetPixel(x, y);
      brightest = std::max(brightest, LICE_GETR(p));
      EXPECT_EQ(LICE_GETR(p), LICE_GETB(p));
      EXPECT_EQ(LICE_GETA(p), 255);
    }
  EXPECT_EQ(brightest, 220); // the stem of a bold I fully covers whole pixels

  LICE_Bitmap faint(60, 30);
  faint.Clear(kBlack);
  style.colour = LICE_RGBA(255, 255, 255, 0); // transparent colour draws nothing
  LICE_DrawText(&faint, "I", style, 10, 2, 50, 20);
  EXPECT_FALSE(InkOf(faint).any());
}

// Text only clips to the bitmap: rectangles partly or wholly outside, at extreme coordinates,
// hostile strings and extreme sizes draw what falls inside and never crash.
TEST(LiceText, ClipsToTheBitmapAndSurvivesHostileInput) {
  const LICE_TextStyle style = Style("Verdana", 16, LICE_FONT_WEIGHT_NORMAL, LICE_TextAlign::Near);
  LICE_Bitmap bmp(40, 20);
  bmp.Clear(kBlack);
  const LICE_TextPlacement off =
      LICE_DrawText(&bmp, "WWWWWWWW", style, 10, -6, 20, 0); // runs off the right and the top
  const Ink ink = InkOf(bmp);
  ASSERT_TRUE(ink.any());
  EXPECT_EQ(ink.right, 39);
  EXPECT_EQ(ink.top, 0);
  // Only pixels inside the bitmap count as drawn.
  EXPECT_EQ(off.inkRight, 40);
  EXPECT_EQ(off.inkTop, 0);

  struct Rect {
    int l, t, r, b;
  };
  const Rect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                        {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                        {INT_MAX - 5, 0, INT_MAX, 10},
                        {-1000000, 5, -999990, 10}};
  for (const Rect& r : rects)
    for (LICE_TextAlign a : {LICE_TextAlign::Near, LICE_TextAlign::Center, LICE_TextAlign::Far}) {
      LICE_TextStyle s = style;
      s.align = a;
      LICE_Bitmap clean(40, 20);
      clean.Clear(kBlack);
      LICE_DrawText(&clean, "xy", s, r.l, r.t, r.r, r.b);
    }

  // Malformed UTF-8 is skipped: the text measures as if the bad bytes were not there.
  const int plain = LICE_DrawText(nullptr, "AB", style, 0, 0, 100, 10, true).width;
  EXPECT_EQ(LICE_DrawText(nullptr,
                          "A\xff\xc0\x80\xed\xa0\x80\x01"
                          "B",
                          style, 0, 0, 100, 10, true)
                .width,
            plain);
  EXPECT_EQ(LICE_DrawText(nullptr, "AB\xe2\x82", style, 0, 0, 100, 10, true).width, plain);
  EXPECT_EQ(LICE_DrawText(nullptr, nullptr, style, 0, 0, 100, 10, true).width, 0);
  const std::string longText(100000, 'm');
  LICE_DrawText(&bmp, longText.c_str(), style, 0, 0, 40, 20);
  LICE_DrawText(&bmp, "\xe2\x82\xac \xf0\x9f\x8e\xa7", style, 0, 0, 40, 20); // not in every font
  for (int size : {INT_MIN, -5, 0, 1, 100000}) {
    LICE_TextStyle s = style;
    s.size = size;
    LICE_DrawText(&bmp, "Q", s, 0, 0, 40, 20);
  }
  LICE_Bitmap empty;
  LICE_DrawText(&empty, "x", style, 0, 0, 10, 10);
}

// The font cache is shared by every thread: texts drawn on several threads at once come out
// exactly as when drawn alone.
TEST(LiceText, ConcurrentDrawingMatchesDrawingAlone) {
  const char* fonts[] = {"Arial", "Verdana", "Tahoma"};
  auto render = [&](int i) {
    LICE_Bitmap bmp(120, 30);
    bmp.Clear(kBlack);
    LICE_DrawText(&bmp, "Filter 42",
                  Style(fonts[i % 3], 10 + i % 7, i % 2 ? 700 : 400, LICE_TextAlign::Center), 0, 4,
                  120, 20);
    return bmp;
  };
  std::vector<LICE_Bitmap> alone;
  for (int i = 0; i < 8; ++i)
    alone.push_back(render(i));
  std::vector<LICE_Bitmap> together(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { together[i] = render(i); });
  for (std::thread& t : threads)
    t.join();
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(std::equal(alone[i].Bits(), alone[i].Bits() + 120 * 30, together[i].Bits())) << i;
}
