// The test plug-in's VST3 module: module hooks, factory and create function.
#include <cstring>
#include <mutex>
#include <new>

#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Entry.h"
#include "framework/vst3/Vst3Factory.h"
#include "framework/vst3/Vst3Strings.h"
#include "tests/testplug/TestPlug.h"
#include "tests/vst3/TestPlugIdentity.h"

namespace {

using Plug = testplug::TestPlug<IPlugVST3>;

// Creates one instance under the module's creation lock; returns its IAudioProcessor.
vst3::FUnknown* CreateTestPlug(void*) {
  // The function-local static is built once, on the first call, and shared by later calls, so
  // instance construction is serialised across threads. It is recursive so that a thread already
  // inside the function can enter it again without deadlocking.
  static std::recursive_mutex creationLock;
  std::lock_guard<std::recursive_mutex> lock(creationLock);
  Plug* plug = new Plug(IPlugInstanceInfo{});
  return plug->GetVST3Unknown();
}

void RegisterClasses(vst3::PluginFactory& factory) {
  vst3::PClassInfo2 info{};
  const vst3::Uid cid = testplug::ClassId();
  std::memcpy(info.cid, cid.bytes, sizeof(info.cid));
  info.cardinality = vst3::kManyInstances;
  vst3::CopyText8(info.category, sizeof(info.category), vst3::kVstAudioEffectClass);
  vst3::CopyText8(info.name, sizeof(info.name), testplug::kEffectName);
  info.classFlags = testplug::kClassFlags;
  vst3::CopyText8(info.subCategories, sizeof(info.subCategories), testplug::kSubCategories);
  // The class entry leaves its vendor empty; the vendor text is given in the factory info instead,
  // and the module test expects both.
  vst3::CopyText8(info.vendor, sizeof(info.vendor), "");
  vst3::CopyText8(info.version, sizeof(info.version), testplug::kVersionText);
  vst3::CopyText8(info.sdkVersion, sizeof(info.sdkVersion), testplug::kSdkVersion);
  factory.registerClass(info, &CreateTestPlug, nullptr);
}

} // namespace

bool InitModule() {
  return true;
}
bool DeinitModule() {
  return true;
}

TRESSEL_VST3_EXPORT vst3::IPluginFactory* VST3_API GetPluginFactory() {
  vst3::PFactoryInfo info{};
  vst3::CopyText8(info.vendor, sizeof(info.vendor), testplug::kFactoryVendor);
  vst3::CopyText8(info.url, sizeof(info.url), testplug::kFactoryUrl);
  vst3::CopyText8(info.email, sizeof(info.email), testplug::kFactoryEmail);
  info.flags = vst3::PFactoryInfo::kUnicode;
  // RegisterClasses is passed as a callback, not called here. While a factory is alive, a repeated
  // call has to return that same object with one more reference; after the last release, a new
  // call has to offer the class again.
  return vst3::PluginFactory::Obtain(info, &RegisterClasses);
}
