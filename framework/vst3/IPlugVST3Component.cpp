// IPlugVST3: the component's life cycle and buses.
#include "framework/vst3/IPlugVST3.h"

#include "framework/vst3/Vst3Strings.h"
#include "framework/vst3/abi/IComponentHandler.h"

using namespace vst3;

tresult IPlugVST3::Initialize(FUnknown* context) {
  // Until Terminate clears the flag, a repeated call keeps the first context and does not reset
  // the preset.
  if (mInitialized.load()) return kResultFalse; // already initialised: nothing changes
  // The new reference is taken before the old one is released, so passing the context already held
  // cannot destroy it in between.
  if (context) context->addRef();
  FUnknown* old = nullptr;
  {
    std::lock_guard<std::mutex> lock(mHostMutex);
    old = mHostContext;
    mHostContext = context;
  }
  if (old) old->release();
  mInitialized.store(true);
  // The host's initialisation restores the first preset (the state the plug-in was built with).
  if (NPresets() > 0 && RestorePreset(0)) mPresetShown.store(NormalizedFromPresetIndex(0));
  return kResultOk;
}

// Repeating this is harmless, since the host pointers are null after the first run. Clearing
// mInitialized lets Initialize run again and take a new context.
tresult IPlugVST3::Terminate() {
  mProcessing.store(false);
  mActive.store(false);
  mInitialized.store(false);
  ReleaseHostInterfaces();
  return kResultOk;
}

tresult IPlugVST3::Component::initialize(FUnknown* context) try {
  return mPlug.Initialize(context);
} catch (...) {
  return kInternalError;
}
tresult IPlugVST3::Component::terminate() try { return mPlug.Terminate(); } catch (...) {
  return kInternalError;
}

// There is no separate controller class to name: the host gets IEditController from this same
// object through queryInterface.
tresult IPlugVST3::Component::getControllerClassId(TUID) try {
  return kNotImplemented;
} catch (...) {
  return kInternalError;
}
tresult IPlugVST3::Component::setIoMode(IoMode) try { return kNotImplemented; } catch (...) {
  return kInternalError;
}

// One bus for each audio direction; other media types, such as events, have none.
int32 IPlugVST3::Component::getBusCount(MediaType type, BusDirection dir) try {
  if (type != kAudio || (dir != kInput && dir != kOutput)) return 0;
  return 1;
} catch (...) {
  return 0;
}

tresult IPlugVST3::Component::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                         BusInfo* bus) try {
  if (!bus) return kInvalidArgument;
  // Checked before the record is written, so a rejected request leaves the host's BusInfo
  // untouched.
  if (type != kAudio || (dir != kInput && dir != kOutput) || index != 0) return kInvalidArgument;
  *bus = BusInfo{};
  bus->mediaType = kAudio;
  bus->direction = dir;
  // Fixed at stereo, whatever channelIOStr the constructor received.
  bus->channelCount = 2;
  CopyTextUtf16(bus->name, 128, dir == kInput ? "Stereo In" : "Stereo Out");
  bus->busType = kMain;
  // Agrees with mInputBusActive and mOutputBusActive, which start out true.
  bus->flags = BusInfo::kDefaultActive;
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Component::getRoutingInfo(RoutingInfo*, RoutingInfo*) try {
  return kNotImplemented;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Component::activateBus(MediaType type, BusDirection dir, int32 index,
                                          TBool state) try {
  // Accepts just the buses getBusInfo describes, index 0 of either audio direction.
  if (type != kAudio || (dir != kInput && dir != kOutput) || index != 0) return kInvalidArgument;
  (dir == kInput ? mPlug.mInputBusActive : mPlug.mOutputBusActive).store(state != 0);
  return kResultOk;
} catch (...) {
  return kInternalError;
}

// Records the state and nothing more; no buffers are prepared or cleared here.
tresult IPlugVST3::Component::setActive(TBool state) try {
  mPlug.mActive.store(state != 0);
  return kResultOk;
} catch (...) {
  return kInternalError;
}
