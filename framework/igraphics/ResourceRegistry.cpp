#include "framework/igraphics/ResourceRegistry.h"

#include <map>
#include <mutex>

namespace {

struct Entry {
  const unsigned char* data;
  std::size_t size;
};

// Built on first use, so that registrations running in other files' static initialisers find
// it ready; destroyed when the module is unloaded, so that loading and unloading a module again
// and again leaves nothing behind.
struct Registry {
  std::mutex mutex;
  std::map<int, Entry> entries;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

} // namespace

void RegisterResource(int id, const unsigned char* data, std::size_t size) {
  if (!data) size = 0;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.entries[id] = Entry{data, size};
}

bool LookupResource(int id, const unsigned char** pData, std::size_t* pSize) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find(id);
  const bool found = it != r.entries.end();
  if (pData) *pData = found ? it->second.data : nullptr;
  if (pSize) *pSize = found ? it->second.size : 0;
  return found;
}
