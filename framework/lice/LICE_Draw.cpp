#include "framework/lice/LICE_Draw.h"

#include "framework/lice/LICE_Blend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using lice_detail::BlendPixel;
using lice_detail::SourceWeight;
using lice_detail::WeightFromFloat;

namespace {

bool Drawable(const LICE_Bitmap* bmp) {
  return bmp && bmp->Bits() && bmp->Width() > 0 && bmp->Height() > 0;
}

// Blends colour into the pixel (x, y) with weight w (0..256) when it lies inside the bitmap.
// x and y arrive as doubles so that no coordinate is converted to int before it is known to be
// inside.
void Plot(LICE_Bitmap* dest, double x, double y, LICE_pixel colour, int w, int mode) {
  if (w <= 0) return;
  if (!(x >= 0.0 && y >= 0.0 && x < dest->Width() && y < dest->Height())) return;
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  LICE_pixel* p = dest->Bits() + static_cast<std::size_t>(iy) * dest->RowSpan() + ix;
  *p = BlendPixel(*p, colour, w, mode);
}

// One line along its major axis: u is the major coordinate, v the minor one; swapAxes tells
// whether u is y. u1 <= u2.
void StrokeAlongMajor(LICE_Bitmap* dest, double u1, double v1, double u2, double v2, bool swapAxes,
                      LICE_pixel colour, double alpha, int mode, bool antialias) {
  const double uLimit = swapAxes ? dest->Height() : dest->Width();
  const double vLimit = swapAxes ? dest->Width() : dest->Height();
  const double du = u2 - u1;
  const double slope = du > 0.0 ? (v2 - v1) / du : 0.0;
  auto plot = [&](double u, double v, int w) {
    if (swapAxes)
      Plot(dest, v, u, colour, w, mode);
    else
      Plot(dest, u, v, colour, w, mode);
  };

  if (!antialias) {
    const double r1 = std::floor(u1 + 0.5);
    const double r2 = std::floor(u2 + 0.5);
    const double rv1 = std::floor(v1 + 0.5);
    const double rv2 = std::floor(v2 + 0.5);
    const double first = std::max(r1, 0.0);
    const double last = std::min(r2, uLimit - 1.0);
    const int w = WeightFromFloat(alpha);
    const double rslope = r2 > r1 ? (rv2 - rv1) / (r2 - r1) : 0.0;
    for (double u = first; u <= last; u += 1.0) {
      const double v = std::floor(rv1 + rslope * (u - r1) + 0.5);
      if (v < 0.0 || v >= vLimit) continue;
      plot(u, v, w);
    }
    return;
  }

  // The line covers [u1 - 0.5, u2 + 0.5] along the major axis; pixel u covers [u - 0.5, u + 0.5].
  const double spanStart = std::max(u1 - 0.5, -0.5);
  const double spanEnd = std::min(u2 + 0.5, uLimit - 0.5);
  if (!(spanStart < spanEnd)) return;
  const double first = std::floor(spanStart + 0.5);
  const double last = std::ceil(spanEnd + 0.5) - 1.0;
  for (double u = first; u <= last; u += 1.0) {
    const double coverage = std::min(u + 0.5, spanEnd) - std::max(u - 0.5, spanStart);
    if (!(coverage > 0.0)) continue;
    const double v = v1 + slope * (u - u1);
    const double vf = std::floor(v);
    if (vf < -1.0 || vf >= vLimit) continue;
    const double frac = v - vf;
    plot(u, vf, WeightFromFloat(alpha * coverage * (1.0 - frac)));
    plot(u, vf + 1.0, WeightFromFloat(alpha * coverage * frac));
  }
}

} // namespace

