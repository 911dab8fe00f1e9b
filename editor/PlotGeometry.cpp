#include "editor/PlotGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/igraphics/SafeTrunc.h"

namespace plot {

int FrequencyX(double n) {
  return SaturatingAdd(kLeft, SafeTrunc(kWidth * n));
}

int LevelY(double m) {
  if (!(m > 0.0)) return INT_MAX; // silence, a negative value or NaN: below every row
  // Truncation toward zero of the level, then the offset, both in double so that nothing can
  // overflow before the saturating conversion.
  const double level = std::trunc(kPixelsPerDecade * std::log10(m));
  return SafeTrunc(static_cast<double>(kZeroDbRow) - level);
}

void CurvePoints(const double* curve, Point* points) {
  for (int j = 0; j < kResponsePoints; ++j) {
    points[j].x = kLeft + j;
    points[j].y = LevelY(curve[j]);
  }
}

void ClipCurve(Point* points, int count) {
  for (int j = 0; j + 1 < count; ++j) {
    int& a = points[j].y;
    int& b = points[j + 1].y;
    if (a == kNoPoint) continue;
    if (a < kTop) {
      if (b <= kTop) {
        a = kNoPoint;
      } else {
        a = kTop;
        // A curve that jumps from above the top to below the bottom in one step is drawn
        // across the whole plot, not beyond it.
        if (b > kBottom) b = kBottom;
      }
    } else if (a == kTop) {
      if (b < kTop)
        b = kNoPoint;
      else if (b > kBottom)
        b = kBottom;
    } else if (a < kBottom) {
      if (b < kTop)
        b = kTop;
      else if (b > kBottom)
        b = kBottom;
    } else if (a == kBottom) {
      if (b < kTop)
        b = kTop;
      else if (b > kBottom)
        b = kNoPoint;
    } else { // a below the bottom row
      if (b < kTop) {
        b = kTop;
        // The mirror case of the jump above: the stroke starts at the bottom row.
        a = kBottom;
      } else if (b < kBottom) {
        a = kBottom;
      } else {
        a = kNoPoint;
      }
    }
  }
}

int MarkerHalfWidth(int c) {
  return c <= 8 ? 3 : 6;
}

int MarkerX(int c, double freq) {
  const int x = SaturatingAdd(kLeft, SafeTrunc(kWidth * freq));
  if (c <= 8) return std::min(std::max(x, 52), 714);
  return std::min(std::max(x, 55), 711);
}

int PlaceMarkers(const double* freq, const double* gain, int nFilters, Marker* out) {
  const int n = std::clamp(nFilters, 0, kMaxFilters);
  int count = 0;
  for (int c = 0; c < n; ++c) {
    if (gain[c] == 0.5) continue; // inactive: no marker
    Marker m;
    m.filter = c;
    m.x = MarkerX(c, freq[c]);
    const int h = MarkerHalfWidth(c);
    int row = 0;
    for (int k = 0; k < count; ++k) {
      const Marker& e = out[k];
      if (std::abs(m.x - e.x) <= 5 + h + MarkerHalfWidth(e.filter)) row = std::max(row, e.row + 1);
    }
    m.row = std::min(row, kMarkerRows - 1);
    m.box = IRECT(m.x - h, kTop + 10 * m.row, m.x + h, 110 + 10 * m.row);
    out[count++] = m;
  }
  return count;
}

} // namespace plot
