// The committed editor bitmaps: sizes and frame layouts the bitmap controls take their
// rectangles from, and the background's grid, tracks and fields exactly where the plot, the
// faders and the entry boxes draw over them. Images are read through the framework's PNG
// loader, as the editor reads them.

#include "framework/lice/LICE_PNG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ImageDir() {
  const char* root = std::getenv("TRESSEL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/resources/img";
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<LICE_Bitmap> Load(const char* name) {
  const std::vector<std::uint8_t> bytes = ReadFile(ImageDir() + "/" + name);
  return LICE_LoadPNGFromMemory(bytes.data(), bytes.size());
}

int Alpha(LICE_pixel p) {
  return LICE_GETA(p);
}
bool Opaque(LICE_pixel p) {
  return LICE_GETA(p) == 255;
}

// ---------------------------------------------------------------------------------------
// Sizes and frames

struct ExpectedImage {
  const char* name;
  int width, height, frames;
};
constexpr ExpectedImage kImages[] = {
    {"background.png", 730, 609, 1},   {"sweep_out.png", 67, 14, 1}, {"radio.png", 16, 32, 2},
    {"onoff.png", 95, 32, 2},          {"fader.png", 12, 12, 1},     {"indicator.png", 12, 24, 2},
    {"about_dialog.png", 220, 187, 1}, {"OK.png", 73, 21, 1},        {"led.png", 10, 4, 1},
};

TEST(ArtImages, EachImageHasItsSizeAndDistinctFrames) {
  for (const ExpectedImage& want : kImages) {
    SCOPED_TRACE(want.name);
    const auto bmp = Load(want.name);
    ASSERT_NE(bmp, nullptr) << "missing or unreadable";
    EXPECT_EQ(bmp->Width(), want.width);
    EXPECT_EQ(bmp->Height(), want.height);
    if (want.frames == 2) {
      // Frames are stacked vertically; the two must look different.
      const int fh = want.height / 2;
      int differing = 0;
      for (int y = 0; y < fh; ++y)
        for (int x = 0; x < want.width; ++x)
          differing += bmp->GetPixel(x, y) != bmp->GetPixel(x, y + fh);
      EXPECT_GT(differing, 0) << "both frames are the same";
    }
  }
}

// ---------------------------------------------------------------------------------------
// The small bitmaps' frames

// Whether a pixel is a solid colour whose channel `dominant` clearly leads the other two.
bool Dominant(LICE_pixel p, int dominant) {
  const int c[3] = {LICE_GETR(p), LICE_GETG(p), LICE_GETB(p)};
  for (int i = 0; i < 3; ++i)
    if (i != dominant && c[i] + 60 > c[dominant]) return false;
  return Opaque(p);
}

TEST(ArtImages, RadioFramesAreEmptyAndFilledRings) {
  const auto bmp = Load("radio.png");
  ASSERT_NE(bmp, nullptr);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame + 1);
    const int top = 16 * frame;
    EXPECT_EQ(Alpha(bmp->GetPixel(0, top)), 0) << "corner must be transparent";
    EXPECT_EQ(Alpha(bmp->GetPixel(15, top + 15)), 0) << "corner must be transparent";
    EXPECT_GT(Alpha(bmp->GetPixel(1, top + 8)), 128) << "ring at the left";
    EXPECT_GT(Alpha(bmp->GetPixel(14, top + 7)), 128) << "ring at the right";
  }
  EXPECT_EQ(Alpha(bmp->GetPixel(8, 8)), 0) << "frame 1 (not selected) has an empty centre";
  EXPECT_TRUE(Opaque(bmp->GetPixel(8, 24))) << "frame 2 (selected) has a filled centre";
}

