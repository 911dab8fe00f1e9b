// The stock controls: the bitmap frame rule, radio-button layout, selection and drawing, fader
// geometry and pointer mapping, and the text control.
#include "SurfaceTestSupport.h"

#include "framework/igraphics/BitmapCache.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IFaderControl.h"
#include "framework/igraphics/IRadioButtonsControl.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/lice/LICE_Draw.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Log = std::vector<std::string>;

constexpr LICE_pixel kRed = LICE_RGBA(255, 0, 0, 255);
constexpr LICE_pixel kGreen = LICE_RGBA(0, 255, 0, 255);
// An untouched pixel of a fresh draw bitmap has this value, so comparing with it shows that
// nothing was painted there.
constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);

// A w by h image of n frames stacked vertically: frame 1 red, frame 2 green, further frames blue.
LICE_Bitmap MakeFrames(int w, int h, int n) {
  LICE_Bitmap bmp(w, h);
  // Integer division: h has to be a multiple of n, or the last h % n rows belong to no frame and
  // stay unfilled.
  const int fh = h / n;
  for (int f = 0; f < n; ++f) {
    const LICE_pixel c = f == 0 ? kRed : (f == 1 ? kGreen : LICE_RGBA(0, 0, 255, 255));
    LICE_FillRect(&bmp, 0, f * fh, w, fh, c, 1.0f, LICE_BLIT_MODE_COPY);
  }
  return bmp;
}

// Frames count from 1. The table fits rounding value * (frames - 1) to the nearest step, halves
// upwards: with 3 frames 0.24 gives 0.48, still frame 1, while 0.25 gives 0.5 and so frame 2.
// Values out of range end at the first or last frame, and NaN or a count of 0 gives frame 1. 1e300
// is there because converting such a double straight to int is undefined.
TEST(FrameRule, FrameFollowsTheValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int frames;
    double value;
    int frame;
  } cases[] = {
      {2, 0.0, 1},  {2, 0.49, 1}, {2, 0.5, 2},   {2, 1.0, 2},    {3, 0.24, 1}, {3, 0.25, 2},
      {3, 0.75, 3}, {3, 1.0, 3},  {1, 0.9, 1},   {0, 0.9, 1},    {2, -0.3, 1}, {2, -2.0, 1},
      {2, 5.0, 2},  {2, nan, 1},  {3, 1e300, 3}, {3, -1e300, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BitmapFrameForValue(c.frames, c.value), c.frame)
        << c.frames << " frames, value " << c.value;
}

TEST(BitmapControl, RectangleIsOneFrameAndDrawnFrameFollowsValue) {
  // pixels, image and bitmap are handed on by address. Declared before gfx, they are destroyed
  // after it and so outlive the control it deletes.
  const LICE_Bitmap pixels = MakeFrames(95, 32, 2);
  const CachedImage image(&pixels);
  IBitmap bitmap(&image, 95, 32, 2);
  IGraphics gfx(nullptr, 200, 100);
  auto* c = new IBitmapControl(nullptr, 36, 50, -1, &bitmap);
  gfx.AttachControl(c);
  // The height is one frame, 32 / 2 = 16, not the whole image: 50 + 16 = 66 and 36 + 95 = 131.
  EXPECT_EQ(c->GetRECT(), IRECT(36, 50, 131, 66));
  gfx.Draw();
  // Right and bottom edges are exclusive, so (130, 65) is the last pixel of the frame. Row 66
  // would be green if the second frame were copied along with the first.
  EXPECT_EQ(gfx.GetDrawBitmap()->GetPixel(36, 50), kRed);
  EXPECT_EQ(gfx.GetDrawBitmap()->GetPixel(130, 65), kRed);
  EXPECT_EQ(gfx.GetDrawBitmap()->GetPixel(36, 66), kBlack); // only one frame is copied
  c->SetValueFromUserInput(1.0);
  gfx.Draw();
  EXPECT_EQ(gfx.GetDrawBitmap()->GetPixel(80, 58), kGreen);
}

class RadioGroups : public ::testing::Test {
protected:
  void SetUp() override { plug.mLog = &log; }
  // The order of these three members matters: members are initialised as declared, and each of the
  // next two takes the address of the one before it. The sizes given to radio must match those of
  // MakeFrames.
  LICE_Bitmap pixels = MakeFrames(16, 32, 2);
  CachedImage image{&pixels};
  IBitmap radio{&image, 16, 32, 2};
  Log log;
  RecordingPlug plug{12};
};

