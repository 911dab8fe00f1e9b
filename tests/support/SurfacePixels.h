// What an editor surface shows, read straight from the plug-in in this process: the pixels of its
// draw bitmap and the rectangle of the control bound to a parameter. The window tests compare a
// module's window with these.
#pragma once

#include "framework/igraphics/IGraphics.h"
#include "tests/support/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace surfacetest {

// The bitmap's pixels as 0xRRGGBB, rows top to bottom.
inline std::vector<std::uint32_t> BitmapPixels(const LICE_Bitmap& b) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(b.Width()) * static_cast<std::size_t>(b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      pixels.push_back(b.Bits()[y * b.RowSpan() + x] & 0xFFFFFFu);
  return pixels;
}

// Draws the whole surface anew and returns its pixels as 0xRRGGBB, rows top to bottom.
inline std::vector<std::uint32_t> WholeSurfacePixels(IGraphics* g) {
  const IRECT whole(0, 0, g->Width(), g->Height());
  g->Draw(&whole);
  return BitmapPixels(*g->GetDrawBitmap());
}

// The whole surface drawn anew, as a picture of the surface's size.
inline testsupport::Image SurfaceImage(IGraphics* g) {
  testsupport::Image image;
  image.width = g->Width();
  image.height = g->Height();
  image.pixels = WholeSurfacePixels(g);
  return image;
}

// The rectangle of the first control bound to parameter idx, or an empty one.
inline IRECT ControlRectOf(IGraphics* g, int idx) {
  for (int i = 0; i < g->GetNControls(); ++i)
    if (g->GetControl(i)->ParamIdx() == idx) return g->GetControl(i)->GetRECT();
  return IRECT();
}

} // namespace surfacetest