void LICE_Line(LICE_Bitmap* dest, float x1, float y1, float x2, float y2, LICE_pixel colour,
               float alpha, int mode, bool antialias) {
  if (!Drawable(dest)) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  double a = alpha;
  if (!(a > 0.0)) return;
  if (a > 1.0) a = 1.0;
  if (mode & LICE_BLIT_USE_ALPHA) a *= LICE_GETA(colour) / 255.0;
  // The colour's alpha is now part of a; BlendPixel only uses the flag to lay the alpha channel
  // over the destination.
  double ax = x1, ay = y1, bx = x2, by = y2;
  const bool yMajor = std::fabs(by - ay) > std::fabs(bx - ax);
  double u1 = yMajor ? ay : ax, v1 = yMajor ? ax : ay;
  double u2 = yMajor ? by : bx, v2 = yMajor ? bx : by;
  if (u1 > u2) {
    std::swap(u1, u2);
    std::swap(v1, v2);
  }
  // Drop the part of a huge line that lies far outside: clip the major range to the bitmap
  // with a margin, recomputing the minor coordinate at the new ends.
  const double uLimit = yMajor ? dest->Height() : dest->Width();
  const double lo = -2.0, hi = uLimit + 2.0;
  if (u2 < lo || u1 > hi) return;
  if (u2 > u1) {
    const double slope = (v2 - v1) / (u2 - u1);
    if (u1 < lo) {
      v1 += slope * (lo - u1);
      u1 = lo;
    }
    if (u2 > hi) {
      v2 -= slope * (u2 - hi);
      u2 = hi;
    }
  }
  StrokeAlongMajor(dest, u1, v1, u2, v2, yMajor, colour, a, mode, antialias);
}

void LICE_FillRect(LICE_Bitmap* dest, int x, int y, int w, int h, LICE_pixel colour, float alpha,
                   int mode) {
  if (!Drawable(dest) || w <= 0 || h <= 0) return;
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, dest->Width());
  const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, dest->Height());
  if (x0 >= x1 || y0 >= y1) return;
  const int weight = SourceWeight(WeightFromFloat(alpha), colour, mode);
  if (weight <= 0) return;
  for (std::int64_t row = y0; row < y1; ++row) {
    LICE_pixel* p = dest->Bits() + static_cast<std::size_t>(row) * dest->RowSpan();
    for (std::int64_t col = x0; col < x1; ++col)
      p[col] = BlendPixel(p[col], colour, weight, mode);
  }
}

void LICE_Blit(LICE_Bitmap* dest, const LICE_Bitmap* src, int dstx, int dsty, int srcx, int srcy,
               int srcw, int srch, float alpha, int mode) {
  if (!Drawable(dest) || !Drawable(src) || dest == src || srcw <= 0 || srch <= 0) return;
  const int weight = WeightFromFloat(alpha);
  if (weight <= 0) return;
  // Work in source coordinates; a source pixel sx lands at sx + offX in the destination.
  const std::int64_t offX = static_cast<std::int64_t>(dstx) - srcx;
  const std::int64_t offY = static_cast<std::int64_t>(dsty) - srcy;
  const std::int64_t sx0 = std::max<std::int64_t>({srcx, 0, -offX});
  const std::int64_t sy0 = std::max<std::int64_t>({srcy, 0, -offY});
  const std::int64_t sx1 = std::min<std::int64_t>(
      {static_cast<std::int64_t>(srcx) + srcw, src->Width(), dest->Width() - offX});
  const std::int64_t sy1 = std::min<std::int64_t>(
      {static_cast<std::int64_t>(srcy) + srch, src->Height(), dest->Height() - offY});
  if (sx0 >= sx1 || sy0 >= sy1) return;
  const bool plainCopy =
      weight == 256 && (mode & (LICE_BLIT_MODE_MASK | LICE_BLIT_USE_ALPHA)) == LICE_BLIT_MODE_COPY;
  for (std::int64_t sy = sy0; sy < sy1; ++sy) {
    const LICE_pixel* s = src->Bits() + static_cast<std::size_t>(sy) * src->RowSpan();
    LICE_pixel* d = dest->Bits() + static_cast<std::size_t>(sy + offY) * dest->RowSpan();
    if (plainCopy) {
      std::copy(s + sx0, s + sx1, d + (sx0 + offX));
      continue;
    }
    for (std::int64_t sx = sx0; sx < sx1; ++sx) {
      LICE_pixel& out = d[sx + offX];
      out = BlendPixel(out, s[sx], SourceWeight(weight, s[sx], mode), mode);
    }
  }
}
