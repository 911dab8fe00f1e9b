// The process-wide cache of bitmaps, keyed by resource number. Each image is decoded once per
// process, when it is first drawn, and shared by every editor surface; entries stay for the life
// of the process.
#pragma once

#include <cstddef>
#include <memory>

class LICE_Bitmap;

// An image of the cache: its size, read from the PNG header when the image is first asked for,
// and its pixels, decoded when they are first asked for. Any thread.
class CachedImage {
public:
  // The PNG image in data (w by h, from its header; the bytes must outlive the object).
  CachedImage(const unsigned char* data, std::size_t size, int w, int h);
  // An image of pixels decoded already (not owned; they must outlive the object).
  explicit CachedImage(const LICE_Bitmap* pixels);
  ~CachedImage();
  CachedImage(const CachedImage&) = delete;
  CachedImage& operator=(const CachedImage&) = delete;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The decoded pixels: decoded on the first call (under the cache's lock), the same bitmap
  // afterwards. Null when the image cannot be decoded after all (tried once).
  const LICE_Bitmap* Pixels() const;
  // True once the pixels have been decoded (or tried).
  bool Decoded() const;

private:
  const unsigned char* mPng = nullptr; // the PNG bytes (a resource's: they stay registered)
  std::size_t mSize = 0;
  int mWidth = 0;
  int mHeight = 0;
  mutable std::unique_ptr<LICE_Bitmap> mDecoded;
  mutable const LICE_Bitmap* mPixels = nullptr; // mDecoded's, or the pixels given
  mutable bool mTried = false;
};

// The image of resource id: taken from the cache, or read from the resource registry on the
// first request (its PNG header only). Null when the resource is missing or does not start as a
// valid PNG (nothing is cached then, and the next request tries again). Guarded by the cache's
// own process-wide lock. Any thread.
const CachedImage* GetCachedImage(int id);
