// ProcessContext: the host's transport record (read through the host's pointer only).
#pragma once

#include <cstddef>

#include "framework/vst3/abi/Types.h"

namespace vst3 {

struct ProcessContext {
  uint32 state;
  // Doubles align to 8, so four bytes of padding follow the 4-byte state and this field starts at
  // 8.
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  // 1 + 1 + 2 bytes fill exactly one 4-byte slot, taking the record from 88 to 92 without padding.
  struct {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
  } chord;
  int32 smpteOffsetSubframes;
  struct {
    uint32 framesPerSecond;
    uint32 flags;
  } frameRate;
  int32 samplesToNextClock;
};
// The last field ends at 108; the size rounds up to 112 because the record aligns to 8. The
// offsets are asserted as well, since two swapped fields of equal size would leave the total
// unchanged.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8 &&
              offsetof(ProcessContext, projectTimeSamples) == 16 &&
              offsetof(ProcessContext, systemTime) == 24 &&
              offsetof(ProcessContext, continousTimeSamples) == 32 &&
              offsetof(ProcessContext, projectTimeMusic) == 40 &&
              offsetof(ProcessContext, barPositionMusic) == 48 &&
              offsetof(ProcessContext, cycleStartMusic) == 56 &&
              offsetof(ProcessContext, cycleEndMusic) == 64 &&
              offsetof(ProcessContext, tempo) == 72 &&
              offsetof(ProcessContext, timeSigNumerator) == 80 &&
              offsetof(ProcessContext, timeSigDenominator) == 84 &&
              offsetof(ProcessContext, chord) == 88 &&
              offsetof(ProcessContext, smpteOffsetSubframes) == 92 &&
              offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);

} // namespace vst3
