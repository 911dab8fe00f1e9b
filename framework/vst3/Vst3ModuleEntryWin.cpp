// The Windows module hooks of a VST3 library: DllMain records the module's handle whenever it is
// called; the host calls InitDll right after loading the library and ExitDll right before
// unloading it. InitDll hands the handle to the framework (the editor's bitmaps and the help
// files are read through it) before the host can make the first instance. Nothing leaves these
// functions as an exception.
#include <windows.h>

#include <atomic>

#include "framework/platform/win32/ModuleInstance.h"
#include "framework/vst3/Vst3Entry.h"

namespace {
std::atomic<HINSTANCE> gLoadedModule{nullptr};
} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gLoadedModule.store(instance, std::memory_order_release);
  return TRUE;
}

// Host thread, once after loading.
extern "C" bool InitDll() {
  try {
    SetModuleInstance(gLoadedModule.load(std::memory_order_acquire));
    return InitModule();
  } catch (...) {
    return false;
  }
}

// Host thread, once before unloading.
extern "C" bool ExitDll() {
  try {
    return DeinitModule();
  } catch (...) {
    return false;
  }
}
