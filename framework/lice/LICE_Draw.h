#pragma once
// Drawing into bitmaps: lines, rectangle fills and blits. Every operation clips to the
// destination (and, for blits, to the source): coordinates far outside, negative, huge
// (INT_MIN, INT_MAX, infinities) or NaN never write outside the bitmap; a null or empty bitmap
// is drawn nothing. Any thread, one thread at a time per bitmap.
// Modes and weights are described in LICE_Pixel.h.

#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_Pixel.h"

/// A line from (x1, y1) to (x2, y2) in pixel coordinates, where integer coordinates are pixel
/// centres. Both end points are included: the line covers, along its major axis, the span from
/// half a pixel before the first end to half a pixel after the second, so a line between two
/// integer points paints every pixel from one to the other fully, and a fractional end point
/// gives its end pixel partial coverage.
/// antialias true: along the minor axis the coverage is split between the two nearest pixels
/// by the fractional distance of the line from their centres (a horizontal, vertical or
/// 45-degree line between integer points paints single pixels fully). antialias false: one
/// pixel per step at the rounded position, end points rounded to the nearest pixel.
/// alpha (0..1) and mode (LICE_BLIT_MODE_COPY or LICE_BLIT_MODE_ADD, optionally with
/// LICE_BLIT_USE_ALPHA taking colour's alpha as a further weight) as in LICE_Pixel.h.
/// A line with an infinite or NaN coordinate draws nothing.
void LICE_Line(LICE_Bitmap* dest, float x1, float y1, float x2, float y2, LICE_pixel colour,
               float alpha, int mode, bool antialias);

/// Fills the rectangle of w by h pixels whose top-left pixel is (x, y) with colour, weighted
/// by alpha (0..1) and mode (with LICE_BLIT_USE_ALPHA the colour's alpha weights it too).
/// Zero or negative w or h fill nothing.
void LICE_FillRect(LICE_Bitmap* dest, int x, int y, int w, int h, LICE_pixel colour, float alpha,
                   int mode);

/// Copies the srcw by srch pixels of src whose top-left pixel is (srcx, srcy) to dest with
/// their top-left pixel at (dstx, dsty), weighted by alpha (0..1) and mode:
/// LICE_BLIT_MODE_COPY with alpha 1 is a plain copy that ignores the source's alpha (every
/// channel copied); LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA lays each source pixel over the
/// destination weighted by its own alpha times alpha. Parts of the source rectangle outside
/// src are skipped (the destination there is left alone). dest and src must not be the same
/// bitmap (nothing is drawn if they are).
void LICE_Blit(LICE_Bitmap* dest, const LICE_Bitmap* src, int dstx, int dsty, int srcx, int srcy,
               int srcw, int srch, float alpha, int mode);
