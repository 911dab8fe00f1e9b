#pragma once
// The VST 2 build's half of the plug-in object: it derives from the VST 2 wrapper, whose
// instance information is the host's callback.

#include "framework/vst2/IPlugVST.h"

using IPlugHostBase = IPlugVST;
