// The handle of the plug-in module (the DLL) in a Windows build: through it the module's own
// resources are found. Set by the module's load entry and start hook before the first instance
// is made; read on any thread after that.
#pragma once

#include <windows.h>

#include <cstddef>

void SetModuleInstance(HINSTANCE instance);
// The module's handle; null until set.
HINSTANCE ModuleInstance();

// The module the plug-in's resources and window class belong to: the one ModuleInstance() names
// once set, else the module that holds this code (the DLL, or the program: resources are also
// looked up while the module is being loaded). Null only when neither can be had. Any thread.
HMODULE ThisModule();

// The bytes of resource id of the type ("PNG", "BIN") in ThisModule(). They stay valid while the
// module is loaded. False when there is no such resource. Any thread.
bool ModuleResource(int id, const char* type, const unsigned char** data, std::size_t* size);
