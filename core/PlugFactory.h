#pragma once
// Creation of plug-in instances for the module entry points. Every construction runs under one
// process-wide recursive lock; an exception thrown while an instance is constructed is caught
// here, so it never crosses a C entry point into the host: the instance is freed, the lock
// released, and the caller receives null.

#include "core/PlugHost.h"

class IPlugEffect;

namespace tressel {

// Constructs one instance under the creation lock. Throws what construction throws (nothing is
// left allocated and the lock is released). Host thread.
IPlugEffect* MakePlug(IPlugInstanceInfo info);

// The same, returning null instead of throwing. Host thread.
IPlugEffect* TryMakePlug(IPlugInstanceInfo info) noexcept;

} // namespace tressel

#if defined(TRESSEL_HOST_VST2)
#include "framework/vst2/Vst2Effect.h"
namespace tressel {
// The VST2 entry: a new instance's record (default preset ensured, at least one program), or
// null when no instance was made. The whole step runs under the creation lock. Host thread.
vst2::Effect* CreateVst2Effect(vst2::HostCallback host) noexcept;
} // namespace tressel
#else
#include "framework/vst3/abi/IPluginFactory.h"
namespace tressel {
// The factory information (vendor, URL, e-mail, Unicode flag). Any thread.
vst3::PFactoryInfo Vst3FactoryInfo();
// The class information of the one audio-effect class. Any thread.
vst3::PClassInfo2 Vst3ClassInfo();
// The create function registered with the class: a new instance as its IAudioProcessor typed
// as FUnknown, carrying one reference, or null when construction failed. The context is not
// used. Host thread.
vst3::FUnknown* CreateVst3Instance(void* context) noexcept;
// The module's factory with one reference for the caller (see vst3::PluginFactory::Obtain).
vst3::IPluginFactory* ObtainVst3Factory();
} // namespace tressel
#endif
