// Instance creation for the VST 2 module, in process: the record a host receives, and a failed
// construction that must come back as null.
#include "core/IPlugEffect.h"
#include "core/TestHooks.h"
#include "core/module/Vst2PlugFactory.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "tests/core/CoreTestSupport.h"

namespace {

// Every test here creates real plug-in records, so the fixture restores whatever state a test that
// ended early could leave behind.
class Vst2EntryTest : public coretest::PlatformFixture {
protected:
  void TearDown() override {
    // A failed ASSERT leaves a test at once, possibly with a fault still armed. Disarming here,
    // before the base teardown, keeps it from failing creations in the next test.
    tressel::SetConstructionFaultForTesting(-1);
    PlatformFixture::TearDown();
  }
  static void Close(vst2::Effect* e) { e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f); }
};

TEST_F(Vst2EntryTest, RecordCarriesTheIdentityAndOneProgram) {
  vst2::Effect* e = tressel::CreateVst2Effect(nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, vst2::kEffectMagic);
  EXPECT_EQ(e->uniqueID, 0x51656C34);
  EXPECT_EQ(e->version, 10502);
  EXPECT_EQ(e->numParams, 34);
  EXPECT_EQ(e->numPrograms, 1);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_TRUE(e->flags & vst2::kFlagHasEditor);
  // The record's object pointer is read back as IPlugVST first. The second cast then lets the
  // compiler adjust the address if the two class parts differ.
  IPlugEffect* plug = static_cast<IPlugEffect*>(static_cast<IPlugVST*>(e->object));
  ASSERT_EQ(plug->NPresets(), 1);
  EXPECT_STREQ(plug->GetPresetName(0), "-");
  vst2::Effect* other = tressel::CreateVst2Effect(nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, e);
  Close(other);
  Close(e);
}

TEST_F(Vst2EntryTest, FailedConstructionReturnsNull) {
  for (int at : {0, 18, 37}) {
    tressel::SetConstructionFaultForTesting(at);
    EXPECT_EQ(tressel::CreateVst2Effect(nullptr), nullptr) << at;
  }
  // Once disarmed, creation must work again, so the failed attempts may leave nothing that blocks
  // a later one.
  tressel::SetConstructionFaultForTesting(-1);
  vst2::Effect* e = tressel::CreateVst2Effect(nullptr);
  ASSERT_NE(e, nullptr);
  Close(e);
}

} // namespace