TEST(ArtImages, OnOffFramesFillTheRingOfTheirState) {
  // Each frame: the ON ring centred at (8, 8), the OFF ring at (56, 8) of the frame.
  const auto bmp = Load("onoff.png");
  ASSERT_NE(bmp, nullptr);
  struct Case {
    int frame;
    bool onFilled, offFilled;
  };
  for (const Case c : {Case{0, false, true}, Case{1, true, false}}) {
    SCOPED_TRACE(c.frame + 1);
    const int cy = 8 + 16 * c.frame;
    EXPECT_EQ(Opaque(bmp->GetPixel(8, cy)), c.onFilled);
    EXPECT_EQ(Opaque(bmp->GetPixel(56, cy)), c.offFilled);
    EXPECT_GT(Alpha(bmp->GetPixel(1, cy)), 128) << "ON ring";
    EXPECT_GT(Alpha(bmp->GetPixel(49, cy)), 128) << "OFF ring";
    // A label beside each ring.
    for (int left : {18, 66}) {
      int ink = 0;
      for (int y = cy - 6; y <= cy + 6; ++y)
        for (int x = left; x < left + 20; ++x)
          ink += Alpha(bmp->GetPixel(x, y)) > 128;
      EXPECT_GT(ink, 10) << "no label right of the ring at " << left - 18;
    }
  }
}

TEST(ArtImages, DiscsOnTransparency) {
  struct Case {
    const char* name;
    int cy;
    int dominant; // -1: any colour
  };
  const Case cases[] = {{"fader.png", 6, -1}, {"indicator.png", 6, 1}, {"indicator.png", 18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(c.cy));
    const auto bmp = Load(c.name);
    ASSERT_NE(bmp, nullptr);
    const int top = c.cy - 6;
    for (int y : {top, top + 11}) {
      for (int x : {0, 11}) {
        EXPECT_EQ(Alpha(bmp->GetPixel(x, y)), 0) << "corner " << x << "," << y;
      }
    }
    // Opaque across the middle, symmetric about the centre.
    for (int x = 2; x <= 9; ++x)
      EXPECT_TRUE(Opaque(bmp->GetPixel(x, c.cy)));
    for (int d = 0; d < 6; ++d) {
      EXPECT_EQ(bmp->GetPixel(5 - d, c.cy), bmp->GetPixel(6 + d, c.cy));
      EXPECT_EQ(bmp->GetPixel(5 - d, c.cy - 1), bmp->GetPixel(5 - d, c.cy));
    }
    if (c.dominant >= 0) {
      EXPECT_TRUE(Dominant(bmp->GetPixel(6, c.cy + 2), c.dominant));
    }
  }
}

TEST(ArtImages, LedIsAGreenBar) {
  const auto bmp = Load("led.png");
  ASSERT_NE(bmp, nullptr);
  for (int x = 1; x <= 8; ++x)
    for (int y = 0; y < 4; ++y)
      EXPECT_TRUE(Dominant(bmp->GetPixel(x, y), 1)) << x << "," << y;
}

TEST(ArtImages, AboutPanelLeavesRoomForTheVersionAndTheOkButton) {
  // The editor writes the version in a 16-pixel white font from (121, 31) of the panel and
  // lays the OK button (73 x 21, rounded corners) at (74, 140).
  const auto bmp = Load("about_dialog.png");
  ASSERT_NE(bmp, nullptr);
  struct Area {
    const char* name;
    int l, t, r, b;
  };
  for (const Area& a : {Area{"version", 121, 31, 200, 52}, Area{"OK button", 74, 140, 147, 161}}) {
    SCOPED_TRACE(a.name);
    const LICE_pixel ground = bmp->GetPixel(a.l, a.t);
    EXPECT_TRUE(Opaque(ground));
    EXPECT_LT(LICE_GETR(ground) + LICE_GETG(ground) + LICE_GETB(ground), 3 * 90) << "too light";
    for (int y = a.t; y < a.b; ++y)
      for (int x = a.l; x < a.r; ++x)
        ASSERT_EQ(bmp->GetPixel(x, y), ground) << x << "," << y;
  }
}

// ---------------------------------------------------------------------------------------
// The background

