/*
 * Paints the shapes and text the art is composed of. Each curved or slanted shape is a point test
 * handed to FillRegion, which samples it and blends the covered share of each pixel through Over;
 * straight whole-pixel areas go through FillPixels, which replaces instead of blending. Text is
 * placed by measuring a capital letter first, so captions centre on a row by their visible height.
 * Button combines both, and no state is kept between calls.
 */
#include "tools/art/ArtPaint.h"

#include "framework/lice/LICE_Draw.h"
#include "tools/art/ArtPalette.h"

#include <cmath>
#include <numbers>

namespace art {

void Over(LICE_Bitmap& bmp, int x, int y, LICE_pixel colour, double a) {
  // Written as !(a > 0.0) so that a NaN weight is refused too; a positive weight also keeps oa,
  // the divisor in mix, above zero.
  if (x < 0 || y < 0 || x >= bmp.Width() || y >= bmp.Height() || !(a > 0.0)) return;
  a = std::min(a, 1.0);
  const LICE_pixel d = bmp.GetPixel(x, y);
  const double da = LICE_GETA(d) / 255.0;
  // Colours are weighted by alpha and divided by the resulting alpha. With a = 0.5 over a
  // half-transparent pixel, oa is 0.75, and 200 over 100 gives (100 + 25) / 0.75, rounded to 167.
  const double oa = a + da * (1.0 - a);
  auto mix = [&](int s, int dc) {
    const double v = (s * a + dc * da * (1.0 - a)) / oa;
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
  };
  const int r = mix(LICE_GETR(colour), LICE_GETR(d));
  const int g = mix(LICE_GETG(colour), LICE_GETG(d));
  const int b = mix(LICE_GETB(colour), LICE_GETB(d));
  bmp.PutPixel(x, y, LICE_RGBA(r, g, b, static_cast<int>(std::lround(oa * 255.0))));
}

void FillPixels(LICE_Bitmap& bmp, int x, int y, int w, int h, LICE_pixel colour) {
  LICE_FillRect(&bmp, x, y, w, h, colour, 1.0f, LICE_BLIT_MODE_COPY);
}

namespace {

// Whether (px, py) lies in the rounded rectangle [l, r) x [t, b) with corner radius rad.
bool InRoundRect(double px, double py, double l, double t, double r, double b, double rad) {
  if (px < l || px >= r || py < t || py >= b) return false;
  // How far the point lies past the nearest corner centre on each axis, 0 between the centres, so
  // straight edges pass the radius test. With l = t = 0 and rad 6, point (1, 1) gives 5 and 5: 50
  // exceeds 36, so it is outside.
  const double qx = std::max({l + rad - px, px - (r - rad), 0.0});
  const double qy = std::max({t + rad - py, py - (b - rad), 0.0});
  return qx * qx + qy * qy <= rad * rad;
}

} // namespace

void FillRoundRect(LICE_Bitmap& bmp, double l, double t, double r, double b, double rad,
                   LICE_pixel colour) {
  auto inside = [=](double x, double y) { return InRoundRect(x, y, l, t, r, b, rad); };
  const int il = static_cast<int>(l), it = static_cast<int>(t);
  const int ir = static_cast<int>(r), ib = static_cast<int>(b);
  const int c = static_cast<int>(std::ceil(rad));
  // The fast path needs whole-number edges and room for two corner squares each way. A
  // 10-pixel-wide shape with radius 6 fails, as 10 is less than 12, and is sampled throughout.
  if (il != l || it != t || ir != r || ib != b || ir - il < 2 * c || ib - it < 2 * c) {
    FillRegion(bmp, l, t, r, b, colour, inside);
    return;
  }
  // Whole-pixel edges: only the corner squares need sampling, the rest is covered fully.
  FillPixels(bmp, il + c, it, ir - il - 2 * c, ib - it, colour);
  FillPixels(bmp, il, it + c, c, ib - it - 2 * c, colour);
  FillPixels(bmp, ir - c, it + c, c, ib - it - 2 * c, colour);
  for (int cx : {il, ir - c})
    for (int cy : {it, ib - c})
      FillRegion(bmp, cx, cy, cx + c, cy + c, colour, inside);
}

void FillDisc(LICE_Bitmap& bmp, double cx, double cy, double rad, LICE_pixel colour) {
  // A negative inner radius switches off the hole test in FillRing.
  FillRing(bmp, cx, cy, rad, -1.0, colour);
}

void FillRing(LICE_Bitmap& bmp, double cx, double cy, double outer, double inner,
              LICE_pixel colour) {
  FillRegion(bmp, cx - outer, cy - outer, cx + outer, cy + outer, colour, [=](double x, double y) {
    const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 <= outer * outer && (inner < 0.0 || d2 >= inner * inner);
  });
}

void FillTriangle(LICE_Bitmap& bmp, double ax, double ay, double bx, double by, double cx,
                  double cy, LICE_pixel colour) {
  auto side = [](double x0, double y0, double x1, double y1, double x, double y) {
    return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
  };
  FillRegion(bmp, std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}),
             std::max({ay, by, cy}), colour, [=](double x, double y) {
               const double s0 = side(ax, ay, bx, by, x, y);
               const double s1 = side(bx, by, cx, cy, x, y);
               const double s2 = side(cx, cy, ax, ay, x, y);
               // Three signs that agree mean the point is on the same side of every edge;
               // accepting both signs makes the winding irrelevant, and zero counts an edge point
               // as inside.
               return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
             });
}

