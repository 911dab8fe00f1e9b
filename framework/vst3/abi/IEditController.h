// IEditController: the parameter side of the plug-in, with ParameterInfo.
#pragma once

#include <cstddef>

#include "framework/vst3/abi/IPluginBase.h"

namespace vst3 {

class IBStream;
class IComponentHandler;
class IPlugView;

// Describes one parameter to the host, which fixes the layout: three 256-byte texts follow the
// 4-byte id, so stepCount sits at 4 + 768 = 772.
struct ParameterInfo {
  // Single bits to be combined: an automatable list has 1 | 8 = 9.
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1,
    kIsReadOnly = 2,
    kIsWrapAround = 4,
    kIsList = 8,
    kIsHidden = 16,
    kIsProgramChange = 0x8000,
    kIsBypass = 0x10000,
  };
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // Counts steps, not values: 3 means four values, at normalized 0, 1/3, 2/3 and 1.
  int32 stepCount; // 0 continuous, 1 toggle, n discrete steps
  // Lies in 0 to 1. It lands on 776, a multiple of 8, without padding.
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

// Follows the two IPluginBase slots, hence the start at 5; the order must not change.
class IEditController : public IPluginBase {
public:
  // Receives the component's state, whereas setState and getState below carry the controller's
  // own.
  virtual tresult VST3_API setComponentState(IBStream* state) = 0;                      // slot 5
  virtual tresult VST3_API setState(IBStream* state) = 0;                               // slot 6
  virtual tresult VST3_API getState(IBStream* state) = 0;                               // slot 7
  virtual int32 VST3_API getParameterCount() = 0;                                       // slot 8
  virtual tresult VST3_API getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0; // slot 9
  // The text goes into the caller's array of 128 units, terminator included.
  virtual tresult VST3_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                 String128 string) = 0; // slot 10
  virtual tresult VST3_API getParamValueByString(ParamID id, char16* string,
                                                 ParamValue* valueNormalized) = 0; // slot 11
  // Slot 12, with its inverse in slot 13; the two should agree, or values drift when the host
  // converts back and forth.
  virtual ParamValue VST3_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3_API getParamNormalized(ParamID id) = 0;                // slot 14
  // Reports a value from the host, so it should not be echoed through performEdit.
  virtual tresult VST3_API setParamNormalized(ParamID id, ParamValue value) = 0; // slot 15
  virtual tresult VST3_API setComponentHandler(IComponentHandler* handler) = 0;  // slot 16
  // The returned view carries one reference for the caller; null means no such view.
  virtual IPlugView* VST3_API createView(FIDString name) = 0;                    // slot 17

protected:
  ~IEditController() = default;
};
inline constexpr Uid kIEditControllerIid =
    Uid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

} // namespace vst3
