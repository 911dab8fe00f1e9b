// The load entry of a Windows VST 2 library: on every call, whatever the reason, the module's
// handle goes to the framework (the editor's bitmaps and the help files are read through it).
#include <windows.h>

#include "framework/platform/win32/ModuleInstance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  SetModuleInstance(instance);
  return TRUE;
}
