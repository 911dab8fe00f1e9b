// IComponentHandler: the host's side of the controller (edits reported from the editor).
#pragma once

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

enum RestartFlags : int32 {
  kReloadComponent = 1,
  kIoChanged = 2,
  kParamValuesChanged = 4,
  kLatencyChanged = 8,
  kParamTitlesChanged = 16,
};

class IComponentHandler : public FUnknown {
public:
  virtual tresult VST3_API beginEdit(ParamID id) = 0;                               // slot 3
  virtual tresult VST3_API performEdit(ParamID id, ParamValue valueNormalized) = 0; // slot 4
  virtual tresult VST3_API endEdit(ParamID id) = 0;                                 // slot 5
  virtual tresult VST3_API restartComponent(int32 flags) = 0;                       // slot 6

protected:
  ~IComponentHandler() = default;
};
inline constexpr Uid kIComponentHandlerIid =
    Uid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

} // namespace vst3
