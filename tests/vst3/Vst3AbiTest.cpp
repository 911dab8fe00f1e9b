// Our declarations of the binary interface: identifier bytes as a Linux host passes them.
// (Record sizes and offsets are checked by static_asserts beside the declarations.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/vst3/abi/IAudioProcessor.h"
#include "framework/vst3/abi/IBStream.h"
#include "framework/vst3/abi/IComponent.h"
#include "framework/vst3/abi/IComponentHandler.h"
#include "framework/vst3/abi/IContextMenu.h"
#include "framework/vst3/abi/IEditController.h"
#include "framework/vst3/abi/IHostApplication.h"
#include "framework/vst3/abi/IParameterChanges.h"
#include "framework/vst3/abi/IPlugView.h"
#include "framework/vst3/abi/IPluginFactory.h"
#include "framework/vst3/abi/IProcessContextRequirements.h"
#include "framework/vst3/abi/IUnitInfo.h"

using namespace vst3;

namespace {

// Writes each byte as two upper-case digits and a space, then removes the last space: bytes 0x22,
// 0x88 become "22 88". The buffer of four holds two digits, the space and the terminator. The
// final pop_back relies on the identifier having at least one byte.
std::string Hex(const Uid& u) {
  std::string s;
  char b[4];
  for (unsigned char c : u.bytes) {
    std::snprintf(b, sizeof(b), "%02X ", c);
    s += b;
  }
  s.pop_back();
  return s;
}

// Compares the bytes in memory order. On Linux the four words are stored most significant byte
// first, so the word 0x5BC32507 that starts the IPlugView identifier has to appear as 5B C3 25 07.
// A host compares these raw bytes, so one wrong byte makes an interface impossible to find.
TEST(Vst3Abi, InterfaceIdentifiersHaveTheirLinuxBytes) {
  struct Case {
    const char* name;
    Uid uid;
    const char* bytes;
  } cases[] = {
      {"FUnknown", kFUnknownIid, "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46"},
      {"IPluginBase", kIPluginBaseIid, "22 88 8D DB 15 6E 45 AE 83 58 B3 48 08 19 06 25"},
      {"IPluginFactory", kIPluginFactoryIid, "7A 4D 81 1C 52 11 4A 1F AE D9 D2 EE 0B 43 BF 9F"},
      {"IPluginFactory2", kIPluginFactory2Iid, "00 07 B6 50 F2 4B 4C 0B A4 64 ED B9 F0 0B 2A BB"},
      {"IPluginFactory3", kIPluginFactory3Iid, "45 55 A2 AB C1 23 4E 57 9B 12 29 10 36 87 89 31"},
      {"IBStream", kIBStreamIid, "C3 BF 6E A2 30 99 47 52 9B 6B F9 90 1E E3 3E 9B"},
      {"IComponent", kIComponentIid, "E8 31 FF 31 F2 D5 43 01 92 8E BB EE 25 69 78 02"},
      {"IAudioProcessor", kIAudioProcessorIid, "42 04 3F 99 B7 DA 45 3C A5 69 E7 9D 9A AE C3 3D"},
      {"IProcessContextRequirements", kIProcessContextRequirementsIid,
       "2A 65 43 03 EF 76 4E 3D 95 B5 FE 83 73 0E F6 D0"},
      {"IEditController", kIEditControllerIid, "DC D7 BB E3 77 42 44 8D A8 74 AA CC 97 9C 75 9E"},
      {"IComponentHandler", kIComponentHandlerIid,
       "93 A0 BE A3 0B D0 45 DB 8E 89 0B 0C C1 E4 6A C6"},
      {"IComponentHandler3", kIComponentHandler3Iid,
       "69 F1 16 17 D2 6B 40 0D A4 B6 B9 64 7B 6E BB AB"},
      {"IContextMenu", kIContextMenuIid, "2E 93 C8 63 0C 9C 45 88 97 DB EC F5 AD 17 81 7D"},
      {"IContextMenuTarget", kIContextMenuTargetIid,
       "3C DF 2E 75 85 D3 41 44 BF 86 D3 6B D7 C4 89 4D"},
      {"IPlugView", kIPlugViewIid, "5B C3 25 07 D0 60 49 EA A6 15 1B 52 2B 75 5B 29"},
      {"IPlugFrame", kIPlugFrameIid, "36 7F AF 01 AF A9 46 93 8D 4D A2 A0 ED 08 82 A3"},
      {"IUnitInfo", kIUnitInfoIid, "3D 4B D6 B5 91 3A 4F D2 A8 86 E7 68 A5 EB 92 C1"},
      {"IParameterChanges", kIParameterChangesIid,
       "A4 77 96 63 0B B6 4A 56 B4 43 84 A8 46 6F EB 9D"},
      {"IParamValueQueue", kIParamValueQueueIid, "01 26 3A 18 ED 07 4F 6F 98 C9 D3 56 46 86 F9 BA"},
      {"IHostApplication", kIHostApplicationIid, "58 E5 95 CC DB 2D 49 69 8B 6A AF 8C 36 A6 64 E5"},
  };
  // The left side is a std::string, so the comparison is by content and not by pointer; the name
  // tells which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(Hex(c.uid), c.bytes) << c.name;
}

TEST(Vst3Abi, ResultCodesOfLinux) {
  // The two arrays are matched by position, so a code added to one needs its value at the same
  // place in the other. Linux uses these small numbers, while Windows uses COM result values.
  const tresult codes[] = {kNoInterface,    kResultOk,      kResultFalse,    kInvalidArgument,
                           kNotImplemented, kInternalError, kNotInitialized, kOutOfMemory};
  const tresult expected[] = {-1, 0, 1, 2, 3, 4, 5, 6};
  for (std::size_t i = 0; i < std::size(codes); ++i)
    EXPECT_EQ(codes[i], expected[i]) << i;
  // Success and "true" are one value, so a caller can't tell them apart; only kResultFalse carries
  // a "no".
  EXPECT_EQ(kResultTrue, kResultOk);
}

} // namespace
