#pragma once
// Fast audio callback: the same outputs, states, peak and mClipPeak as ProcessBlockPlain, bit for
// bit, for every mode, block size, buffer arrangement and code (NaN inputs give NaN where the
// plain form does; NaN payloads are not part of the contract). The cascade of each channel runs
// over the whole block filter-major, several consecutive filters at once in vector lanes one
// frame apart, in place in the output buffers (a bank whose filters all act on both channels runs
// both channels of a filter in a pair of lanes).
// Same buffers and contract as ProcessBlockPlain. Audio thread; the caller holds the plug-in lock.
// No allocation, no lock, no system call; under 20 KiB of stack.

#include "engine/Process.h"

BlockResult ProcessBlockFast(EqualizerEngine& e, double* const* in, double* const* out, int frames,
                             bool surfacePresent);