void FillArc(LICE_Bitmap& bmp, double cx, double cy, double outer, double inner, double from,
             double to, LICE_pixel colour) {
  FillRegion(bmp, cx - outer, cy - outer, cx + outer, cy + outer, colour, [=](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    const double d2 = dx * dx + dy * dy;
    if (d2 > outer * outer || d2 < inner * inner) return false;
    // Screen y grows downwards: counter-clockwise on screen is a negative dy.
    double deg = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    // atan2 yields -180 to 180, so angles below from move up a turn. For an arc from 90 to 270, a
    // point at -100 becomes 260 and is kept; for -90 to 90 it also becomes 260 and is dropped.
    if (deg < from) deg += 360.0;
    return deg >= from && deg <= to;
  });
}

LICE_TextStyle TextStyle(int size, LICE_pixel colour, bool bold, LICE_TextAlign align) {
  LICE_TextStyle style;
  style.font = kFont;
  style.size = size;
  style.colour = colour;
  style.weight = bold ? LICE_FONT_WEIGHT_BOLD : LICE_FONT_WEIGHT_NORMAL;
  style.align = align;
  return style;
}

int TextWidth(const char* text, const LICE_TextStyle& style) {
  return LICE_DrawText(nullptr, text, style, 0, 0, 0, 0, true).width;
}

namespace {

// Rows (from the text box's top) of the first ink and one past the last ink of a capital
// letter in the style, measured on a scratch bitmap.
void CapRows(const LICE_TextStyle& style, int& first, int& last) {
  // White on opaque black lets the red channel stand for ink coverage; the threshold of 96 below
  // ignores faint antialiased rows.
  LICE_Bitmap scratch(4 * style.size + 8, 4 * style.size + 8);
  scratch.Clear(LICE_RGBA(0, 0, 0, 255));
  LICE_TextStyle white = style;
  white.colour = LICE_RGBA(255, 255, 255, 255);
  white.align = LICE_TextAlign::Near;
  LICE_DrawText(&scratch, "H", white, 2, 2, scratch.Width(), scratch.Height());
  first = -1;
  last = -1;
  for (int y = 0; y < scratch.Height(); ++y) {
    for (int x = 0; x < scratch.Width(); ++x) {
      if (LICE_GETR(scratch.GetPixel(x, y)) > 96) {
        // The box starts at row 2 of the scratch bitmap, hence the subtraction. Ink on rows 5 to
        // 16 gives first 3 and last 15.
        if (first < 0) first = y - 2;
        last = y - 2 + 1;
        break;
      }
    }
  }
  // With no ink found, the full text size stands in for the capital's height.
  if (first < 0) {
    first = 0;
    last = style.size;
  }
}

} // namespace

LICE_TextPlacement TextAt(LICE_Bitmap& bmp, const char* text, const LICE_TextStyle& style, int left,
                          int right, double cy) {
  int first = 0, last = 0;
  CapRows(style, first, last);
  // Uses the capital's rows, not those of the text itself, so captions of one style on the same cy
  // share a baseline whatever their letters. With first 3, last 15 and cy 25, top is 16 and the
  // capitals span 19 to 31.
  const int top = static_cast<int>(std::lround(cy - (first + last) / 2.0));
  return LICE_DrawText(&bmp, text, style, left, top, right, top + style.size);
}

void Button(LICE_Bitmap& bmp, int l, int t, int r, int b, const char* caption) {
  // The outline is what remains of this larger shape once the face, inset by one pixel with a
  // radius one smaller, covers it.
  FillRoundRect(bmp, l, t, r, b, 4.0, kButtonEdge);
  FillRoundRect(bmp, l + 1, t + 1, r - 1, b - 1, 3.0, kButton);
  if (caption && *caption) {
    TextAt(bmp, caption, TextStyle(kCaptionSize, kText, false, LICE_TextAlign::Center), l, r,
           (t + b) / 2.0);
  }
}

} // namespace art
