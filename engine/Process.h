#pragma once
// The audio callback of the engine: sweep generator, bypass, crossfeed, the filter cascade on each
// channel, output scaling by mOutputGain * ResponseNorm, and the block peak.
//
// Buffers: in[0], in[1] (left, right) and out[0], out[1], each at least `frames` long. The sweep
// mode overwrites the inputs with its test signal. An output buffer may be the very buffer of the
// same channel's input. frames <= 0 reads, writes and changes nothing.
//
// Audio thread; the caller holds the plug-in lock. No allocation, no lock, no system call.

#include "engine/EqualizerEngine.h"

// What a block reports to its caller.
struct BlockResult {
  // Largest output magnitude of the block, at least 0.999; 0 for a bypass, silent or empty block.
  double peak = 0.0;
  // True when peak > 1.0 (exactly 1.0 does not count): the caller lights the clip lamp.
  bool clipped = false;
};

// Runs one block (the fast kernel; bit-identical to ProcessBlockPlain). When the block clipped and
// surfacePresent is true (the editor surface exists), mClipPeak is raised to the peak if it is
// higher; the lamp itself is the caller's. Non-finite filter or crossfeed states are returned to
// rest at the end of a processed block.
BlockResult ProcessBlock(EqualizerEngine& e, double* const* in, double* const* out, int frames,
                         bool surfacePresent);

// Reference form, frame by frame in the direct order; frozen as the baseline of the fast kernel.
BlockResult ProcessBlockPlain(EqualizerEngine& e, double* const* in, double* const* out, int frames,
                              bool surfacePresent);

// End-of-block rule shared by every processing kernel: raises mClipPeak for a clipped block when
// the editor surface exists.
inline void ApplyClipPeak(EqualizerEngine& e, const BlockResult& r, bool surfacePresent) {
  if (r.clipped && surfacePresent && r.peak > e.mClipPeak) e.mClipPeak = r.peak;
}

// End-of-block rule shared by every processing kernel: any filter state or crossfeed state that
// is not finite (a NaN or infinity that came in with the input) goes back to rest, so the next
// block recovers; so does the sweep generator (RestSweepIfNotFinite). Finite states are left as
// they are.
void RestoreNonFiniteStates(EqualizerEngine& e);

// The sweep generator's part of that rule. A current amplitude or frequency, or the ratio of its
// ramp, that is not a finite positive number (a ramp towards an unusable target, or state set from
// outside) would otherwise stick for ever: every later ramp starts from it. The amplitude then
// goes back to its state at construction (1e-5, idle, so the next sweep frame fades in to the
// target), the frequency stands at its target (at the fresh frequency while the target is not a
// finite positive number either), and a phase that is not finite becomes 0. Usable states are
// left as they are.
void RestSweepIfNotFinite(SweepGenerator& s);
