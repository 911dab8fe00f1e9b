#pragma once
// A seam for tests of the failure paths of construction: makes the editor-building step throw
// std::bad_alloc when it is about to attach a given control, as a failed allocation would.
// Not used by the shipped modules (the fault is off unless a test switches it on).

namespace tressel {

// -1 (the default): no fault. n >= 0: the next constructions throw when attaching the n-th
// control (0 = the background). Any thread; affects every construction until reset.
void SetConstructionFaultForTesting(int controlIndex);
// The current setting. Any thread.
int ConstructionFaultForTesting();

} // namespace tressel
