// Loading a built module the way hosts do, for the module test hosts. Which module a test program
// loads reaches it at run time, in an environment variable CTest (or scripts/wine-tests) sets.
#pragma once

#include <string>

namespace testsupport {

// The value of the environment variable, or an empty string when it is not set.
std::string PathFromEnvironment(const char* variable);

// dlopen(path, RTLD_NOW | RTLD_LOCAL), on Windows LoadLibraryA(path). On failure null, with the
// reason in error; an empty path means that pathVariable, which names the module, was not set.
void* LoadModule(const std::string& path, const char* pathVariable, std::string& error);

// The module's exported symbol of that name; null when it has none.
void* FindSymbol(void* module, const char* name);

// Unloads a module LoadModule loaded.
void UnloadModule(void* module);

} // namespace testsupport