// Buttons have the size of one frame, 16 by 16, whatever the group's width across. The gap is what
// the buttons leave free, shared between them: the first group is 52 high, (52 - 3 * 16) / 2 = 2,
// so the tops are 29, 47 and 65.
TEST_F(RadioGroups, ButtonsAreLaidOutWithTruncatedGaps) {
  struct Case {
    IRECT rect;
    EDirection direction;
    IRECT b0, b1, b2;
  } cases[] = {
      {IRECT(282, 29, 304, 81), kVertical, IRECT(282, 29, 298, 45), IRECT(282, 47, 298, 63),
       IRECT(282, 65, 298, 81)},
      {IRECT(179, 479, 239, 495), kHorizontal, IRECT(179, 479, 195, 495), IRECT(201, 479, 217, 495),
       IRECT(223, 479, 239, 495)},
      {IRECT(93, 507, 291, 523), kHorizontal, IRECT(93, 507, 109, 523), IRECT(184, 507, 200, 523),
       IRECT(275, 507, 291, 523)},
      // 53 pixels for three 16-pixel buttons: the gap 2.5 is truncated to 2.
      {IRECT(0, 0, 16, 53), kVertical, IRECT(0, 0, 16, 16), IRECT(0, 18, 16, 34),
       IRECT(0, 36, 16, 52)},
  };
  for (const Case& c : cases) {
    IRadioButtonsControl group(&plug, c.rect, 8, 3, &radio, c.direction);
    ASSERT_EQ(group.NButtons(), 3);
    EXPECT_EQ(group.GetButtonRECT(0), c.b0);
    EXPECT_EQ(group.GetButtonRECT(1), c.b1);
    EXPECT_EQ(group.GetButtonRECT(2), c.b2);
    // An index past the last button gives an empty rectangle; button i of n stands for i / (n -
    // 1), here 1 / 2.
    EXPECT_EQ(group.GetButtonRECT(3), IRECT());
    EXPECT_EQ(group.ButtonValue(1), 0.5);
  }
  // Reversed, button 0 takes the far end: 60 - 16 = 44.
  IRadioButtonsControl reversed(&plug, IRECT(0, 0, 60, 16), 8, 3, &radio, kHorizontal, true);
  EXPECT_EQ(reversed.GetButtonRECT(0), IRECT(44, 0, 60, 16));

  // Odd button counts: none, one at the corner, and a huge count cut to the limit.
  IRadioButtonsControl none(&plug, IRECT(0, 0, 60, 16), 8, -5, &radio, kHorizontal);
  // One button has no gap to share out, so n - 1 = 0 must not become a divisor. The button keeps
  // its full 16 pixels although the group is only 11 high.
  IRadioButtonsControl one(&plug, IRECT(5, 5, 60, 16), 8, 1, &radio, kHorizontal);
  // At 16 pixels each, 1 << 30 buttons would span 2^34 pixels, more than a 32-bit int holds.
  IRadioButtonsControl many(&plug, IRECT(0, 0, 60, 16), 8, 1 << 30, &radio, kHorizontal);
  EXPECT_EQ(none.NButtons(), 0);
  EXPECT_EQ(one.GetButtonRECT(0), IRECT(5, 5, 21, 21));
  EXPECT_EQ(many.NButtons(), IRadioButtonsControl::kMaxButtons);
  // The groups are drawn directly instead of being attached, because the surface deletes its
  // controls and these live on the stack.
  IGraphics gfx(nullptr, 60, 16);
  EXPECT_TRUE(none.Draw(&gfx));
  EXPECT_TRUE(many.Draw(&gfx));
}

