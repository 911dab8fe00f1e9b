// IBStream: the host's byte stream for state exchange.
#pragma once

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IBStream : public FUnknown {
public:
  enum : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
  // Slot 3: reads up to numBytes; numBytesRead (may be null) receives the count delivered.
  virtual tresult VST3_API read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  // Slot 4: writes numBytes; numBytesWritten (may be null) receives the count taken.
  virtual tresult VST3_API write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult VST3_API seek(int64 pos, int32 mode, int64* result) = 0; // slot 5
  virtual tresult VST3_API tell(int64* pos) = 0;                           // slot 6

protected:
  ~IBStream() = default;
};
inline constexpr Uid kIBStreamIid = Uid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

} // namespace vst3
