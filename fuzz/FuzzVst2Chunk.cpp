// The VST 2 chunks: the input after its first byte is the chunk a host hands to effSetChunk of
// a fresh instance through the dispatcher. First byte: bit 0 chooses the program chunk (else the
// bank chunk).
#include <cstring>
#include <vector>

#include "core/IPlugEffect.h"
#include "core/module/Vst2PlugFactory.h"
#include "framework/vst2/Vst2Effect.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "fuzz/FuzzSupport.h"

namespace {

// One instance of the VST 2 build, made for one input.
struct Vst2Instance {
  Vst2Instance() {
    fuzz::Platform();
    mEffect = tressel::CreateVst2Effect(nullptr);
    if (!mEffect) fuzz::Fail("VST 2 instance could not be created");
  }
  ~Vst2Instance() {
    if (mEffect) Dispatch(vst2::effClose, 0, 0, nullptr);
  }
  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr) {
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, 0.0f);
  }
  IPlugEffect* Plug() const {
    return static_cast<IPlugEffect*>(static_cast<IPlugVST*>(mEffect->object));
  }
  vst2::Effect* mEffect = nullptr;
};

// The chunk the plug-in gives for index, copied.
std::vector<uint8_t> GetChunk(Vst2Instance& inst, int index) {
  void* p = nullptr;
  const vst2::IntPtr n = inst.Dispatch(vst2::effGetChunk, index, 0, &p);
  if (n <= 0 || !p) {
    fuzz::Fail("effGetChunk gave nothing for index " + std::to_string(index));
    return {};
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(p);
  return std::vector<uint8_t>(bytes, bytes + n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Vst2Instance inst;
  if (!inst.mEffect) return 0;
  const int index = size > 0 ? (data[0] & 1) : 0;
  std::vector<uint8_t> chunk;
  if (size > 1) chunk.assign(data + 1, data + size);
  inst.Dispatch(vst2::effSetChunk, index, static_cast<vst2::IntPtr>(chunk.size()), chunk.data());

  fuzz::CheckPlugin(*inst.Plug());
  for (int i : {0, 1}) {
    const std::vector<uint8_t> a = GetChunk(inst, i);
    if (GetChunk(inst, i) != a) fuzz::Fail("two chunk reads differ for index " + std::to_string(i));
  }
  for (int i = 0; i < inst.mEffect->numParams; ++i) {
    const float v = inst.mEffect->getParameter(inst.mEffect, i);
    if (!(v >= 0.0f && v <= 1.0f)) fuzz::Fail("parameter " + std::to_string(i) + " not in [0,1]");
  }
  return 0;
}
