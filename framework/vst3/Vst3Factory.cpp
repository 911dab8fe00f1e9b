/*
 * Builds the module's single class factory on demand and answers the host's queries and creation
 * requests from it. Obtain makes the factory, lets the module's callback fill the class list
 * through registerClass, then publishes it in a global slot; later calls share it by raising its
 * count. The last release empties the slot and deletes the factory under the same lock, so the
 * next Obtain starts afresh. The class list must not change after publication, because queries and
 * createInstance walk it without locking.
 */
#include "framework/vst3/Vst3Factory.h"

#include <cstring>
#include <mutex>
#include <new>

#include "framework/vst3/Vst3Strings.h"

namespace vst3 {

namespace {

// The module's factory slot and the lock that guards it together with the factory's count at
// its last release, so that a new reference is never handed out for a dying factory.
std::mutex& FactoryMutex() {
  // Built on first use, so the lock is ready even if another file's static initialiser asks for
  // the factory.
  static std::mutex m;
  return m;
}
PluginFactory* gFactory = nullptr;

} // namespace

PluginFactory::PluginFactory(const PFactoryInfo& info) : mInfo(info) {}

// Prepares both record forms here, so that later queries are plain copies. A null create function
// is refused as well as a duplicate id.
bool PluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context) {
  if (!create) return false;
  for (const ClassEntry& e : mClasses)
    if (std::memcmp(e.info.cid, info.cid, sizeof(TUID)) == 0) return false;
  ClassEntry e{};
  e.info = info;
  // Keep the texts terminated whatever the caller filled in.
  e.info.category[sizeof(e.info.category) - 1] = 0;
  e.info.name[sizeof(e.info.name) - 1] = 0;
  e.info.subCategories[sizeof(e.info.subCategories) - 1] = 0;
  e.info.vendor[sizeof(e.info.vendor) - 1] = 0;
  e.info.version[sizeof(e.info.version) - 1] = 0;
  e.info.sdkVersion[sizeof(e.info.sdkVersion) - 1] = 0;
  // The wide record is derived from the terminated copy, not from the caller's: CopyTextUtf16
  // measures its source with strlen and would run past a field without a terminator.
  std::memcpy(e.infoW.cid, e.info.cid, sizeof(TUID));
  e.infoW.cardinality = e.info.cardinality;
  std::memcpy(e.infoW.category, e.info.category, sizeof(e.infoW.category));
  CopyTextUtf16(e.infoW.name, 64, e.info.name);
  e.infoW.classFlags = e.info.classFlags;
  std::memcpy(e.infoW.subCategories, e.info.subCategories, sizeof(e.infoW.subCategories));
  CopyTextUtf16(e.infoW.vendor, 64, e.info.vendor);
  CopyTextUtf16(e.infoW.version, 64, e.info.version);
  CopyTextUtf16(e.infoW.sdkVersion, 64, e.info.sdkVersion);
  e.create = create;
  e.context = context;
  mClasses.push_back(e);
  return true;
}

tresult PluginFactory::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIPluginFactoryIid) ||
      SameUid(iid, kIPluginFactory2Iid) || SameUid(iid, kIPluginFactory3Iid)) {
    addRef();
    *obj = this;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Needs no lock: the caller already holds a reference, so the count cannot reach 0 meanwhile.
uint32 PluginFactory::addRef() {
  return ++mRefCount;
}

uint32 PluginFactory::release() {
  if (mObtained) {
    // Obtain raises the count under this lock, so the decrement and the clearing of the slot look
    // like one step to it. The mutex lives outside the object and survives the delete.
    std::lock_guard<std::mutex> lock(FactoryMutex());
    const uint32 left = --mRefCount;
    if (left == 0) {
      if (gFactory == this) gFactory = nullptr;
      delete this;
    }
    // Returns the local copy, since the object and its count may be gone by now.
    return left;
  }
  const uint32 left = --mRefCount;
  if (left == 0) delete this;
  return left;
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (!info) return kInvalidArgument;
  *info = mInfo;
  return kResultOk;
}

int32 PluginFactory::countClasses() {
  return static_cast<int32>(mClasses.size());
}

tresult PluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  if (!info) return kInvalidArgument;
  if (index < 0 || index >= countClasses()) return kInvalidArgument;
  const PClassInfo2& c = mClasses[static_cast<std::size_t>(index)].info;
  std::memcpy(info->cid, c.cid, sizeof(TUID));
  info->cardinality = c.cardinality;
  std::memcpy(info->category, c.category, sizeof(info->category));
  std::memcpy(info->name, c.name, sizeof(info->name));
  return kResultOk;
}

tresult PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  if (!info) return kInvalidArgument;
  if (index < 0 || index >= countClasses()) return kInvalidArgument;
  *info = mClasses[static_cast<std::size_t>(index)].info;
  return kResultOk;
}

tresult PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  if (!info) return kInvalidArgument;
  if (index < 0 || index >= countClasses()) return kInvalidArgument;
  *info = mClasses[static_cast<std::size_t>(index)].infoW;
  return kResultOk;
}

// The context is neither stored nor referenced.
tresult PluginFactory::setHostContext(FUnknown*) {
  return kResultTrue;
}

tresult PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return kInvalidArgument;
  for (const ClassEntry& e : mClasses) {
    // Both ids are raw bytes despite their string type and may contain zeros, so they are compared
    // at full length, never as text.
    if (std::memcmp(e.info.cid, cid, sizeof(TUID)) != 0) continue;
    FUnknown* instance = nullptr;
    try {
      instance = e.create(e.context);
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    } catch (...) {
      // An exception must not cross the binary interface: the host only sees a failure.
      return kInternalError;
    }
    if (!instance) return kInternalError;
    void* wanted = nullptr;
    // On success the new object's count goes 1, 2, 1: creation, this query, then the release
    // below. The one left belongs to the host.
    const tresult r = instance->queryInterface(iid, &wanted);
    instance->release(); // drops the creation reference; without the interface this destroys it
    if (r != kResultOk || !wanted) {
      *obj = nullptr;
      return kNoInterface;
    }
    *obj = wanted;
    return kResultOk;
  }
  return kNoInterface;
}

IPluginFactory* PluginFactory::Obtain(const PFactoryInfo& info,
                                      void (*registerClasses)(PluginFactory&)) {
  std::lock_guard<std::mutex> lock(FactoryMutex());
  if (gFactory) {
    ++gFactory->mRefCount;
    return gFactory;
  }
  auto* f = new (std::nothrow) PluginFactory(info);
  if (!f) return nullptr;
  // Set before the factory is published and constant afterwards, so release can read it without
  // the lock.
  f->mObtained = true;
  try {
    // Runs with the lock held: the callback must not call Obtain, Exists or release on this
    // factory, as the mutex is not recursive.
    if (registerClasses) registerClasses(*f);
  } catch (...) {
    // Deleted directly because release would take the held lock again; nobody else has seen this
    // object yet.
    delete f;
    return nullptr;
  }
  gFactory = f;
  return f;
}

bool PluginFactory::Exists() {
  std::lock_guard<std::mutex> lock(FactoryMutex());
  return gFactory != nullptr;
}

} // namespace vst3
