// The fixed mappings of the response plot onto its rectangle (49, 97, 717, 392), the clipping
// of a curve against rows 97..391 and the placement of the numbered filter markers. Plain
// functions on integers and doubles: every conversion is total (huge, infinite and NaN inputs
// give defined pixel positions). Any thread.
#pragma once

#include "engine/Codes.h"
#include "framework/iplug/IPlugStructs.h"

namespace plot {

inline constexpr int kLeft = 49;       // x of 20 Hz
inline constexpr int kWidth = 667;     // pixels from 20 Hz to 20 kHz
inline constexpr int kRight = 716;     // x of 20 kHz, last column of the plot
inline constexpr int kTop = 97;        // top row (+5 dB)
inline constexpr int kBottom = 391;    // bottom row (about -34.7 dB)
inline constexpr int kZeroDbRow = 134; // row of a magnitude of 1
inline constexpr double kPixelsPerDecade = 148.0;
inline constexpr int kNoPoint = -1;    // a curve row that is not drawn
inline constexpr int kMarkerRows = 29; // marker rows 0..28

// A curve point as it is drawn.
struct Point {
  int x = 0;
  int y = 0;
};

// x = 49 + trunc(667 * n) for a normalised frequency n, saturated at the int range.
int FrequencyX(double n);
// y = 134 - trunc(148 * log10(m)) for a linear magnitude m, saturated at the int range. A
// magnitude of 0, below 0 or NaN is treated as silence (the lowest possible row, INT_MAX).
int LevelY(double m);
// Fills points[j] = (49 + j, LevelY(curve[j])) for the kResponsePoints values.
void CurvePoints(const double* curve, Point* points);
// Clips the rows against 97..391, segment by segment in increasing order (each segment sees
// the changes of the one before): a point only moves to a border row or becomes kNoPoint.
// Afterwards every segment with two drawn ends lies within rows 97..391.
void ClipCurve(Point* points, int count);

// Marker of one active filter.
struct Marker {
  int filter = -1; // index 0..98; the label is filter + 1
  int x = 0;       // centre column
  int row = 0;     // 0..28
  IRECT box;       // (x - h, 97 + 10 row, x + h, 110 + 10 row), h = 3 or 6 by the label's digits
};

// Centre column of the marker of filter c at normalised frequency freq: 49 + trunc(667 freq)
// limited to 52..714 for one-digit labels (c <= 8) and 55..711 for two-digit labels.
int MarkerX(int c, double freq);
// Half-width of the box of filter c's label: 3 for one digit, 6 for two.
int MarkerHalfWidth(int c);
// Places the markers of the active filters (gain not exactly 0.5) in increasing index order:
// a marker goes one row below the lowest earlier marker it collides with (|dx| <= 5 + h + h'),
// at most row 28. Writes at most kMaxFilters markers into out; returns how many.
int PlaceMarkers(const double* freq, const double* gain, int nFilters, Marker* out);

} // namespace plot