class Background : public ::testing::Test {
protected:
  static void SetUpTestSuite() { sBmp = Load("background.png").release(); }
  static void TearDownTestSuite() {
    delete sBmp;
    sBmp = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(sBmp, nullptr);
    ASSERT_EQ(sBmp->Width(), 730);
    ASSERT_EQ(sBmp->Height(), 609);
  }
  static LICE_pixel At(int x, int y) { return sBmp->GetPixel(x, y); }
  // Whether every pixel of [l, r) x [t, b) equals the first, skipping the rows in `skip`.
  static bool Uniform(int l, int t, int r, int b, const std::set<int>& skip = {}) {
    const LICE_pixel first = At(l, skip.count(t) ? t + 2 : t);
    for (int y = t; y < b; ++y) {
      if (skip.count(y)) continue;
      for (int x = l; x < r; ++x)
        if (At(x, y) != first) return false;
    }
    return true;
  }
  static inline LICE_Bitmap* sBmp = nullptr;
};

TEST_F(Background, IsOpaque) {
  // The background is drawn as a plain copy: every pixel must be opaque.
  for (int y = 0; y < 609; ++y)
    for (int x = 0; x < 730; ++x)
      ASSERT_TRUE(Opaque(At(x, y))) << x << "," << y;
}

// The plot field x 49..716, y 97..391: near black, crossed by 1-pixel grid lines at the
// rows of 0 dB to -30 dB and at the columns of 30..90 Hz, 100..900 Hz and 1..10 kHz, and
// nothing else.
TEST_F(Background, PlotFieldCarriesExactlyTheGrid) {
  constexpr int kL = 49, kR = 716, kT = 97, kB = 391;
  const LICE_pixel field = At(60, 110);
  ASSERT_LE(std::max({LICE_GETR(field), LICE_GETG(field), LICE_GETB(field)}), 24)
      << "the plot field must be near black";

  std::set<int> gridRows;
  for (int y = 133; y <= 355; y += 37)
    gridRows.insert(y);
  ASSERT_EQ(gridRows.size(), 7u);

  std::vector<double> expected;
  for (double decade : {10.0, 100.0, 1000.0})
    for (int k = (decade == 10.0 ? 3 : 1); k <= (decade == 1000.0 ? 10 : 9); ++k)
      expected.push_back(49.0 + 667.0 * std::log10(k * decade / 20.0) / 3.0);

  // Grid columns, read on a row between grid lines.
  std::set<int> columns;
  for (int x = kL; x <= kR; ++x)
    if (At(x, 115) != field) columns.insert(x);
  for (double xf : expected) {
    int near = 0;
    for (int x : columns)
      near += std::abs(x - xf) <= 1.0;
    EXPECT_EQ(near, 1) << "one grid line expected within a pixel of x = " << xf;
  }
  EXPECT_EQ(columns.size(), expected.size()) << "stray columns in the plot field";

  for (int y = kT; y <= kB; ++y) {
    const bool gridRow = gridRows.count(y) > 0;
    for (int x = kL; x <= kR; ++x) {
      const bool lit = At(x, y) != field;
      const bool want = gridRow || columns.count(x) > 0;
      ASSERT_EQ(lit, want) << "pixel " << x << "," << y << (gridRow ? " (grid row)" : "");
    }
  }
  // The grid is dimmer than any curve the plot draws over it, but visible on the field.
  for (int y : gridRows) {
    const LICE_pixel g = At(100, y);
    EXPECT_GT(LICE_GETG(g), LICE_GETG(field) + 10);
    EXPECT_LT(LICE_GETG(g), 110);
  }
}

