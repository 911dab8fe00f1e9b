// The VST 2 module's entry points VSTPluginMain and main.
#include "core/module/Vst2PlugFactory.h"
#include "framework/vst2/Vst2Entry.h"

TRESSEL_VST2_ENTRY(tressel::CreateVst2Effect)
