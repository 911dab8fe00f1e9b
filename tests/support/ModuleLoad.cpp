/*
 * Wraps the platform's loader, LoadLibraryA on Windows and dlopen elsewhere, behind plain
 * pointers. A module that failed to load stays a null handle: FindSymbol then gives null and
 * UnloadModule does nothing, so a caller can go through all the steps and still report the reason
 * LoadModule left in error.
 */
#include "tests/support/ModuleLoad.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdlib>

namespace testsupport {

std::string PathFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

void* LoadModule(const std::string& path, const char* pathVariable, std::string& error) {
  if (path.empty()) {
    error = std::string("no module to load (") + pathVariable + " is not set)";
    return nullptr;
  }
#if defined(_WIN32)
  void* handle = LoadLibraryA(path.c_str());
  if (!handle) error = "LoadLibraryA failed with error " + std::to_string(GetLastError());
#else
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message as it returns it, so one call's result is kept and tested.
    const char* e = dlerror();
    error = e ? e : "dlopen failed";
  }
#endif
  return handle;
}

void* FindSymbol(void* module, const char* name) {
  if (!module) return nullptr;
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
  return dlsym(module, name);
#endif
}

void UnloadModule(void* module) {
  if (!module) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(module));
#else
  dlclose(module);
#endif
}

} // namespace testsupport
