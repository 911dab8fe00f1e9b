// The VST3 bundle's own entry points: the module hooks and GetPluginFactory.
#include "core/module/Vst3PlugFactory.h"
#include "framework/vst3/Vst3Entry.h"

// Host thread, from the first ModuleEntry (Windows: InitDll). Nothing to prepare here.
bool InitModule() {
  return true;
}
// Host thread, from the last ModuleExit (Windows: ExitDll).
bool DeinitModule() {
  return true;
}

// Any thread: the one factory of the module with a reference for the caller.
TRESSEL_VST3_EXPORT vst3::IPluginFactory* VST3_API GetPluginFactory() {
  try {
    return tressel::ObtainVst3Factory();
  } catch (...) {
    return nullptr;
  }
}
