#pragma once
// Creation of plug-in instances for the module entry points. Every construction runs under one
// process-wide recursive lock; an exception thrown while an instance is constructed is caught
// here, so it never crosses a C entry point into the host: the instance is freed, the lock
// released, and the caller receives null. The entry points of each host interface build on
// these (core/module/).

#include "core/PlugHost.h"

class IPlugEffect;
class WDL_Mutex;

namespace tressel {

// The process-wide creation lock (recursive), made on first use. An entry point that does more
// than construct holds it around its whole step. Any thread.
WDL_Mutex& CreationLock();

// Constructs one instance under the creation lock. Throws what construction throws (nothing is
// left allocated and the lock is released). Host thread.
IPlugEffect* MakePlug(IPlugInstanceInfo info);

// The same, returning null instead of throwing. Host thread.
IPlugEffect* TryMakePlug(IPlugInstanceInfo info) noexcept;

} // namespace tressel
