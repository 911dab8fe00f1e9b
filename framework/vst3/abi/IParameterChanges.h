// IParameterChanges / IParamValueQueue: the host's parameter changes within one audio block.
#pragma once

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IParamValueQueue : public FUnknown {
public:
  virtual ParamID VST3_API getParameterId() = 0; // slot 3
  virtual int32 VST3_API getPointCount() = 0;    // slot 4
  virtual tresult VST3_API getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0; // 5
  virtual tresult VST3_API addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;  // 6

protected:
  ~IParamValueQueue() = default;
};
inline constexpr Uid kIParamValueQueueIid =
    Uid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

class IParameterChanges : public FUnknown {
public:
  virtual int32 VST3_API getParameterCount() = 0;                       // slot 3
  virtual IParamValueQueue* VST3_API getParameterData(int32 index) = 0; // slot 4
  // Slot 5: the id is passed by pointer; null result when full.
  virtual IParamValueQueue* VST3_API addParameterData(const ParamID* id, int32* index) = 0;

protected:
  ~IParameterChanges() = default;
};
inline constexpr Uid kIParameterChangesIid =
    Uid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

} // namespace vst3
