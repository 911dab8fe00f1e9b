#pragma once
// Who the plug-in is, as the hosts see it: names, version, four-character codes, the factory's
// vendor entries and the words of the VST3 class identifier. Values that hosts store in their
// projects (codes, class words) never change.

#include <cstdint>

namespace tressel {

// First character in the most significant byte.
constexpr int32_t FourCC(const char (&s)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(s[3])));
}

inline constexpr const char* kEffectName = "Orvanta Tressel";
inline constexpr const char* kProductName = "";
// The maker's name written as a web domain (the VST2 vendor string).
inline constexpr const char* kMfrName = "orvanta.example";
// 0xMMMMmmrr: 1.5.2.
inline constexpr int kVendorVersion = 0x00010502;
inline constexpr const char* kVersionText = "1.5.2";
inline constexpr int32_t kUniqueId = FourCC("Qel4");
inline constexpr int32_t kMfrId = FourCC("Qelt");
inline constexpr const char* kChannelIO = "1-1 2-2";
inline constexpr int kNumPresets = 1;
inline constexpr const char* kDefaultPresetName = "-";

// Factory information.
inline constexpr const char* kFactoryVendor = "orvanta.example";
inline constexpr const char* kFactoryUrl = "https://orvanta.example";
inline constexpr const char* kFactoryEmail = "support@orvanta.example";
// Reverse-domain identifier of the bundle.
inline constexpr const char* kBundleId = "example.orvanta.vst3.OrvantaTressel";

// Class information of the one VST3 class.
inline constexpr uint32_t kClassWord1 = 0xF2AEE70D;
inline constexpr uint32_t kClassWord2 = 0x00DE4F4E;
inline constexpr uint32_t kClassWord3 = static_cast<uint32_t>(kMfrId);
inline constexpr uint32_t kClassWord4 = static_cast<uint32_t>(kUniqueId);
inline constexpr int32_t kClassCardinality = 0x7FFFFFFF;
inline constexpr const char* kClassCategory = "Audio Module Class";
inline constexpr uint32_t kClassFlags = 2;
inline constexpr const char* kSubCategories = "Fx";
inline constexpr const char* kSdkVersion = "VST 3.6.10";

} // namespace tressel
