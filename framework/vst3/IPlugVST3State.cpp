// IPlugVST3: state exchange with the host's streams.
//
// Component state: the bare block of the plug-in's state writer. Controller state: the same
// block followed by an int32 (little-endian) holding the bypass switch. On restore the stream
// is read until the block's length has arrived or the stream delivers no more; exactly the
// bytes that arrived reach the state reader, so a short stored block is read as short and
// refused by the reader (which then changes nothing), and the refusal is reported to the host.
#include <cstdint>

#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/abi/IBStream.h"

using namespace vst3;

namespace {

// Reads up to `size` bytes, however few the stream delivers per call; returns the count read.
// Host thread; no lock held.
int ReadAll(IBStream* stream, uint8_t* dst, int size) {
  int total = 0;
  while (total < size) {
    int32 got = 0;
    const tresult r = stream->read(dst + total, size - total, &got);
    if (r != kResultOk || got <= 0) break;
    total += got > size - total ? size - total : got;
  }
  return total;
}

// Writes all `size` bytes; false when the stream takes fewer. Host thread; no lock held.
bool WriteAll(IBStream* stream, const uint8_t* src, int size) {
  int total = 0;
  while (total < size) {
    int32 put = 0;
    const tresult r = stream->write(const_cast<uint8_t*>(src + total), size - total, &put);
    if (r != kResultOk || put <= 0) return false;
    total += put > size - total ? size - total : put;
  }
  return true;
}

} // namespace

bool IPlugVST3::ReadStateFromStream(IBStream* stream, bool* pComplete) {
  if (pComplete) *pComplete = false;
  // The block's length is what the writer produces for the current state.
  ByteChunk current;
  if (!SerializeState(&current)) return false;
  const int expected = current.Size();
  if (expected <= 0) return false;
  ByteChunk block;
  if (block.Resize(expected) != expected) return false;
  const int got = ReadAll(stream, block.GetBytes(), expected);
  block.Resize(got);
  if (pComplete) *pComplete = got == expected;
  // A refused block has changed nothing: there is nothing to show either.
  if (UnserializeState(&block, 0) < 0) return false;
  RedrawParamControls();
  return true;
}

tresult IPlugVST3::Component::getState(IBStream* state) try {
  if (!state) return kInvalidArgument;
  ByteChunk chunk;
  if (!mPlug.SerializeState(&chunk)) return kResultFalse;
  return WriteAll(state, chunk.GetBytes(), chunk.Size()) ? kResultOk : kResultFalse;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Component::setState(IBStream* state) try {
  if (!state) return kInvalidArgument;
  return mPlug.ReadStateFromStream(state, nullptr) ? kResultOk : kResultFalse;
} catch (...) {
  return kInternalError;
}

// The controller and the component are one object: the component's state has been taken by
// the component already, and every value the controller shows is the component's own.
tresult IPlugVST3::Controller::setComponentState(IBStream* state) try {
  return state ? kResultOk : kInvalidArgument;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Controller::getState(IBStream* state) try {
  if (!state) return kInvalidArgument;
  ByteChunk chunk;
  if (!mPlug.SerializeState(&chunk)) return kResultFalse;
  const int32_t bypass = mPlug.mBypassed.load() ? 1 : 0;
  const uint8_t tail[4] = {static_cast<uint8_t>(bypass), 0, 0, 0};
  if (!WriteAll(state, chunk.GetBytes(), chunk.Size())) return kResultFalse;
  return WriteAll(state, tail, 4) ? kResultOk : kResultFalse;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Controller::setState(IBStream* state) try {
  if (!state) return kInvalidArgument;
  bool complete = false;
  const bool ok = mPlug.ReadStateFromStream(state, &complete);
  // The bypass switch follows the block only when its four bytes arrived.
  if (complete) {
    uint8_t tail[4] = {};
    if (ReadAll(state, tail, 4) == 4) {
      const uint32_t v = static_cast<uint32_t>(tail[0]) | static_cast<uint32_t>(tail[1]) << 8 |
                         static_cast<uint32_t>(tail[2]) << 16 |
                         static_cast<uint32_t>(tail[3]) << 24;
      mPlug.mBypassed.store(v != 0);
      mPlug.mBypassShown.store(v != 0 ? 1.0 : 0.0);
    }
  }
  return ok ? kResultOk : kResultFalse;
} catch (...) {
  return kInternalError;
}
