// IProcessContextRequirements: which process-context fields the plug-in needs.
#pragma once

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IProcessContextRequirements : public FUnknown {
public:
  // Slot 3: bit mask of needed fields (0 = none).
  virtual uint32 VST3_API getProcessContextRequirements() = 0;

protected:
  ~IProcessContextRequirements() = default;
};
inline constexpr Uid kIProcessContextRequirementsIid =
    Uid::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

} // namespace vst3
