// Instance creation for the VST3 module, in process: identity of the class, the class
// identifier in both byte orders, and construction failures that must not escape.
#include <cstring>
#include <thread>

#include "core/ClassId.h"
#include "core/IPlugEffect.h"
#include "core/Identity.h"
#include "core/PlugFactory.h"
#include "core/TestHooks.h"
#include "core/module/Vst3PlugFactory.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/vst3/abi/IAudioProcessor.h"
#include "framework/vst3/abi/IComponent.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using coretest::PlatformFixture;
using tressel::ClassIdBytes;

ClassIdBytes Bytes(std::initializer_list<int> v) {
  ClassIdBytes b{};
  int i = 0;
  for (int x : v)
    b[i++] = static_cast<unsigned char>(x);
  return b;
}

TEST(ClassId, BothByteOrders) {
  using namespace tressel;
  const ClassIdBytes word = Bytes(
      {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E, 'Q', 'e', 'l', 't', 'Q', 'e', 'l', '4'});
  const ClassIdBytes guid = Bytes(
      {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 'Q', 'e', 'l', 't', 'Q', 'e', 'l', '4'});
  EXPECT_EQ(ClassIdWordOrder(kClassWord1, kClassWord2, kClassWord3, kClassWord4), word);
  EXPECT_EQ(ClassIdGuidOrder(kClassWord1, kClassWord2, kClassWord3, kClassWord4), guid);
  // Linux uses the word order, and agrees with the binary interface's own declaration.
  EXPECT_EQ(ClassIdPlatformOrder(kClassWord1, kClassWord2, kClassWord3, kClassWord4), word);
  const vst3::Uid abi = vst3::Uid::FromWords(kClassWord1, kClassWord2, kClassWord3, kClassWord4);
  EXPECT_EQ(std::memcmp(abi.bytes, word.data(), 16), 0);
}

TEST(Factory, InformationOfFactoryAndClass) {
  const vst3::PFactoryInfo f = tressel::Vst3FactoryInfo();
  EXPECT_STREQ(f.vendor, "orvanta.example");
  EXPECT_STREQ(f.url, "https://orvanta.example");
  EXPECT_STREQ(f.email, "support@orvanta.example");
  EXPECT_EQ(f.flags, 16);

  const vst3::PClassInfo2 c = tressel::Vst3ClassInfo();
  const ClassIdBytes word = Bytes(
      {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E, 'Q', 'e', 'l', 't', 'Q', 'e', 'l', '4'});
  EXPECT_EQ(std::memcmp(c.cid, word.data(), 16), 0);
  EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(c.category, "Audio Module Class");
  EXPECT_STREQ(c.name, "Orvanta Tressel");
  EXPECT_EQ(c.classFlags, 2u);
  EXPECT_STREQ(c.subCategories, "Fx");
  EXPECT_STREQ(c.vendor, "");
  EXPECT_STREQ(c.version, "1.5.2");
  EXPECT_STREQ(c.sdkVersion, "VST 3.6.10");
}

class CreationTest : public PlatformFixture {
protected:
  void TearDown() override {
    tressel::SetConstructionFaultForTesting(-1);
    PlatformFixture::TearDown();
  }
};

TEST_F(CreationTest, CreateYieldsIndependentInstancesAndIgnoresItsContext) {
  int context = 0;
  vst3::FUnknown* a = tressel::CreateVst3Instance(nullptr);
  vst3::FUnknown* b = tressel::CreateVst3Instance(&context);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  void* component = nullptr;
  ASSERT_EQ(
      a->queryInterface(reinterpret_cast<const char*>(vst3::kIComponentIid.bytes), &component),
      vst3::kResultOk);
  static_cast<vst3::IComponent*>(component)->release();
  a->release();
  b->release();
}

// A construction that fails anywhere while the editor is built (a failed allocation) reaches
// no host: the create functions answer null, nothing stays allocated (the sanitizer build's
// leak check sees to that), and the creation lock is free again for another thread.
TEST_F(CreationTest, FailedConstructionYieldsNothingAndReleasesTheLock) {
  for (int at : {0, 1, 14, 26, 29, 37}) {
    SCOPED_TRACE(at);
    tressel::SetConstructionFaultForTesting(at);
    EXPECT_THROW(delete tressel::MakePlug(IPlugInstanceInfo{}), std::bad_alloc);
    EXPECT_EQ(tressel::TryMakePlug(IPlugInstanceInfo{}), nullptr);
    EXPECT_EQ(tressel::CreateVst3Instance(nullptr), nullptr);
  }
  tressel::SetConstructionFaultForTesting(-1);
  IPlugEffect* made = nullptr;
  std::thread other([&] { made = tressel::TryMakePlug(IPlugInstanceInfo{}); });
  other.join();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGUI()->GetNControls(), 38);
  made->GetVST3Unknown()->release();
}

// Through the factory the failure is a failure result with no object.
TEST_F(CreationTest, FactoryReportsAFailedConstruction) {
  vst3::IPluginFactory* f = tressel::ObtainVst3Factory();
  ASSERT_NE(f, nullptr);
  const vst3::PClassInfo2 c = tressel::Vst3ClassInfo();
  tressel::SetConstructionFaultForTesting(20);
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_NE(f->createInstance(reinterpret_cast<const char*>(c.cid),
                              reinterpret_cast<const char*>(vst3::kIAudioProcessorIid.bytes), &obj),
            vst3::kResultOk);
  EXPECT_EQ(obj, nullptr);
  tressel::SetConstructionFaultForTesting(-1);
  ASSERT_EQ(f->createInstance(reinterpret_cast<const char*>(c.cid),
                              reinterpret_cast<const char*>(vst3::kIAudioProcessorIid.bytes), &obj),
            vst3::kResultOk);
  ASSERT_NE(obj, nullptr);
  static_cast<vst3::IAudioProcessor*>(obj)->release();
  f->release();
}

} // namespace
