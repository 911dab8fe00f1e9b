/*
 * Sizes and accesses a pixel vector stored row by row: Resize sets the dimensions and the vector
 * together, and the single-pixel accessors check coordinates against those dimensions before
 * indexing.
 */
#include "framework/lice/LICE_Bitmap.h"

#include <algorithm>
#include <new>

namespace {

bool SizeAllowed(int w, int h) {
  if (w < 0 || h < 0 || w > LICE_MAX_BITMAP_SIDE || h > LICE_MAX_BITMAP_SIDE) return false;
  // Both limits apply: 16384 by 1024 is exactly 16777216 pixels and passes, 16384 by 1025 does
  // not.
  return static_cast<long long>(w) * h <= LICE_MAX_BITMAP_PIXELS;
}

} // namespace

LICE_Bitmap::LICE_Bitmap(int w, int h) {
  Resize(w, h);
}

bool LICE_Bitmap::Resize(int w, int h) {
  if (!SizeAllowed(w, h)) {
    mWidth = 0;
    mHeight = 0;
    mPixels.clear();
    // clear() alone would keep the old pixel memory allocated.
    mPixels.shrink_to_fit();
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  try {
    mPixels.assign(count, 0);
  } catch (const std::bad_alloc&) {
    mWidth = 0;
    mHeight = 0;
    mPixels = std::vector<LICE_pixel>();
    return false;
  }
  // Set only once the allocation has succeeded, so the dimensions never exceed the stored pixels.
  mWidth = w;
  mHeight = h;
  return true;
}

void LICE_Bitmap::Clear(LICE_pixel c) {
  std::fill(mPixels.begin(), mPixels.end(), c);
}

LICE_pixel LICE_Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return mPixels[static_cast<std::size_t>(y) * mWidth + x];
}

void LICE_Bitmap::PutPixel(int x, int y, LICE_pixel c) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  mPixels[static_cast<std::size_t>(y) * mWidth + x] = c;
}
