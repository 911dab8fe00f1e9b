// IComponent: the processing component's buses, activation and state.
#pragma once

#include <cstddef>

#include "framework/vst3/abi/IPluginBase.h"

namespace vst3 {

// Forward declaration is enough, as only pointers to the stream appear here.
class IBStream;

enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum IoModes : int32 { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

// Three 4-byte fields put the name at 12; its 128 UTF-16 units take 256 bytes, so busType lands at
// 268.
struct BusInfo {
  enum BusFlags : uint32 { kDefaultActive = 1, kIsControlVoltage = 2 };
  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};
// Alignment is 4 because no member is wider, so the record has no padding.
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, direction) == 4 && offsetof(BusInfo, channelCount) == 8 &&
              offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
              offsetof(BusInfo, flags) == 272);

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel; // -1 = all
};
static_assert(sizeof(RoutingInfo) == 12 && offsetof(RoutingInfo, busIndex) == 4 &&
              offsetof(RoutingInfo, channel) == 8);

// Slots 3 and 4 belong to IPluginBase, so the first method here is slot 5. The order must stay
// fixed, as the host calls by position.
class IComponent : public IPluginBase {
public:
  // An array parameter is really a pointer, so the id is written into the caller's storage.
  virtual tresult VST3_API getControllerClassId(TUID classId) = 0;          // slot 5
  virtual tresult VST3_API setIoMode(IoMode mode) = 0;                      // slot 6
  virtual int32 VST3_API getBusCount(MediaType type, BusDirection dir) = 0; // slot 7
  // Indexes count separately for each pair of media type and direction, from 0 to getBusCount - 1.
  virtual tresult VST3_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                      BusInfo* bus) = 0;                                  // slot 8
  virtual tresult VST3_API getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0; // 9
  virtual tresult VST3_API activateBus(MediaType type, BusDirection dir, int32 index,
                                       TBool state) = 0;  // slot 10
  virtual tresult VST3_API setActive(TBool state) = 0;    // slot 11
  virtual tresult VST3_API setState(IBStream* state) = 0; // slot 12
  // The bytes written here are also what the host passes to IEditController::setComponentState, so
  // a format change affects both readers.
  virtual tresult VST3_API getState(IBStream* state) = 0; // slot 13

protected:
  ~IComponent() = default;
};
inline constexpr Uid kIComponentIid =
    Uid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

} // namespace vst3
