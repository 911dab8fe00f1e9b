// The handle of the plug-in module (the DLL) in a Windows build: through it the module's own
// resources are found. Set by the module's load entry and start hook before the first instance
// is made; read on any thread after that.
#pragma once

#include <windows.h>

void SetModuleInstance(HINSTANCE instance);
// The module's handle; null until set.
HINSTANCE ModuleInstance();
