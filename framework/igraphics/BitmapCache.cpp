#include "framework/igraphics/BitmapCache.h"

#include "framework/igraphics/ResourceRegistry.h"
#include "framework/lice/LICE_PNG.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Built on first use and destroyed when the module is unloaded (or the process ends), so a host
// that loads and unloads the module again and again keeps no decoded pixels behind. Hosts
// destroy every instance, and with it every surface, before they unload the module.
struct Cache {
  std::mutex mutex;
  std::map<int, std::unique_ptr<CachedImage>> images;
};

Cache& GetCache() {
  static Cache cache;
  return cache;
}

} // namespace

CachedImage::CachedImage(const unsigned char* data, std::size_t size, int w, int h)
    : mPng(data), mSize(size), mWidth(w), mHeight(h) {}

CachedImage::CachedImage(const LICE_Bitmap* pixels)
    : mWidth(pixels ? pixels->Width() : 0), mHeight(pixels ? pixels->Height() : 0), mPixels(pixels),
      mTried(true) {}

CachedImage::~CachedImage() = default;

const LICE_Bitmap* CachedImage::Pixels() const {
  std::lock_guard<std::mutex> lock(GetCache().mutex);
  if (!mTried) {
    mTried = true;
    std::unique_ptr<LICE_Bitmap> decoded = LICE_LoadPNGFromMemory(mPng, mSize);
    if (decoded && decoded->Width() == mWidth && decoded->Height() == mHeight) {
      mDecoded = std::move(decoded);
      mPixels = mDecoded.get();
    }
  }
  return mPixels;
}

bool CachedImage::Decoded() const {
  std::lock_guard<std::mutex> lock(GetCache().mutex);
  return mTried;
}

const CachedImage* GetCachedImage(int id) {
  Cache& cache = GetCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto it = cache.images.find(id);
  if (it != cache.images.end()) return it->second.get();

  const unsigned char* data = nullptr;
  std::size_t size = 0;
  if (!LookupResource(id, &data, &size)) return nullptr;
  int w = 0, h = 0;
  if (!LICE_ReadPNGSize(data, size, &w, &h) || w <= 0 || h <= 0) return nullptr;
  auto image = std::make_unique<CachedImage>(data, size, w, h);
  const CachedImage* result = image.get();
  cache.images.emplace(id, std::move(image));
  return result;
}
