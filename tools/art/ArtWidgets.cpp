// The small bitmaps drawn over the background: radio rings, the on/off switch, the fader
// handle, the lamps and the buttons. Everything outside a shape stays transparent, so each
// one sits on whatever panel lies under it.

#include "tools/art/ArtImages.h"
#include "tools/art/ArtPaint.h"
#include "tools/art/ArtPalette.h"

namespace art {

namespace {

// A transparent bitmap whose colour channels already hold the colour of the text to come:
// glyph edges blended onto it keep that colour and differ only in alpha.
LICE_Bitmap Transparent(int w, int h, LICE_pixel tint) {
  LICE_Bitmap bmp(w, h);
  bmp.Clear(tint & 0x00FFFFFFu);
  return bmp;
}

// A radio ring centred at (cx, cy) in a 16-pixel cell, optionally with its centre filled.
void Ring(LICE_Bitmap& bmp, double cx, double cy, bool selected) {
  if (selected) {
    FillRing(bmp, cx, cy, 7.0, 5.6, kAccent);
    FillDisc(bmp, cx, cy, 3.6, kAccent);
  } else {
    FillRing(bmp, cx, cy, 7.0, 5.6, kRing);
  }
}

} // namespace

LICE_Bitmap DrawRadio() {
  LICE_Bitmap bmp = Transparent(16, 32, kRing);
  Ring(bmp, 8.0, 8.0, false); // frame 1: not selected
  Ring(bmp, 8.0, 24.0, true); // frame 2: selected
  return bmp;
}

LICE_Bitmap DrawOnOff() {
  // Each 95 x 16 frame: a ring, "ON", a ring, "OFF".
  constexpr double kOnRing = 8.0, kOffRing = 56.0;
  LICE_Bitmap bmp = Transparent(95, 32, kText);
  const LICE_TextStyle label = TextStyle(kLabelSize, kText);
  for (int frame = 0; frame < 2; ++frame) {
    const double cy = 8.0 + 16.0 * frame;
    const bool on = frame == 1;
    Ring(bmp, kOnRing, cy, on);
    TextAt(bmp, "ON", label, 20, 95, cy);
    Ring(bmp, kOffRing, cy, !on);
    TextAt(bmp, "OFF", label, 68, 95, cy);
  }
  return bmp;
}

LICE_Bitmap DrawFaderHandle() {
  LICE_Bitmap bmp = Transparent(12, 12, kHandle);
  FillDisc(bmp, 6.0, 6.0, 6.0, kHandleRim);
  FillDisc(bmp, 6.0, 6.0, 4.9, kHandle);
  FillDisc(bmp, 6.0, 6.0, 1.6, kAccent);
  return bmp;
}

LICE_Bitmap DrawIndicator() {
  LICE_Bitmap bmp = Transparent(12, 24, kLampGreen);
  const LICE_pixel lamps[2] = {kLampGreen, kLampRed}; // frame 1 unlit, frame 2 clipping
  for (int frame = 0; frame < 2; ++frame) {
    const double cy = 6.0 + 12.0 * frame;
    FillDisc(bmp, 6.0, cy, 6.0, kHandleRim);
    FillDisc(bmp, 6.0, cy, 5.0, lamps[frame]);
  }
  return bmp;
}

LICE_Bitmap DrawLed() {
  LICE_Bitmap bmp = Transparent(10, 4, kLampGreen);
  FillRoundRect(bmp, 0, 0, 10, 4, 1.5, kLampGreen);
  return bmp;
}

LICE_Bitmap DrawOkButton() {
  LICE_Bitmap bmp = Transparent(73, 21, kAccent);
  FillRoundRect(bmp, 0, 0, 73, 21, 4.0, kAccent);
  TextAt(bmp, "OK", TextStyle(kLabelSize, kAccentText, true, LICE_TextAlign::Center), 0, 73, 10.5);
  return bmp;
}

LICE_Bitmap DrawSweepOut() {
  LICE_Bitmap bmp = Transparent(67, 14, kButton);
  FillRoundRect(bmp, 0, 0, 67, 14, 3.0, kButtonEdge);
  FillRoundRect(bmp, 1, 1, 66, 13, 2.0, kButton);
  TextAt(bmp, "Sweep out", TextStyle(kScaleSize, kText, false, LICE_TextAlign::Center), 0, 67, 7.0);
  return bmp;
}

} // namespace art
