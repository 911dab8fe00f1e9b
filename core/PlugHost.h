#pragma once
// The host wrapper the plug-in object derives from: the VST 2 wrapper when the build defines
// TRESSEL_HOST_VST2, the VST3 wrapper otherwise. Both wrappers take the same constructor
// arguments (the VST3 one a trailing side-chain count as well) and define IPlugInstanceInfo.

#if defined(TRESSEL_HOST_VST2)
#include "framework/vst2/IPlugVST.h"
using IPlugHostBase = IPlugVST;
#else
#include "framework/vst3/IPlugVST3.h"
using IPlugHostBase = IPlugVST3;
#endif
