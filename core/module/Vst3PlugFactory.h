#pragma once
// The VST3 module's plug-in factory: its information, the one audio-effect class and the
// instances it creates (through tressel::TryMakePlug).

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
