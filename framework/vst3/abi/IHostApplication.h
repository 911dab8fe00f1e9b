// IHostApplication: the host context handed to initialize.
#pragma once

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IHostApplication : public FUnknown {
public:
  virtual tresult VST3_API getName(String128 name) = 0;                        // slot 3
  virtual tresult VST3_API createInstance(TUID cid, TUID iid, void** obj) = 0; // slot 4

protected:
  ~IHostApplication() = default;
};
inline constexpr Uid kIHostApplicationIid =
    Uid::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

} // namespace vst3
