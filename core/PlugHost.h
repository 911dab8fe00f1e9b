#pragma once
// The host wrapper the plug-in object derives from, IPlugHostBase. The plug-in library is built
// once per host interface, and each build names its host's half of the plug-in object in
// TRESSEL_PLUG_HOST (core/module/Vst3PlugHost.h or core/module/Vst2PlugHost.h): nothing in the
// core depends on which. Both wrappers take the same constructor arguments (the VST3 one a
// trailing side-chain count as well, 0 by default) and define IPlugInstanceInfo.

#include TRESSEL_PLUG_HOST
