/*
 * Holds the module handle in one atomic and finds resources through it, or through a lookup by
 * code address while it is unset.
 */
#include "framework/platform/win32/ModuleInstance.h"

#include <atomic>

namespace {
std::atomic<HINSTANCE> gInstance{nullptr};
} // namespace

void SetModuleInstance(HINSTANCE instance) {
  gInstance.store(instance, std::memory_order_release);
}

HINSTANCE ModuleInstance() {
  return gInstance.load(std::memory_order_acquire);
}

HMODULE ThisModule() {
  HMODULE module = ModuleInstance();
  if (module) return module;
  // The address of this very function identifies the module; the reference count stays as it was,
  // so no FreeLibrary is due.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&ThisModule), &module))
    return nullptr;
  return module;
}

bool ModuleResource(int id, const char* type, const unsigned char** data, std::size_t* size) {
  HMODULE module = ThisModule();
  if (!module) return false;
  // A failed step passes null down to the one check below, which leaves data and size untouched.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  *data = static_cast<const unsigned char*>(bytes);
  *size = SizeofResource(module, found);
  return true;
}
