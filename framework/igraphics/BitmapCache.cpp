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
  std::map<int, std::unique_ptr<LICE_Bitmap>> bitmaps;
};

Cache& GetCache() {
  static Cache cache;
  return cache;
}

} // namespace

const LICE_Bitmap* GetCachedBitmap(int id) {
  Cache& cache = GetCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto it = cache.bitmaps.find(id);
  if (it != cache.bitmaps.end()) return it->second.get();

  const unsigned char* data = nullptr;
  std::size_t size = 0;
  if (!LookupResource(id, &data, &size)) return nullptr;
  std::unique_ptr<LICE_Bitmap> decoded = LICE_LoadPNGFromMemory(data, size);
  if (!decoded || decoded->Width() <= 0 || decoded->Height() <= 0) return nullptr;
  const LICE_Bitmap* result = decoded.get();
  cache.bitmaps.emplace(id, std::move(decoded));
  return result;
}
