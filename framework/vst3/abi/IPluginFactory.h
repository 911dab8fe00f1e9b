// The module's class factory (IPluginFactory, 2 and 3) and its information records.
#pragma once

#include <cstddef>

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

// Factory information, 8-bit texts NUL-terminated within their fields.
struct PFactoryInfo {
  // Single bits, so values combine with a bitwise or: kClassesDiscardable with kUnicode gives 17.
  // The enum adds no storage to the record.
  enum : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1,
    kComponentNonDiscardable = 8,
    kUnicode = 16
  };
  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};
// Caller and module are built separately and share only this layout. The text fields need no
// alignment, so there is no padding: 64 + 256 + 128 puts flags at 448, and its 4 bytes make 452.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
              offsetof(PFactoryInfo, flags) == 448);

// The largest int32, used as a class's cardinality to mean that any number of instances may exist.
inline constexpr int32 kManyInstances = 0x7FFFFFFF;
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";

struct PClassInfo {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20 &&
              offsetof(PClassInfo, name) == 52);

// Repeats the four fields of PClassInfo at the same offsets, so classFlags starts at 116, exactly
// where the shorter record ends.
struct PClassInfo2 {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);

// Only name, vendor, version and sdkVersion become UTF-16 here; category and subCategories stay
// 8-bit. A 64-unit name takes 128 bytes instead of 64, which moves classFlags from 116 to 180, so
// the record cannot be filled as a PClassInfo2.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[32];
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
              offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

// The order of declaration is the order of the virtual table, which is what a caller built
// elsewhere relies on. Moving, inserting or removing a method would send its calls to the wrong
// slot.
class IPluginFactory : public FUnknown {
public:
  virtual tresult VST3_API getFactoryInfo(PFactoryInfo* info) = 0;          // slot 3
  virtual int32 VST3_API countClasses() = 0;                                // slot 4
  // Valid indices run from 0 to countClasses() - 1.
  virtual tresult VST3_API getClassInfo(int32 index, PClassInfo* info) = 0; // slot 5
  // Slot 6: cid and iid point at 16 raw identifier bytes. The new object carries one reference.
  virtual tresult VST3_API createInstance(FIDString cid, FIDString iid, void** obj) = 0;

protected:
  // Protected and non-virtual: deleting through an interface pointer does not compile, and no
  // destructor entry takes up a table slot. Lifetime goes through the reference count.
  ~IPluginFactory() = default;
};
inline constexpr Uid kIPluginFactoryIid =
    Uid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

// Single inheritance appends its method after slot 6, so one object and one table serve callers of
// the older interface too.
class IPluginFactory2 : public IPluginFactory {
public:
  virtual tresult VST3_API getClassInfo2(int32 index, PClassInfo2* info) = 0; // slot 7

protected:
  ~IPluginFactory2() = default;
};
inline constexpr Uid kIPluginFactory2Iid =
    Uid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

class IPluginFactory3 : public IPluginFactory2 {
public:
  virtual tresult VST3_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0; // slot 8
  virtual tresult VST3_API setHostContext(FUnknown* context) = 0;                   // slot 9

protected:
  ~IPluginFactory3() = default;
};
// Each factory generation has its own identifier, so a caller can ask for the newest one and fall
// back to an older one.
inline constexpr Uid kIPluginFactory3Iid =
    Uid::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

// The module's export: the factory with one reference for the caller.
using GetFactoryProc = IPluginFactory*(VST3_API*)();
// Linux module hooks: ModuleEntry(dlopen handle) and ModuleExit(), C++ bool results.
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

} // namespace vst3
