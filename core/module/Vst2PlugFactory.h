#pragma once
// The VST 2 module's entry step: one new instance behind its effect record.

#include "framework/vst2/Vst2Effect.h"

namespace tressel {

// The VST2 entry: a new instance's record (default preset ensured, at least one program), or
// null when no instance was made. The whole step runs under the creation lock. Host thread.
vst2::Effect* CreateVst2Effect(vst2::HostCallback host) noexcept;

} // namespace tressel
