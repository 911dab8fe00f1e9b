// IPluginBase: first-use and last-use calls shared by the component and the edit controller.
#pragma once

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IPluginBase : public FUnknown {
public:
  // Slot 3: the host context (may answer IHostApplication). kResultOk or the object is dropped.
  virtual tresult VST3_API initialize(FUnknown* context) = 0;
  // Slot 4: release every host interface held.
  virtual tresult VST3_API terminate() = 0;

protected:
  ~IPluginBase() = default;
};
inline constexpr Uid kIPluginBaseIid =
    Uid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

} // namespace vst3
