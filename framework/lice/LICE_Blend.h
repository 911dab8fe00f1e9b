#pragma once
// Per-pixel blending shared by the drawing operations (internal to the pixel layer).

#include "framework/lice/LICE_Pixel.h"

#include <cmath>

namespace lice_detail {

/// Weight in 1/256 steps (0..256) for a weight in 0..1; NaN and values below 0 give 0.
inline int WeightFromFloat(double a) {
  if (!(a > 0.0)) return 0;
  if (a >= 1.0) return 256;
  return static_cast<int>(a * 256.0 + 0.5);
}

/// Combines a weight w (0..256) with an 8-bit alpha (0..255).
inline int ScaleWeight(int w, int alpha8) {
  return (w * alpha8 + 127) / 255;
}

inline int Lerp8(int d, int s, int w) {
  return d + (((s - d) * w + 128) >> 8);
}

/// Blends source s into destination d with weight w (0..256, already including the source's
/// alpha when the mode asks for it) as the mode describes (see LICE_Pixel.h).
inline LICE_pixel BlendPixel(LICE_pixel d, LICE_pixel s, int w, int mode) {
  if (w <= 0) return d;
  const bool overAlpha = (mode & LICE_BLIT_USE_ALPHA) != 0;
  const int op = mode & LICE_BLIT_MODE_MASK;
  int a = LICE_GETA(d), r = LICE_GETR(d), g = LICE_GETG(d), b = LICE_GETB(d);
  if (op == LICE_BLIT_MODE_ADD) {
    r += (LICE_GETR(s) * w + 128) >> 8;
    g += (LICE_GETG(s) * w + 128) >> 8;
    b += (LICE_GETB(s) * w + 128) >> 8;
    r = r > 255 ? 255 : r;
    g = g > 255 ? 255 : g;
    b = b > 255 ? 255 : b;
    a = Lerp8(a, 255, w);
  } else {
    r = Lerp8(r, LICE_GETR(s), w);
    g = Lerp8(g, LICE_GETG(s), w);
    b = Lerp8(b, LICE_GETB(s), w);
    a = overAlpha ? Lerp8(a, 255, w) : Lerp8(a, LICE_GETA(s), w);
  }
  return LICE_RGBA(r, g, b, a);
}

/// The effective weight of a source pixel: w, times its alpha when the mode uses alpha.
inline int SourceWeight(int w, LICE_pixel s, int mode) {
  return (mode & LICE_BLIT_USE_ALPHA) ? ScaleWeight(w, LICE_GETA(s)) : w;
}

} // namespace lice_detail
