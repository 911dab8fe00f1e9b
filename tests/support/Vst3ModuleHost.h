// A small VST3 host for tests: loads a bundle's binary with dlopen and talks to it only through
// the binary interface (our declarations in framework/vst3/abi). Also the host-side objects a
// plug-in calls back: a memory stream, parameter changes, a component handler, a host context.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/vst3/abi/IAudioProcessor.h"
#include "framework/vst3/abi/IBStream.h"
#include "framework/vst3/abi/IComponent.h"
#include "framework/vst3/abi/IComponentHandler.h"
#include "framework/vst3/abi/IContextMenu.h"
#include "framework/vst3/abi/IEditController.h"
#include "framework/vst3/abi/IHostApplication.h"
#include "framework/vst3/abi/IParameterChanges.h"
#include "framework/vst3/abi/IPluginFactory.h"
#include "framework/vst3/abi/IUnitInfo.h"

namespace vst3test {

// Path of the bundle folder <Name>.vst3 the program tests, from the environment variable
// TRESSEL_TEST_VST3_BUNDLE (CTest sets it); empty when it is not set.
std::string TestBundleFolder();
// Path of that bundle's binary, <bundle>/Contents/x86_64-linux/<Name>.so; empty without a bundle.
std::string TestBundleBinary();

// UTF-16 field -> UTF-8 text.
std::string Text(const vst3::char16* s, std::size_t units = 128);

// A loaded module: dlopen, ModuleEntry, GetPluginFactory; the destructor releases the factory,
// calls ModuleExit and unloads. Failures are reported through Ok() and Error().
class Module {
public:
  explicit Module(const std::string& binaryPath);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool Ok() const { return mFactory != nullptr; }
  const std::string& Error() const { return mError; }
  vst3::IPluginFactory* Factory() const { return mFactory; }
  // The factory's IPluginFactory2 / 3 (no extra reference kept), or null.
  vst3::IPluginFactory2* Factory2() const { return mFactory2; }
  vst3::IPluginFactory3* Factory3() const { return mFactory3; }
  vst3::GetFactoryProc FactoryEntry() const { return mGetFactory; }
  // Releases the reference this object holds (the module stays loaded).
  void DropFactory() {
    if (mFactory) mFactory->release();
    mFactory = nullptr;
    mFactory2 = nullptr;
    mFactory3 = nullptr;
  }
  // The first class's identifier.
  const char* ClassId() const { return mCid; }

private:
  void* mHandle = nullptr;
  vst3::GetFactoryProc mGetFactory = nullptr;
  vst3::ModuleExitProc mExit = nullptr;
  vst3::IPluginFactory* mFactory = nullptr;
  vst3::IPluginFactory2* mFactory2 = nullptr;
  vst3::IPluginFactory3* mFactory3 = nullptr;
  char mCid[16] = {};
  std::string mError;
};

// Host objects live on the test's stack; their counts are only observed, never destroy them.
template <class I> class HostObject : public I {
public:
  vst3::uint32 VST3_API addRef() override { return ++mRefs; }
  vst3::uint32 VST3_API release() override { return --mRefs; }
  int Refs() const { return mRefs.load(); }

protected:
  std::atomic<int> mRefs{0};
};

// A memory stream. Reads deliver at most `maxPerRead` bytes each (0: no limit).
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
  explicit MemoryStream(std::vector<uint8_t> bytes = {}, int maxPerRead = 0)
      : mBytes(std::move(bytes)), mMaxPerRead(maxPerRead) {}
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult VST3_API read(void* buffer, vst3::int32 numBytes,
                              vst3::int32* numBytesRead) override;
  vst3::tresult VST3_API write(void* buffer, vst3::int32 numBytes,
                               vst3::int32* numBytesWritten) override;
  vst3::tresult VST3_API seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult VST3_API tell(vst3::int64* pos) override;

  const std::vector<uint8_t>& Bytes() const { return mBytes; }
  void Rewind() { mPos = 0; }
  std::size_t Position() const { return mPos; }
  int mReads = 0;

private:
  std::vector<uint8_t> mBytes;
  std::size_t mPos = 0;
  int mMaxPerRead;
};

// One parameter's queue of points.
class ParamQueue final : public HostObject<vst3::IParamValueQueue> {
public:
  ParamQueue(vst3::ParamID id, std::vector<std::pair<int, double>> points)
      : mId(id), mPoints(std::move(points)) {}
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::ParamID VST3_API getParameterId() override { return mId; }
  vst3::int32 VST3_API getPointCount() override { return static_cast<vst3::int32>(mPoints.size()); }
  vst3::tresult VST3_API getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                                  vst3::ParamValue* value) override;
  vst3::tresult VST3_API addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                  vst3::int32* index) override;

private:
  vst3::ParamID mId;
  std::vector<std::pair<int, double>> mPoints;
};

