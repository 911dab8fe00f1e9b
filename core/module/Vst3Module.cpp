// The VST3 bundle's own entry points: the module hooks and GetPluginFactory.
#include "core/module/Vst3PlugFactory.h"
#include "framework/vst3/Vst3Entry.h"

// Host thread, from the first ModuleEntry. Nothing to prepare on Linux.
bool InitModule() {
  return true;
}
// Host thread, from the last ModuleExit.
bool DeinitModule() {
  return true;
}

// Any thread: the one factory of the module with a reference for the caller.
TRESSEL_VST3_EXPORT vst3::IPluginFactory* VST3_API GetPluginFactory() {
  return tressel::ObtainVst3Factory();
}
