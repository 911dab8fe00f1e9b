// A loaded bitmap as the editor surface hands it to controls: the image (shared, owned by the
// process-wide bitmap cache, its pixels decoded when first drawn), the image size and how it
// splits into frames.
#pragma once

class CachedImage;

// Plain value, cheap to copy. A bitmap that could not be loaded has no image and size 0;
// drawing it draws nothing.
struct IBitmap {
  // The image, owned by the bitmap cache and valid for the life of the process; null when
  // nothing was loaded.
  const CachedImage* mData = nullptr;
  int W = 0; // image width in pixels
  int H = 0; // image height in pixels
  int N = 1; // number of frames (values below 1 count as 1)
  // false: frames stacked vertically, frame 1 at the top; true: side by side, frame 1 at the left.
  bool mFramesAreHorizontal = false;

  IBitmap() = default;
  IBitmap(const CachedImage* data, int w, int h, int n = 1, bool framesAreHorizontal = false)
      : mData(data), W(w), H(h), N(n), mFramesAreHorizontal(framesAreHorizontal) {}

  int Frames() const { return N < 1 ? 1 : N; }
  // Size of one frame: the full width by height / frames when stacked vertically, width /
  // frames by the full height when side by side (integer division).
  int FrameWidth() const { return mFramesAreHorizontal ? W / Frames() : W; }
  int FrameHeight() const { return mFramesAreHorizontal ? H : H / Frames(); }
  bool IsEmpty() const { return mData == nullptr; }
};
