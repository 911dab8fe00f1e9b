/*
 * Gives a VST3 host what it needs to list and create the plug-in. ObtainVst3Factory hands the
 * factory information and a registration callback to the shared factory class. The callback
 * registers the class record together with CreateVst3Instance, which the factory can then use to
 * make instances.
 */
#include "core/module/Vst3PlugFactory.h"

#include <cstring>

#include "core/ClassId.h"
#include "core/IPlugEffect.h"
#include "core/Identity.h"
#include "core/PlugFactory.h"
#include "framework/vst3/Vst3Factory.h"
#include "framework/vst3/Vst3Strings.h"

namespace tressel {

vst3::PFactoryInfo Vst3FactoryInfo() {
  vst3::PFactoryInfo info{};
  vst3::CopyText8(info.vendor, sizeof(info.vendor), kFactoryVendor);
  vst3::CopyText8(info.url, sizeof(info.url), kFactoryUrl);
  vst3::CopyText8(info.email, sizeof(info.email), kFactoryEmail);
  info.flags = vst3::PFactoryInfo::kUnicode;
  return info;
}

vst3::PClassInfo2 Vst3ClassInfo() {
  vst3::PClassInfo2 info{};
  const ClassIdBytes cid = ClassIdPlatformOrder(kClassWord1, kClassWord2, kClassWord3, kClassWord4);
  static_assert(sizeof(info.cid) == 16);
  // The length comes from the source array, so ClassIdBytes must not outgrow the 16 bytes asserted
  // above.
  std::memcpy(info.cid, cid.data(), cid.size());
  info.cardinality = kClassCardinality;
  vst3::CopyText8(info.category, sizeof(info.category), kClassCategory);
  vst3::CopyText8(info.name, sizeof(info.name), kEffectName);
  info.classFlags = kClassFlags;
  vst3::CopyText8(info.subCategories, sizeof(info.subCategories), kSubCategories);
  vst3::CopyText8(info.vendor, sizeof(info.vendor), "");
  vst3::CopyText8(info.version, sizeof(info.version), kVersionText);
  vst3::CopyText8(info.sdkVersion, sizeof(info.sdkVersion), kSdkVersion);
  return info;
}

vst3::FUnknown* CreateVst3Instance(void* /*context*/) noexcept {
  // TryMakePlug has to report failure as null, since an exception leaving this noexcept function
  // would terminate the host process.
  IPlugEffect* plug = TryMakePlug(IPlugInstanceInfo{});
  return plug ? plug->GetVST3Unknown() : nullptr;
}

namespace {
void RegisterClasses(vst3::PluginFactory& factory) {
  factory.registerClass(Vst3ClassInfo(), &CreateVst3Instance, nullptr);
}
} // namespace

vst3::IPluginFactory* ObtainVst3Factory() {
  // Built once, on the first call, even when threads race here; later calls pass the same object.
  static const vst3::PFactoryInfo info = Vst3FactoryInfo();
  return vst3::PluginFactory::Obtain(info, &RegisterClasses);
}

} // namespace tressel
