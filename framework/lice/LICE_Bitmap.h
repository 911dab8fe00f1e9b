#pragma once
// A 32-bit bitmap that owns its pixels (see LICE_Pixel.h for the pixel layout).

#include "framework/lice/LICE_Pixel.h"

#include <vector>

/// Largest width or height a bitmap accepts, and the largest pixel count (64 MiB of pixels).
inline constexpr int LICE_MAX_BITMAP_SIDE = 16384;
inline constexpr long long LICE_MAX_BITMAP_PIXELS = 16LL * 1024 * 1024;

/// Rows run top to bottom; pixel (x, y) is Bits()[y * RowSpan() + x]. A bitmap may be empty
/// (0 by 0, or 0 in one dimension); every operation on it then does nothing.
/// Not synchronised: one thread at a time per bitmap (the editor thread for the surface's).
class LICE_Bitmap {
public:
  /// An empty bitmap (0 by 0).
  LICE_Bitmap() = default;
  /// A bitmap of width w and height h, all pixels 0 (transparent black). Sizes out of range
  /// (negative, a side above LICE_MAX_BITMAP_SIDE, or more than LICE_MAX_BITMAP_PIXELS) give
  /// an empty bitmap.
  LICE_Bitmap(int w, int h);
  virtual ~LICE_Bitmap() = default;

  LICE_Bitmap(const LICE_Bitmap&) = default;
  LICE_Bitmap& operator=(const LICE_Bitmap&) = default;
  LICE_Bitmap(LICE_Bitmap&&) noexcept = default;
  LICE_Bitmap& operator=(LICE_Bitmap&&) noexcept = default;

  /// Sets the size; all pixels become 0. Returns false (and leaves the bitmap empty) when the
  /// size is out of range as described for the constructor, or the memory cannot be had.
  bool Resize(int w, int h);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  /// Pixels per row (equal to Width()).
  int RowSpan() const { return mWidth; }
  /// The first pixel of the top row; nullptr when the bitmap is empty.
  LICE_pixel* Bits() { return mPixels.empty() ? nullptr : mPixels.data(); }
  const LICE_pixel* Bits() const { return mPixels.empty() ? nullptr : mPixels.data(); }

  /// Sets every pixel to c.
  void Clear(LICE_pixel c);
  /// The pixel at (x, y), or 0 when (x, y) lies outside the bitmap.
  LICE_pixel GetPixel(int x, int y) const;
  /// Replaces the pixel at (x, y) with c; nothing happens outside the bitmap.
  void PutPixel(int x, int y, LICE_pixel c);

private:
  int mWidth = 0;
  int mHeight = 0;
  std::vector<LICE_pixel> mPixels;
};

/// The bitmap an editor surface draws into and presents on its window (or reads back when it
/// has none). It behaves exactly like LICE_Bitmap.
class LICE_SysBitmap : public LICE_Bitmap {
public:
  using LICE_Bitmap::LICE_Bitmap;
};
