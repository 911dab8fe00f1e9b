#include "tests/support/ModuleLoad.h"

#include <dlfcn.h>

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
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    error = e ? e : "dlopen failed";
  }
  return handle;
}

} // namespace testsupport