// Every fader's track lies on rows y + 5 and y + 6 of its rectangle along the whole length,
// with nothing else in the rectangle: the handle slides over plain ground.
TEST_F(Background, FaderTracksRunUnderTheValueBars) {
  struct Fader {
    const char* name;
    int x, y, length;
  };
  const Fader faders[] = {
      {"sweep volume", 376, 28, 155}, {"bypass volume", 376, 69, 155}, {"sweep", 45, 416, 678},
      {"gain", 45, 438, 310},         {"width", 413, 438, 310},        {"crossfeed", 215, 564, 300},
      {"output gain", 49, 69, 155},
  };
  const LICE_pixel track = At(faders[0].x, faders[0].y + 5);
  for (const Fader& f : faders) {
    SCOPED_TRACE(f.name);
    for (int x = f.x; x < f.x + f.length; ++x) {
      ASSERT_EQ(At(x, f.y + 5), track) << "x " << x;
      ASSERT_EQ(At(x, f.y + 6), track) << "x " << x;
      ASSERT_NE(At(x, f.y + 4), track) << "x " << x;
      ASSERT_NE(At(x, f.y + 7), track) << "x " << x;
    }
    EXPECT_TRUE(Uniform(f.x, f.y, f.x + f.length, f.y + 12, {f.y + 5, f.y + 6}))
        << "something drawn in the fader's rectangle besides its track";
  }
}

TEST_F(Background, EntryBoxesLieOnWhiteFields) {
  struct Box {
    const char* name;
    int l, t, r, b;
  };
  const Box boxes[] = {{"filter number", 112, 475, 131, 493},
                       {"frequency", 454, 506, 501, 524},
                       {"gain", 577, 506, 616, 524},
                       {"Q", 673, 506, 712, 524}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    for (int y = box.t; y < box.b; ++y)
      for (int x = box.l; x < box.r; ++x)
        ASSERT_EQ(At(x, y), LICE_RGBA(255, 255, 255, 255)) << x << "," << y;
  }
}

// Where controls draw text or partly transparent bitmaps over the background, the ground
// is plain, so nothing of the art shows through or collides with them.
TEST_F(Background, PlainGroundUnderDrawingControls) {
  struct Area {
    const char* name;
    int l, t, r, b;
  };
  const Area areas[] = {
      {"output-gain read-out", 205, 68, 251, 81}, {"clip lamp", 31, 69, 43, 81},
      {"filter lamp", 117, 467, 127, 471},        {"crossfeed switch", 36, 562, 131, 578},
      {"mode Sweep", 282, 29, 298, 45},           {"mode EQ", 282, 47, 298, 63},
      {"mode Bypass", 282, 65, 298, 81},          {"channel LR", 179, 479, 195, 495},
      {"channel L", 201, 479, 217, 495},          {"channel R", 223, 479, 239, 495},
      {"type peaking", 93, 507, 109, 523},        {"type low shelf", 184, 507, 200, 523},
      {"type high shelf", 275, 507, 291, 523},
  };
  for (const Area& a : areas)
    EXPECT_TRUE(Uniform(a.l, a.t, a.r, a.b)) << a.name;
}

// Each hot spot draws nothing itself: its button face and caption or icon are in the art.
TEST_F(Background, HotSpotsCarryTheirButtons) {
  struct Area {
    const char* name;
    int l, t, r, b;
  };
  const Area spots[] = {
      {"Help", 555, 23, 603, 44},
      {"About", 611, 23, 659, 44},
      {"Import", 667, 23, 717, 44},
      {"Save", 555, 54, 632, 75},
      {"Load", 640, 54, 717, 75},
      {"previous filter", 86, 474, 107, 495},
      {"next filter", 137, 474, 158, 495},
      {"set frequency", 258, 474, 366, 495},
      {"reset filter", 384, 474, 492, 495},
      {"reset all", 510, 474, 618, 495},
      {"undo", 636, 474, 666, 495},
      {"redo", 684, 474, 714, 495},
      {"restore default", 574, 560, 702, 581},
  };
  for (const Area& s : spots) {
    SCOPED_TRACE(s.name);
    // The face differs from the ground just outside the hot spot...
    const LICE_pixel outside = At(s.l - 2, (s.t + s.b) / 2);
    const LICE_pixel face = At(s.l + 3, s.t + 3);
    EXPECT_NE(face, outside);
    // ...and carries light ink (caption or icon) well inside it.
    int ink = 0;
    for (int y = s.t + 3; y < s.b - 3; ++y)
      for (int x = s.l + 3; x < s.r - 3; ++x)
        ink += LICE_GETG(At(x, y)) > 150;
    EXPECT_GE(ink, 8);
  }
}

} // namespace
