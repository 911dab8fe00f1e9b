#pragma once
// Export glue for a VST 2 module: defines the two entry symbols hosts look up, `VSTPluginMain`
// and its second name `main`, both forwarding to one function of the module.
//
// Usage, in exactly one source file of a module:
//   static vst2::Effect* CreateEffect(vst2::HostCallback host);
//   TRESSEL_VST2_ENTRY(CreateEffect)
// CreateEffect runs on the host thread that loads the plug-in, once per instance; it returns the
// new instance's record, or null when no instance was made. It must not throw.

#include "framework/vst2/Vst2Effect.h"

#if defined(_WIN32)
// The module-definition file vst2_exports.def names the exports.
#define TRESSEL_VST2_EXPORT extern "C"
#else
#define TRESSEL_VST2_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
// Windows modules name the second export in their module-definition file (main=VSTPluginMain).
#define TRESSEL_VST2_ENTRY(create)                                                                 \
  TRESSEL_VST2_EXPORT vst2::Effect* TRESSEL_VST2_CALL VSTPluginMain(vst2::HostCallback host) {     \
    return create(host);                                                                           \
  }
#else
// C++ forbids declaring a function called `main` with C linkage, so the alias is an ordinary
// function whose assembler name is "main".
#define TRESSEL_VST2_ENTRY(create)                                                                 \
  TRESSEL_VST2_EXPORT vst2::Effect* VSTPluginMain(vst2::HostCallback host) {                       \
    return create(host);                                                                           \
  }                                                                                                \
  TRESSEL_VST2_EXPORT vst2::Effect* TresselVst2MainAlias(vst2::HostCallback host) __asm__("main"); \
  vst2::Effect* TresselVst2MainAlias(vst2::HostCallback host) {                                    \
    return create(host);                                                                           \
  }
#endif
