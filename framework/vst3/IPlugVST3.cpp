// IPlugVST3: construction, the shared reference count and queryInterface.
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/RefCount.h"

#include "framework/vst3/abi/IComponentHandler.h"

using namespace vst3;

IPlugVST3::IPlugVST3(IPlugInstanceInfo, int nParams, const char* channelIOStr, int nPresets,
                     const char* effectName, const char* productName, const char* mfrName,
                     int vendorVersion, int uniqueID, int mfrID, int latency, bool plugDoesMidi,
                     bool plugDoesChunks, bool plugIsInst, int)
    : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion,
                uniqueID, mfrID, latency, plugDoesMidi, plugDoesChunks, plugIsInst, kAPIVST3) {}

IPlugVST3::~IPlugVST3() {
  // A host that drops its last reference without terminate still gets its interfaces back.
  ReleaseHostInterfaces();
}

// Both pointers are swapped for null under the lock and released after it, because release runs
// host code and mHostMutex is not recursive: a call back into AcquireHandler would deadlock. A
// second run, as when the destructor follows Terminate, finds nulls and releases nothing twice.
void IPlugVST3::ReleaseHostInterfaces() {
  FUnknown* context = nullptr;
  IComponentHandler* handler = nullptr;
  {
    std::lock_guard<std::mutex> lock(mHostMutex);
    context = mHostContext;
    handler = mHandler;
    mHostContext = nullptr;
    mHandler = nullptr;
  }
  if (handler) handler->release();
  if (context) context->release();
}

FUnknown* IPlugVST3::GetVST3Unknown() {
  return &mProcessor;
}

tresult IPlugVST3::QueryInterface(const void* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!iid) return kInvalidArgument;
  // FUnknown resolves to mProcessor whichever sub-object was asked, so a host comparing FUnknown
  // pointers sees one identity.
  FUnknown* found = nullptr;
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIAudioProcessorIid))
    found = &mProcessor;
  else if (SameUid(iid, kIComponentIid) || SameUid(iid, kIPluginBaseIid))
    found = &mComponent;
  else if (SameUid(iid, kIEditControllerIid))
    found = &mController;
  else if (SameUid(iid, kIProcessContextRequirementsIid))
    found = &mContextRequirements;
  else if (SameUid(iid, kIUnitInfoIid))
    found = &mUnits;
  if (!found) return kNoInterface;
  // Counted only after a match, so a failed query leaves *obj null and the count unchanged.
  AddRef();
  *obj = found;
  return kResultOk;
}

uint32 IPlugVST3::AddRef() {
  return ++mRefCount;
}

uint32 IPlugVST3::Release() {
  uint32 left = 0;
  // A refused drop returns 0 without deleting. The result sits in a local because mRefCount is
  // gone after delete.
  if (!DropReference(mRefCount, left)) return 0;
  if (left == 0) delete this;
  return left;
}

IComponentHandler* IPlugVST3::AcquireHandler() {
  std::lock_guard<std::mutex> lock(mHostMutex);
  // The reference is taken under the lock, so ReleaseHostInterfaces on another thread cannot give
  // up the held one between the read and addRef.
  if (mHandler) mHandler->addRef();
  return mHandler;
}
