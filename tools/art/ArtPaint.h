#pragma once
// Painting helpers of the art generator, on the framework's bitmaps, fills and text.
//
// Shapes use continuous coordinates: pixel (i, j) covers the square [i, i + 1) x [j, j + 1),
// so a shape whose edges lie on whole numbers paints crisp pixels and a circle centred on a
// whole number is symmetric over the pixels around it. Curved edges are antialiased by
// sampling each pixel on a fixed 4 by 4 grid, so the output is the same on every run.
// Everything here runs on the generator's one thread.

#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_Text.h"

#include <algorithm>
#include <cmath>

namespace art {

/// Lays colour (its own alpha ignored) over pixel (x, y) with weight a in 0..1, with straight
/// alpha: a transparent pixel takes the colour itself at alpha a, an opaque one stays opaque.
/// Nothing happens outside the bitmap.
void Over(LICE_Bitmap& bmp, int x, int y, LICE_pixel colour, double a);

/// Paints the region where inside(x, y) holds, visiting the pixels of the box
/// [x0, x1) x [y0, y1) (clipped to the bitmap), each weighted by its sampled coverage.
template <class Inside>
void FillRegion(LICE_Bitmap& bmp, double x0, double y0, double x1, double y1, LICE_pixel colour,
                Inside inside);

/// Crisp opaque fill of w by h pixels from (x, y), replacing what is there.
void FillPixels(LICE_Bitmap& bmp, int x, int y, int w, int h, LICE_pixel colour);

/// Rounded rectangle [l, r) x [t, b) with corner radius rad (0 gives square corners).
void FillRoundRect(LICE_Bitmap& bmp, double l, double t, double r, double b, double rad,
                   LICE_pixel colour);
/// Disc of radius rad around (cx, cy).
void FillDisc(LICE_Bitmap& bmp, double cx, double cy, double rad, LICE_pixel colour);
/// Ring between the radii inner and outer around (cx, cy).
void FillRing(LICE_Bitmap& bmp, double cx, double cy, double outer, double inner,
              LICE_pixel colour);
/// Triangle with the corners (ax, ay), (bx, by), (cx, cy), in either winding.
void FillTriangle(LICE_Bitmap& bmp, double ax, double ay, double bx, double by, double cx,
                  double cy, LICE_pixel colour);
/// Part of a ring around (cx, cy) between the angles from and to (degrees, counter-clockwise
/// on screen from the positive x axis, from < to).
void FillArc(LICE_Bitmap& bmp, double cx, double cy, double outer, double inner, double from,
             double to, LICE_pixel colour);

/// A text line's style: the art's one family at the given size and weight.
LICE_TextStyle TextStyle(int size, LICE_pixel colour, bool bold = false,
                         LICE_TextAlign align = LICE_TextAlign::Near);
/// The width in pixels of text in the style.
int TextWidth(const char* text, const LICE_TextStyle& style);
/// Draws text placed horizontally in [left, right) by the style's alignment, with its capital
/// letters centred on the row cy (in continuous coordinates). Returns where it landed.
LICE_TextPlacement TextAt(LICE_Bitmap& bmp, const char* text, const LICE_TextStyle& style, int left,
                          int right, double cy);

/// A push button over the rectangle [l, r) x [t, b): rounded face, outline, optional caption
/// centred in it.
void Button(LICE_Bitmap& bmp, int l, int t, int r, int b, const char* caption);

} // namespace art

// Implementation of FillRegion.
namespace art {

template <class Inside>
void FillRegion(LICE_Bitmap& bmp, double x0, double y0, double x1, double y1, LICE_pixel colour,
                Inside inside) {
  constexpr int kGrid = 4; // samples per pixel side
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int ix1 = std::min(bmp.Width(), static_cast<int>(std::ceil(x1)));
  const int iy1 = std::min(bmp.Height(), static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const double px = x + (sx + 0.5) / kGrid;
          const double py = y + (sy + 0.5) / kGrid;
          if (inside(px, py)) ++hits;
        }
      }
      if (hits > 0) Over(bmp, x, y, colour, static_cast<double>(hits) / (kGrid * kGrid));
    }
  }
}

} // namespace art
