// Module entry points of a VST3 bundle. The bundle's binary exports exactly three symbols:
// GetPluginFactory (written by the module, marked TRESSEL_VST3_EXPORT) and, on Linux,
// ModuleEntry and ModuleExit (framework/vst3/Vst3ModuleEntry.cpp), on Windows InitDll and
// ExitDll (framework/vst3/Vst3ModuleEntryWin.cpp, with DllMain), added to every bundle by
// tressel_add_vst3_bundle. The module also defines InitModule and DeinitModule. Windows exports
// are named in the module-definition file vst3_exports.def.
#pragma once

#include "framework/vst3/abi/IPluginFactory.h"

#if defined(_WIN32)
#define TRESSEL_VST3_EXPORT extern "C"
#else
#define TRESSEL_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Module start hook, run by the first ModuleEntry (host thread, before GetPluginFactory).
// Supplied by the module. Returns true on success.
bool InitModule();
// Module end hook, run by the last ModuleExit (host thread, before the module is unloaded).
// Supplied by the module. Returns true on success.
bool DeinitModule();

// Exported by the module: the factory with one reference for the caller. Any thread.
TRESSEL_VST3_EXPORT vst3::IPluginFactory* VST3_API GetPluginFactory();
