#pragma once
// Auxiliary records the VST 2 dispatcher passes through `ptr`, and the string-buffer limits of its
// opcodes. The records are the same on x86 and x86-64.

#include <cstddef>
#include <cstdint>

#include "framework/vst2/Vst2Effect.h"

namespace vst2 {

// Limits of host-owned text buffers, terminator included. Where the sources disagree the smaller
// reading is used (program names: 24, effect name: 32).
inline constexpr int kMaxProgNameLen = 24;
inline constexpr int kMaxParamStrLen = 8;
inline constexpr int kMaxEffectNameLen = 32;
inline constexpr int kMaxVendorStrLen = 64;
inline constexpr int kMaxProductStrLen = 64;
inline constexpr int kMaxLabelLen = 64;
inline constexpr int kMaxShortLabelLen = 8;
inline constexpr int kMaxCategLabelLen = 24;

// Editor rectangle, 16-bit values in the order top, left, bottom, right.
struct Rect {
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};
static_assert(sizeof(Rect) == 8 && alignof(Rect) == 2);
static_assert(offsetof(Rect, top) == 0 && offsetof(Rect, left) == 2);
static_assert(offsetof(Rect, bottom) == 4 && offsetof(Rect, right) == 6);

// Bits of PinProperties::flags.
enum PinFlags : Int32 {
  kPinIsActive = 1,
  kPinIsStereo = 2,
  kPinUseSpeaker = 4,
};

// Speaker arrangement types used here.
enum SpeakerArrangementType : Int32 {
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1,
};

// Input/output pin description, filled by the plug-in into a host-allocated record.
struct PinProperties {
  char label[kMaxLabelLen];
  Int32 flags; // PinFlags
  Int32 arrangementType;
  char shortLabel[kMaxShortLabelLen];
  char reserved[48];
};
static_assert(sizeof(PinProperties) == 128 && alignof(PinProperties) == 4);
static_assert(offsetof(PinProperties, label) == 0);
static_assert(offsetof(PinProperties, flags) == 64);
static_assert(offsetof(PinProperties, arrangementType) == 68);
static_assert(offsetof(PinProperties, shortLabel) == 72);
static_assert(offsetof(PinProperties, reserved) == 80);

// Bits of ParameterProperties::flags.
enum ParameterFlags : Int32 {
  kParamIsSwitch = 1 << 0,
  kParamUsesIntegerMinMax = 1 << 1,
  kParamUsesFloatStep = 1 << 2,
  kParamUsesIntStep = 1 << 3,
  kParamSupportsDisplayIndex = 1 << 4,
  kParamSupportsDisplayCategory = 1 << 5,
  kParamCanRamp = 1 << 6,
};

// Long description of one parameter, filled into a host-allocated record.
struct ParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[kMaxLabelLen];
  Int32 flags; // ParameterFlags
  Int32 minInteger;
  Int32 maxInteger;
  Int32 stepInteger;
  Int32 largeStepInteger;
  char shortLabel[kMaxShortLabelLen];
  std::int16_t displayIndex;
  std::int16_t category;
  std::int16_t numParametersInCategory;
  std::int16_t reserved;
  char categoryLabel[kMaxCategLabelLen];
  char future[16];
};
static_assert(sizeof(ParameterProperties) == 152 && alignof(ParameterProperties) == 4);
static_assert(offsetof(ParameterProperties, stepFloat) == 0);
static_assert(offsetof(ParameterProperties, smallStepFloat) == 4);
static_assert(offsetof(ParameterProperties, largeStepFloat) == 8);
static_assert(offsetof(ParameterProperties, label) == 12);
static_assert(offsetof(ParameterProperties, flags) == 76);
static_assert(offsetof(ParameterProperties, minInteger) == 80);
static_assert(offsetof(ParameterProperties, maxInteger) == 84);
static_assert(offsetof(ParameterProperties, stepInteger) == 88);
static_assert(offsetof(ParameterProperties, largeStepInteger) == 92);
static_assert(offsetof(ParameterProperties, shortLabel) == 96);
static_assert(offsetof(ParameterProperties, displayIndex) == 104);
static_assert(offsetof(ParameterProperties, category) == 106);
static_assert(offsetof(ParameterProperties, numParametersInCategory) == 108);
static_assert(offsetof(ParameterProperties, reserved) == 110);
static_assert(offsetof(ParameterProperties, categoryLabel) == 112);
static_assert(offsetof(ParameterProperties, future) == 136);

// Header a host sends before loading a bank or program file (effBeginLoadBank/-Program).
struct PatchChunkInfo {
  Int32 version; // 1
  Int32 pluginUniqueID;
  Int32 pluginVersion;
  Int32 numElements; // programs or parameters
  char future[48];
};
static_assert(sizeof(PatchChunkInfo) == 64 && alignof(PatchChunkInfo) == 4);
static_assert(offsetof(PatchChunkInfo, version) == 0);
static_assert(offsetof(PatchChunkInfo, pluginUniqueID) == 4);
static_assert(offsetof(PatchChunkInfo, pluginVersion) == 8);
static_assert(offsetof(PatchChunkInfo, numElements) == 12);
static_assert(offsetof(PatchChunkInfo, future) == 16);

} // namespace vst2
