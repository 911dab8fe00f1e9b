// The VST3 state streams: the input after its first byte is the stream a host hands to the
// component's or the controller's setState of a fresh, initialised instance. First byte: bit 0
// chooses the controller, bits 1-3 how many bytes the stream gives per read (0: all that is
// asked).
#include <algorithm>
#include <memory>
#include <vector>

#include "core/IPlugEffect.h"
#include "core/StateBlock.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/Vst3ModuleHost.h"

namespace {

// One initialised instance of the VST3 build, made for one input.
struct Vst3Instance {
  Vst3Instance() {
    fuzz::Platform();
    mPlug = new IPlugEffect(IPlugInstanceInfo{});
    if (!mInst.Adopt(mPlug->GetVST3Unknown()) || !mInst.controller ||
        mInst.component->initialize(&mContext) != vst3::kResultOk)
      fuzz::Fail("VST3 instance could not be set up");
  }
  ~Vst3Instance() {
    if (mInst.component) mInst.component->terminate();
  }
  vst3test::HostContext mContext; // outlives the instance
  IPlugEffect* mPlug = nullptr;   // owned by its references, the last released by mInst
  vst3test::Instance mInst;
};

constexpr int kPerRead[8] = {0, 1, 3, 4, 8, 100, 3499, 7};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Vst3Instance inst;
  if (!inst.mInst.component || !inst.mInst.controller) return 0;
  const uint8_t mode = size > 0 ? data[0] : 0;
  std::vector<uint8_t> bytes;
  if (size > 1) bytes.assign(data + 1, data + size);
  vst3test::MemoryStream stream(std::move(bytes), kPerRead[(mode >> 1) & 7]);
  if (mode & 1)
    inst.mInst.controller->setState(&stream);
  else
    inst.mInst.component->setState(&stream);

  fuzz::CheckPlugin(*inst.mPlug);
  const std::vector<uint8_t> component = vst3test::ComponentState(inst.mInst.component);
  if (component.size() != static_cast<size_t>(tressel::kStateSize))
    fuzz::Fail("component state of " + std::to_string(component.size()) + " bytes");
  // The controller's state is the same block followed by the 4-byte bypass switch.
  const std::vector<uint8_t> controller = vst3test::ControllerState(inst.mInst.controller);
  if (controller.size() != component.size() + 4 ||
      !std::equal(component.begin(), component.end(), controller.begin()))
    fuzz::Fail("controller state is not the component state and the bypass switch");
  for (int i = 0; i < kNumParams; ++i) {
    const double v = inst.mInst.controller->getParamNormalized(static_cast<vst3::ParamID>(i));
    if (!(v >= 0.0 && v <= 1.0))
      fuzz::Fail("controller parameter " + std::to_string(i) + " not in [0,1]");
  }
  return 0;
}
