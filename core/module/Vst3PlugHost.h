#pragma once
// The VST3 build's half of the plug-in object: it derives from the VST3 wrapper. (The wrapper's
// trailing side-chain count, which the VST 2 wrapper does not take, keeps its default 0.)

#include "framework/vst3/IPlugVST3.h"

using IPlugHostBase = IPlugVST3;
