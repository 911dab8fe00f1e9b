/*
 * Builds a plug-in inside the test program, takes its component and controller interfaces, and
 * drives its editor and audio callback directly. SetUp installs the platform before constructing
 * the plug-in, and TearDown removes it after the last reference is gone. The handler's call list
 * is the shared log: gLog points at it too, and Take empties it.
 */
#include "tests/support/Vst3Fixture.h"

using namespace vst3;

void Vst3EditorTest::SetUp() {
  IPlatform::SetCurrent(&platform);
  plug = new IPlugEffect(IPlugInstanceInfo{});
  FUnknown* unk = plug->GetVST3Unknown(); // carries the creation reference
  void* p = nullptr;
  ASSERT_EQ(unk->queryInterface(vst3::kIComponentIid.data(), &p), kResultOk);
  component = static_cast<IComponent*>(p);
  ASSERT_EQ(unk->queryInterface(vst3::kIEditControllerIid.data(), &p), kResultOk);
  controller = static_cast<IEditController*>(p);
  // The two queried interfaces now keep the plug-in alive.
  unk->release();
  ASSERT_EQ(component->initialize(&context), kResultOk);
  ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
  ASSERT_NE(Gui(), nullptr);
  editortest::gLog = &handler.mCalls;
  // Drops what the setup logged, so a test starts empty.
  handler.mCalls.clear();
}

void Vst3EditorTest::TearDown() {
  editortest::gLog = nullptr;
  editortest::gOnDispatch = nullptr;
  // A failed assertion in SetUp still leads here, so either pointer may be null.
  if (controller) {
    controller->setComponentHandler(nullptr);
    controller->release();
  }
  if (component) {
    component->terminate();
    component->release(); // the last reference: the plug-in is destroyed
  }
  IPlatform::SetCurrent(nullptr);
}

std::vector<std::string> Vst3EditorTest::Take() {
  std::vector<std::string> calls;
  calls.swap(handler.mCalls);
  // The menu records of the context menu live in the handler itself.
  return calls;
}

void Vst3EditorTest::Press(int x, int y, IMouseMod mod) {
  Gui()->OnMouseDown(x, y, &mod);
}
void Vst3EditorTest::Release(int x, int y, IMouseMod mod) {
  Gui()->OnMouseUp(x, y, &mod);
}

void Vst3EditorTest::PlayBlock(double level) {
  constexpr int kFrames = 32;
  double inL[kFrames], inR[kFrames], outL[kFrames], outR[kFrames];
  for (int i = 0; i < kFrames; ++i)
    inL[i] = inR[i] = level;
  double* in[] = {inL, inR};
  double* out[] = {outL, outR};
  WDL_MutexLock lock(plug->GetMutex());
  plug->ProcessDoubleReplacing(in, out, kFrames);
}
