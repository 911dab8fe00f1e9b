// The root interface: every object handed across the binary interface starts with these three
// slots (the same as COM's IUnknown).
#pragma once

#include "framework/vst3/abi/Types.h"

namespace vst3 {

// Slots 0-2. queryInterface stores an added reference in *obj and returns kResultOk, or stores
// null and returns kNoInterface. addRef/release return the new count; release destroys at 0.
class FUnknown {
public:
  virtual tresult VST3_API queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 VST3_API addRef() = 0;
  virtual uint32 VST3_API release() = 0;

protected:
  ~FUnknown() = default; // never deleted through the interface
};
inline constexpr Uid kFUnknownIid = Uid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

} // namespace vst3
