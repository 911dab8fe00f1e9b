// What the test plug-in (TestPlug.h) is, as plain values: its identity, parameters, state block
// layout and editor size. The module test hosts check a loaded test module against these without
// seeing the plug-in's code.
#pragma once

#include <cstdint>

namespace testplug {

inline constexpr int kNumParams = 6;
inline constexpr int kNumPresets = 1;
inline constexpr const char* kChannelIO = "1-1 2-2";
inline constexpr const char* kEffectName = "Tressel Test";
inline constexpr const char* kProductName = "Tressel Test Product";
inline constexpr const char* kMfrName = "tressel.test";
inline constexpr int kVendorVersion = 0x00010203; // 1.2.3
inline constexpr int kUniqueID = 0x54737431;      // "Tst1"
inline constexpr int kMfrID = 0x5473746D;         // "Tstm"
inline constexpr const char* kDefaultPresetName = "-";

// The initialised parameters (index, name, default, minimum, maximum, step, label).
struct ParamDef {
  int index;
  const char* name;
  double defaultValue, minValue, maxValue, step;
  const char* label;
};
inline constexpr ParamDef kParams[] = {
    {0, "Level", 0.8, 0.0, 1.0, 0.0001, ""},
    {1, "Mode", 0.5, 0.0, 1.0, 0.5, ""},
    {2, "Switch", 0.0, 0.0, 1.0, 1.0, ""},
    {3, "Trim", 0.0, -12.0, 12.0, 0.1, "dB"},
};
// Slots 4 and 5 keep the framework's fresh values.

// State block layout. History: tag 777 is the only layout.
inline constexpr int32_t kStateTag = 777;
inline constexpr int kGainOffset = 4;
inline constexpr int kParamBlockOffset = 12;
inline constexpr int kStateSize = kParamBlockOffset + 8 * kNumParams;

// The editor's size.
inline constexpr int kEditorWidth = 200;
inline constexpr int kEditorHeight = 100;

} // namespace testplug
