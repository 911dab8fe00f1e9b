// What the test plug-in's VST3 module tells a host about itself (shared by the module and the
// module test host, which checks it).
#pragma once

#include "framework/vst3/abi/Types.h"
#include "tests/testplug/TestPlugFacts.h"

namespace testplug {

inline constexpr vst3::uint32 kClassWord1 = 0x7E57C1A5;
inline constexpr vst3::uint32 kClassWord2 = 0x00DE4F4E;
// The class identifier: two own words, then the manufacturer and plug-in codes.
inline constexpr vst3::Uid ClassId() {
  return vst3::Uid::FromWords(kClassWord1, kClassWord2, static_cast<vst3::uint32>(kMfrID),
                              static_cast<vst3::uint32>(kUniqueID));
}
inline constexpr vst3::uint32 kClassFlags = 2;
inline constexpr const char* kSubCategories = "Fx";
inline constexpr const char* kVersionText = "1.2.3";
inline constexpr const char* kSdkVersion = "VST 3.6.10";
inline constexpr const char* kFactoryVendor = "tressel.test";
inline constexpr const char* kFactoryUrl = "https://tressel.test";
inline constexpr const char* kFactoryEmail = "test@tressel.test";

} // namespace testplug