TEST_F(RadioGroups, PressSelectsTheButtonUnderThePointerAndAlwaysInformsTheHost) {
  // One group serves all the cases, so their order matters: the "unchanged" ones expect the 1.0
  // left by the press at (297, 80).
  IRadioButtonsControl group(&plug, IRECT(282, 29, 304, 81), 7, 3, &radio, kVertical);
  IMouseMod left(true), right(false, true);
  struct Case {
    int x, y;
    double value;
  } cases[] = {
      {290, 50, 0.5}, {282, 29, 0.0}, {297, 80, 1.0}, {290, 46, 1.0}, // in the gap: unchanged
      {298, 30, 1.0}, // on the right border line: unchanged
      {290, 63, 1.0}, // on the bottom border line of the middle button: the gap below it
      {303, 70, 1.0}, // inside the group, right of every button
  };
  for (const Case& c : cases) {
    log.clear();
    group.OnMouseDown(c.x, c.y, &left);
    EXPECT_EQ(group.GetValue(), c.value) << c.x << "," << c.y;
    // A press in a gap is reported as well, with the value the group already had.
    EXPECT_EQ(log, Log{"inform 7 " + RecordingPlug::Number(c.value)});
  }
  log.clear();
  group.OnMouseDown(290, 32, &right); // value prompting is disabled: nothing
  EXPECT_EQ(group.GetValue(), 1.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(RadioGroups, SelectedButtonIsDrawnWithTheSecondFrame) {
  IGraphics gfx(nullptr, 100, 40);
  auto* group = new IRadioButtonsControl(nullptr, IRECT(0, 0, 60, 16), -1, 3, &radio, kHorizontal);
  gfx.AttachControl(group);
  struct Case {
    double value;
    int selected;
  } cases[] = {{0.0, 0}, {0.24, 0}, {0.25, 1}, {0.5, 1}, {0.75, 2}, {1.0, 2}};
  for (const Case& c : cases) {
    group->SetValueFromPlug(c.value);
    gfx.Draw();
    EXPECT_EQ(group->SelectedButton(), c.selected) << c.value;
    for (int i = 0; i < 3; ++i) {
      const IRECT b = group->GetButtonRECT(i);
      // 8 pixels in from the corner is the middle of a 16-pixel button.
      EXPECT_EQ(gfx.GetDrawBitmap()->GetPixel(b.L + 8, b.T + 8), i == c.selected ? kGreen : kRed)
          << "value " << c.value << " button " << i;
    }
  }
}

class Faders : public ::testing::Test {
protected:
  void SetUp() override { plug.mLog = &log; }
  LICE_Bitmap pixels = MakeFrames(12, 12, 1);
  CachedImage image{&pixels};
  IBitmap handle{&image, 12, 12, 1};
  Log log;
  RecordingPlug plug;
};

// The handle's centre can travel 310 - 12 = 298 pixels, from 45 + 6 = 51 to 349. For x = 200 the
// value is (200 - 51) / 298 = 0.5, and the handle's left edge is 45 + 149 = 194. Pointers beyond
// either end are clamped.
TEST_F(Faders, HorizontalHandleCentreFollowsThePointer) {
  IFaderControl gain(&plug, 45, 438, 310, 3, &handle, kHorizontal);
  EXPECT_EQ(gain.GetRECT(), IRECT(45, 438, 355, 450));
  struct Case {
    int x;
    double value;
    int handleLeft;
  } cases[] = {{51, 0.0, 45}, {349, 1.0, 343}, {200, 0.5, 194}, {10, 0.0, 45}, {400, 1.0, 343}};
  for (const Case& c : cases) {
    log.clear();
    gain.SnapToMouse(c.x, 444);
    EXPECT_DOUBLE_EQ(gain.GetValue(), c.value) << c.x;
    EXPECT_EQ(gain.GetHandleRECT(), IRECT(c.handleLeft, 438, c.handleLeft + 12, 450)) << c.x;
    // The text is built from the control's own value, since that value is only required to be
    // within rounding error of c.value.
    EXPECT_EQ(log, Log{"inform 3 " + RecordingPlug::Number(gain.GetValue())});
  }
  EXPECT_EQ(gain.GetHandleRECT(0.5), IRECT(194, 438, 206, 450));
}

// The value falls as y grows. The centre travels 100 - 12 = 88 pixels, from y = 26 (value 1) to
// 114 (value 0), so y = 70 gives 1 - 44 / 88 = 0.5.
TEST_F(Faders, VerticalFaderRunsFromBottomToTop) {
  IFaderControl fader(&plug, 10, 20, 100, 1, &handle, kVertical);
  EXPECT_EQ(fader.GetRECT(), IRECT(10, 20, 22, 120));
  EXPECT_EQ(fader.GetHandleRECT(1.0), IRECT(10, 20, 22, 32));
  EXPECT_EQ(fader.GetHandleRECT(0.0), IRECT(10, 108, 22, 120));
  struct Case {
    int y;
    double value;
  } cases[] = {{26, 1.0}, {114, 0.0}, {70, 0.5}, {0, 1.0}, {500, 0.0}};
  for (const Case& c : cases) {
    fader.SnapToMouse(15, c.y);
    EXPECT_DOUBLE_EQ(fader.GetValue(), c.value) << c.y;
  }
}

TEST_F(Faders, PressAndDragSnapRightPressDoesNothing) {
  IFaderControl gain(&plug, 45, 438, 310, 3, &handle, kHorizontal);
  IMouseMod left(true), right(false, true);
  gain.OnMouseDown(200, 444, &right);
  EXPECT_EQ(gain.GetValue(), 0.0);
  EXPECT_TRUE(log.empty());
  gain.OnMouseDown(200, 440, &left);
  EXPECT_EQ(gain.GetValue(), 0.5);
  // Only the pointer's x position decides the value: 349 is the end of the travel, and y = 700,
  // far below the fader, does not matter.
  gain.OnMouseDrag(349, 700, 149, 260, &right); // a drag snaps whatever buttons are held
  EXPECT_EQ(gain.GetValue(), 1.0);
  EXPECT_EQ(log, (Log{"inform 3 0.5", "inform 3 1"}));
}

// The surface logs the begin and end around the press, the fader the informs between them. The
// first drag changes only y; that is enough for the surface to pass it on, though the value stays
// 0.5.
TEST_F(Faders, DispatchedDragIsOneHostEdit) {
  IGraphics gfx(&plug, 400, 460);
  gfx.AttachControl(new IFaderControl(&plug, 45, 438, 310, 3, &handle, kHorizontal));
  IMouseMod left(true);
  gfx.OnMouseDown(200, 444, &left);
  gfx.OnMouseDrag(200, 449, &left); // moved, same value: the host hears it again
  gfx.OnMouseDrag(500, 449, &left); // beyond the end: clamped
  gfx.OnMouseUp(500, 449, &left);
  EXPECT_EQ(log, (Log{"begin 3", "inform 3 0.5", "inform 3 0.5", "inform 3 1", "end 3"}));
}

// At value 0 the handle covers x from 0 to 11. The point (90, 5) is inside the fader's rectangle
// but off the handle.
TEST_F(Faders, OnlyHandleFaderTakesPressesOnItsHandleOnly) {
  IFaderControl whole(&plug, 0, 0, 100, -1, &handle, kHorizontal, false);
  IFaderControl onlyHandle(&plug, 0, 0, 100, -1, &handle, kHorizontal, true);
  EXPECT_TRUE(whole.IsHit(90, 5));
  EXPECT_FALSE(onlyHandle.IsHit(90, 5));
  EXPECT_TRUE(onlyHandle.IsHit(5, 5));
}

TEST_F(Faders, DrawsTheHandleAtItsPlace) {
  IGraphics gfx(nullptr, 400, 460);
  auto* gain = new IFaderControl(nullptr, 45, 438, 310, -1, &handle, kHorizontal);
  gfx.AttachControl(gain);
  gain->SetValueFromPlug(0.5);
  gfx.Draw();
  const LICE_SysBitmap* bmp = gfx.GetDrawBitmap();
  // Value 0.5 puts the handle at 194 up to, but not including, 206. Checking both neighbours, 193
  // and 206, catches a shift by one pixel.
  EXPECT_EQ(bmp->GetPixel(193, 444), kBlack);
  EXPECT_EQ(bmp->GetPixel(194, 444), kRed);
  EXPECT_EQ(bmp->GetPixel(205, 449), kRed);
  EXPECT_EQ(bmp->GetPixel(206, 444), kBlack);
}

TEST(TextControl, SetTextFromPlugMarksDirtyOnlyOnChange) {
  Log log;
  RecordingPlug plug;
  plug.mLog = &log;
  IText style(12, &COLOR_WHITE, "Verdana", IText::kStyleBold, IText::kAlignFar);
  ITextControl text(&plug, IRECT(205, 68, 251, 81), &style, "0.0 dB");
  EXPECT_STREQ(text.GetTextString(), "0.0 dB");
  EXPECT_EQ(text.ParamIdx(), -1);
  // One cleaning is enough: a new control starts dirty but without a redraw request, which would
  // turn into a dirty mark here.
  text.SetClean();
  text.SetTextFromPlug("0.0 dB");
  EXPECT_FALSE(text.IsDirty());
  text.SetTextFromPlug("-1.5 dB");
  EXPECT_TRUE(text.IsDirty());
  EXPECT_STREQ(text.GetTextString(), "-1.5 dB");
  text.SetClean();
  // Null counts as the empty text, which differs from "-1.5 dB" and so marks the control dirty.
  text.SetTextFromPlug(nullptr);
  EXPECT_TRUE(text.IsDirty());
  EXPECT_STREQ(text.GetTextString(), "");
  EXPECT_TRUE(log.empty());
}

TEST(TextControl, DrawsFromTheTopEdgeWithoutClipping) {
  IGraphics gfx(nullptr, 300, 60);
  IText style(16, &COLOR_WHITE, "Verdana", IText::kStyleNormal, IText::kAlignNear);
  // A rectangle 8 pixels high for a 16-pixel font: the text reaches below it.
  auto* text = new ITextControl(nullptr, IRECT(10, 20, 200, 28), &style, "1.5.2");
  gfx.AttachControl(text);
  gfx.Draw();
  const LICE_SysBitmap* bmp = gfx.GetDrawBitmap();
  // The surface starts black and the text is white, so any other pixel value is ink, including the
  // blended edges of glyphs.
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < bmp->Width(); ++x)
      if (bmp->GetPixel(x, y) != kBlack) return true;
    return false;
  };
  // One inked row from 28 down is enough, as which rows carry ink depends on the font.
  bool below = false;
  for (int y = 28; y < 40; ++y)
    below = below || rowHasInk(y);
  EXPECT_TRUE(below);
  // Centring 16-pixel text in this box would start it at 20 + 4 - 8 = 16; empty rows above 20 show
  // that it hangs from the top edge instead.
  for (int y = 0; y < 20; ++y)
    EXPECT_FALSE(rowHasInk(y)) << y;
}

} // namespace
