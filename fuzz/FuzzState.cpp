// The host state reader: the input is a state block handed to UnserializeState of a fresh
// instance, from position 0.
#include "core/IPlugEffect.h"
#include "framework/iplug/ByteChunk.h"
#include "fuzz/FuzzPlugin.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IPlugEffect& plug = fuzz::FreshPlugin();
  ByteChunk chunk;
  if (size > 0) chunk.PutBytes(data, static_cast<int>(size));
  const int end = plug.UnserializeState(&chunk, 0);
  if (end < -1 || end > chunk.Size()) fuzz::Fail("reader returned position " + std::to_string(end));
  fuzz::CheckPlugin(plug);
  return 0;
}