// The parameter changes of one block. Add queues before the call; they stay owned here.
class ParamChanges final : public HostObject<vst3::IParameterChanges> {
public:
  ParamChanges() = default;
  // Adds a queue for id with one point (offset 0) or several.
  void Add(vst3::ParamID id, double value) { Add(id, {{0, value}}); }
  void Add(vst3::ParamID id, std::vector<std::pair<int, double>> points) {
    mQueues.emplace_back(id, std::move(points));
  }
  void Clear() { mQueues.clear(); }
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::int32 VST3_API getParameterCount() override {
    return static_cast<vst3::int32>(mQueues.size());
  }
  vst3::IParamValueQueue* VST3_API getParameterData(vst3::int32 index) override;
  vst3::IParamValueQueue* VST3_API addParameterData(const vst3::ParamID* id,
                                                    vst3::int32* index) override;

private:
  std::deque<ParamQueue> mQueues;
};

// A context menu the handler hands out; records popups.
class ContextMenu final : public HostObject<vst3::IContextMenu> {
public:
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::int32 VST3_API getItemCount() override { return 0; }
  vst3::tresult VST3_API getItem(vst3::int32, vst3::IContextMenuItem*,
                                 vst3::IContextMenuTarget**) override {
    return vst3::kResultFalse;
  }
  vst3::tresult VST3_API addItem(const vst3::IContextMenuItem*,
                                 vst3::IContextMenuTarget*) override {
    return vst3::kResultOk;
  }
  vst3::tresult VST3_API removeItem(const vst3::IContextMenuItem*,
                                    vst3::IContextMenuTarget*) override {
    return vst3::kResultOk;
  }
  vst3::tresult VST3_API popup(vst3::int32 x, vst3::int32 y) override;
  int mPopups = 0;
  int mX = -1, mY = -1;
};

// The host's component handler: records every call in order ("begin 3", "perform 3 0.5", ...).
// With `offerMenus` it also answers IComponentHandler3 and hands out `menu` (null: no menu).
class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
public:
  explicit ComponentHandler(bool offerMenus = false) : mOfferMenus(offerMenus), mHandler3(*this) {}
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult VST3_API beginEdit(vst3::ParamID id) override;
  vst3::tresult VST3_API performEdit(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult VST3_API endEdit(vst3::ParamID id) override;
  vst3::tresult VST3_API restartComponent(vst3::int32 flags) override;

  std::vector<std::string> mCalls;
  ContextMenu mMenu;
  bool mGiveMenu = true;
  std::vector<vst3::ParamID> mMenuParams;

private:
  class Handler3 final : public vst3::IComponentHandler3 {
  public:
    explicit Handler3(ComponentHandler& owner) : mOwner(owner) {}
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override {
      return mOwner.queryInterface(iid, obj);
    }
    vst3::uint32 VST3_API addRef() override { return mOwner.addRef(); }
    vst3::uint32 VST3_API release() override { return mOwner.release(); }
    vst3::IContextMenu* VST3_API createContextMenu(vst3::IPlugView* view,
                                                   const vst3::ParamID* id) override;

  private:
    ComponentHandler& mOwner;
  };
  bool mOfferMenus;
  Handler3 mHandler3;
};

// The host context handed to initialize.
class HostContext final : public HostObject<vst3::IHostApplication> {
public:
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult VST3_API getName(vst3::String128 name) override;
  vst3::tresult VST3_API createInstance(vst3::TUID, vst3::TUID, void** obj) override {
    if (obj) *obj = nullptr;
    return vst3::kResultFalse;
  }
};

// One plug-in instance: the component and the interfaces obtained from it. The destructor
// releases every reference the test still holds.
struct Instance {
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
  vst3::IUnitInfo* units = nullptr;

  // createInstance(IComponent) and queryInterface for the others; false on any failure.
  bool Create(Module& module);
  // The same for an object created in this process: takes over its creation reference.
  bool Adopt(vst3::FUnknown* created);
  void Release();
  ~Instance() { Release(); }
};

// initialize, setupProcessing, setActive(true), setProcessing(true).
bool StartInstance(Instance& inst, vst3::FUnknown* context, double rate, int maxBlock,
                   vst3::int32 sampleSize);
// setProcessing(false), setActive(false), terminate.
void StopInstance(Instance& inst);

// The parameter info of index i (asserts success through the return value).
bool ParamInfo(vst3::IEditController* c, int index, vst3::ParameterInfo* info);
// getParamStringByValue as UTF-8 ("" on failure).
std::string ParamText(vst3::IEditController* c, vst3::ParamID id, double value);

// Calls process with one stereo bus each way (channel pointers as given, may be null or the
// same), the given changes (may be null) and sample size. Returns the result.
template <class T>
vst3::tresult Process(vst3::IAudioProcessor* p, T** in, int nIn, T** out, int nOut, int frames,
                      vst3::IParameterChanges* changes = nullptr);

// The component's state bytes (getState into a memory stream); empty on failure.
std::vector<uint8_t> ComponentState(vst3::IComponent* c);
std::vector<uint8_t> ControllerState(vst3::IEditController* c);

// Deterministic generator with a printed seed.
class Rng {
public:
  explicit Rng(uint64_t seed) : mState(seed ? seed : 1) {}
  uint64_t Next() {
    mState ^= mState << 13;
    mState ^= mState >> 7;
    mState ^= mState << 17;
    return mState;
  }
  // Uniform in [0, n).
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Uniform in [-1, 1).
  double Signed() { return static_cast<double>(Next() >> 11) / 4503599627370496.0 - 1.0; }

private:
  uint64_t mState;
};

} // namespace vst3test
