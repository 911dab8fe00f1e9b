// The module's plug-in factory: the factory information and the registered classes, handed to
// the host through the module's GetPluginFactory.
#pragma once

#include <atomic>
#include <vector>

#include "framework/vst3/abi/IPluginFactory.h"

namespace vst3 {

// Creates one new object carrying one reference, or null. `context` is the value registered
// with the class. May throw; the factory turns an exception into a failure result.
using CreateFunction = FUnknown* (*)(void* context);

class PluginFactory final : public IPluginFactory3 {
public:
  // The new factory holds one reference (for the caller of GetPluginFactory).
  explicit PluginFactory(const PFactoryInfo& info);

  // Stores a copy of the class information (and its UTF-16 form) with its create function.
  // Call before the factory is handed out. Returns false when the class id is taken already.
  bool registerClass(const PClassInfo2& info, CreateFunction create, void* context);

  // Host calls (any thread; the factory is immutable once handed out).
  tresult VST3_API queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_API addRef() override;
  uint32 VST3_API release() override;
  tresult VST3_API getFactoryInfo(PFactoryInfo* info) override;
  int32 VST3_API countClasses() override;
  tresult VST3_API getClassInfo(int32 index, PClassInfo* info) override;
  tresult VST3_API createInstance(FIDString cid, FIDString iid, void** obj) override;
  tresult VST3_API getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult VST3_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult VST3_API setHostContext(FUnknown* context) override;

  // Returns the module's one factory with one reference for the caller. The first call (and the
  // first call after the host released the factory completely) creates it with `info` and lets
  // `registerClasses` register its classes. Overlapping calls yield one factory. Any thread.
  static IPluginFactory* Obtain(const PFactoryInfo& info, void (*registerClasses)(PluginFactory&));

  // True while a factory made by Obtain exists (for tests of the module's life cycle).
  static bool Exists();

private:
  ~PluginFactory() = default;

  struct ClassEntry {
    PClassInfo2 info;
    PClassInfoW infoW;
    CreateFunction create;
    void* context;
  };

  PFactoryInfo mInfo;
  std::vector<ClassEntry> mClasses;
  std::atomic<uint32> mRefCount{1};
  bool mObtained = false; // made by Obtain: clears the module's slot on the last release
};

} // namespace vst3
