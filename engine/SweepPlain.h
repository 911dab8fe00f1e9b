#pragma once
// The sweep generator's block step, shared by every processing kernel (it is one sine per frame
// and cannot be reordered): advances both ramps and the phase frame by frame and writes the test
// signal over the inputs, routed by the channel of the current filter. frames > 0.
// Audio thread; the caller holds the plug-in lock.

#include "engine/EqualizerEngine.h"

void GenerateSweepPlain(EqualizerEngine& e, double* in0, double* in1, int frames);
