// IPlugVST3 linked directly: the editor-side paths a host reaches only through an open editor
// (edits reported to the component handler, right-button presses and the host's context menu),
// and the base hooks the wrapper drives (Reset, OnParamChange).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Factory.h"
#include "framework/vst3/Vst3Strings.h"
#include "tests/support/Vst3ModuleHost.h"
#include "tests/testplug/TestPlug.h"
#include "tests/vst3/TestPlugIdentity.h"

using namespace vst3;
using namespace vst3test;

namespace {

using Plug = testplug::TestPlug<IPlugVST3>;

// A fresh instance with the interfaces a host would hold; released at the end.
class WrapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    plug = new Plug(IPlugInstanceInfo{});
    ASSERT_TRUE(inst.Adopt(plug->GetVST3Unknown()));
    component = inst.component;
    controller = inst.controller;
    processor = inst.processor;
    ASSERT_EQ(component->initialize(&context), kResultOk);
  }
  void TearDown() override {
    component->terminate();
    inst.Release(); // the last reference: the plug-in is destroyed
  }
  IGraphics* Gui() { return plug->GetGUI(); }

  HostContext context;
  Plug* plug = nullptr;
  Instance inst;
  IComponent* component = nullptr;
  IEditController* controller = nullptr;
  IAudioProcessor* processor = nullptr;
};

// A plug-in whose state and audio calls throw once mThrow is set.
class ThrowingPlug : public Plug {
public:
  using Plug::Plug;
  bool SerializeState(ByteChunk* chunk) override {
    return mThrow ? throw std::runtime_error("state") : Plug::SerializeState(chunk);
  }
  int CheckState(const ByteChunk* chunk, int start) const override {
    return mThrow ? throw std::runtime_error("state") : Plug::CheckState(chunk, start);
  }
  int UnserializeState(ByteChunk* chunk, int start) override {
    return mThrow ? throw std::runtime_error("state") : Plug::UnserializeState(chunk, start);
  }
  void ProcessDoubleReplacing(double** in, double** out, int frames) override {
    if (mThrow) throw std::runtime_error("audio");
    Plug::ProcessDoubleReplacing(in, out, frames);
  }
  bool mThrow = false;
};

// An exception of the plug-in never reaches the host (the 32-bit Windows build could not unwind
// through the host's frames): each call answers with a failure code instead.
TEST(Vst3Wrapper, ExceptionsOfThePlugInNeverReachTheHost) {
  HostContext context;
  Instance inst;
  auto* plug = new ThrowingPlug(IPlugInstanceInfo{});
  ASSERT_TRUE(inst.Adopt(plug->GetVST3Unknown()));
  ASSERT_TRUE(StartInstance(inst, &context, 48000.0, 64, kSample32));
  plug->mThrow = true;
  MemoryStream saved;
  EXPECT_EQ(inst.component->getState(&saved), kInternalError);
  EXPECT_EQ(inst.controller->getState(&saved), kInternalError);
  MemoryStream restored(std::vector<uint8_t>(4096, 0));
  EXPECT_EQ(inst.component->setState(&restored), kInternalError);
  std::vector<float> l(64), r(64);
  float* io[2] = {l.data(), r.data()};
  EXPECT_EQ(Process<float>(inst.processor, io, 2, io, 2, 64), kInternalError);
  plug->mThrow = false;
  StopInstance(inst);
  inst.Release();
}

TEST_F(WrapperTest, EditorEditsReachTheComponentHandlerInOrder) {
  ComponentHandler handler;
  ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
  IMouseMod left(true);
  const int x = testplug::kBoundControlRect.L + 5, y = testplug::kBoundControlRect.T + 5;
  Gui()->OnMouseDown(x, y, &left);
  Gui()->OnMouseUp(x, y, &left);
  const std::vector<std::string> expected = {"begin 0", "perform 0 0.2500", "end 0"};
  EXPECT_EQ(handler.mCalls, expected);
  EXPECT_EQ(plug->mBoundControl->mPresses, 1);
  EXPECT_DOUBLE_EQ(controller->getParamNormalized(0), testplug::kPressValue);

  // The base's hooks check their index; without a handler nothing is called.
  handler.mCalls.clear();
  plug->BeginInformHostOfParamChange(-1);
  plug->InformHostOfParamChange(testplug::kNumParams, 0.5);
  plug->EndInformHostOfParamChange(1 << 20);
  plug->InformHostOfParamChange(1, std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(handler.mCalls.empty());
  plug->InformHostOfParamChange(1, 7.0);
  EXPECT_EQ(handler.mCalls, std::vector<std::string>{"perform 1 1.0000"});
  ASSERT_EQ(controller->setComponentHandler(nullptr), kResultOk);
  EXPECT_EQ(handler.Refs(), 0);
  plug->SetParameterFromGUI(0, 0.5); // no handler: nothing to call, no crash
  EXPECT_DOUBLE_EQ(controller->getParamNormalized(0), 0.5);
}

TEST_F(WrapperTest, RightButtonOverABoundControlOpensTheHostMenu) {
  ComponentHandler handler(/*offerMenus=*/true);
  ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
  IMouseMod right(false, true);
  const int x = testplug::kBoundControlRect.L + 7, y = testplug::kBoundControlRect.T + 3;
  Gui()->OnMouseDown(x, y, &right);
  Gui()->OnMouseUp(x, y, &right);
  EXPECT_EQ(handler.mMenu.mPopups, 1);
  EXPECT_EQ(handler.mMenu.mX, x);
  EXPECT_EQ(handler.mMenu.mY, y);
  EXPECT_EQ(handler.mMenuParams, std::vector<ParamID>{0});
  EXPECT_EQ(plug->mBoundControl->mPresses, 0); // the control never saw the press
  EXPECT_EQ(handler.mMenu.Refs(), 0);          // the menu was released
  EXPECT_EQ(handler.Refs(), 1);                // only the controller's reference is left
  for (const std::string& call : handler.mCalls)
    EXPECT_EQ(call.rfind("perform", 0), std::string::npos);

  // A control bound to no parameter gets the right-button press itself.
  const int ux = testplug::kUnboundControlRect.L + 2, uy = testplug::kUnboundControlRect.T + 2;
  Gui()->OnMouseDown(ux, uy, &right);
  Gui()->OnMouseUp(ux, uy, &right);
  EXPECT_EQ(plug->mUnboundControl->mPresses, 1);
  EXPECT_EQ(handler.mMenu.mPopups, 1);
  controller->setComponentHandler(nullptr);
}

// In this build a right-button press on a bound control belongs to the host also when it shows
// no menu: the control never sees it and no edit is begun.
TEST_F(WrapperTest, RightPressOnABoundControlNeverReachesItMenuOrNot) {
  struct Case {
    const char* what;
    bool handler, offerMenus, giveMenu;
  } cases[] = {
      {"no handler", false, false, false},
      {"handler without menus", true, false, false},
      {"handler whose menu is null", true, true, false},
      {"handler with a menu", true, true, true},
  };
  IMouseMod right(false, true), left(true);
  const int x = testplug::kBoundControlRect.L + 1, y = testplug::kBoundControlRect.T + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComponentHandler handler(c.offerMenus);
    handler.mGiveMenu = c.giveMenu;
    if (c.handler) controller->setComponentHandler(&handler);
    EXPECT_TRUE(plug->PopupHostContextMenuForParam(0, x, y));
    const int popups = handler.mMenu.mPopups;
    handler.mCalls.clear();
    Gui()->OnMouseDown(x, y, &right);
    Gui()->OnMouseDrag(x + 5, y + 5, &right);
    Gui()->OnMouseUp(x + 5, y + 5, &right);
    EXPECT_EQ(plug->mBoundControl->mPresses, 0);
    EXPECT_EQ(handler.mMenu.mPopups, popups + (c.giveMenu ? 1 : 0));
    EXPECT_TRUE(handler.mCalls.empty()); // no edit begun, performed or ended
    controller->setComponentHandler(nullptr);
    EXPECT_EQ(handler.Refs(), 0);
  }
  // The left button still reaches the control, and an unbound control gets the right button.
  Gui()->OnMouseDown(x, y, &left);
  Gui()->OnMouseUp(x, y, &left);
  EXPECT_EQ(plug->mBoundControl->mPresses, 1);
  const int ux = testplug::kUnboundControlRect.L + 2, uy = testplug::kUnboundControlRect.T + 2;
  Gui()->OnMouseDown(ux, uy, &right);
  Gui()->OnMouseUp(ux, uy, &right);
  EXPECT_EQ(plug->mUnboundControl->mPresses, 1);

  ComponentHandler handler(true);
  controller->setComponentHandler(&handler);
  for (int bad : {-1, testplug::kNumParams, 1 << 30})
    EXPECT_FALSE(plug->PopupHostContextMenuForParam(bad, 0, 0)) << bad;
  EXPECT_TRUE(handler.mMenuParams.empty());
  controller->setComponentHandler(nullptr);
}

TEST_F(WrapperTest, SetupProcessingStoresRateAndBlockSizeThenResets) {
  const int resetsBefore = plug->mResetCount;
  ProcessSetup setup{kRealtime, kSample64, 333, 96000.0};
  ASSERT_EQ(processor->setupProcessing(&setup), kResultOk);
  EXPECT_EQ(plug->mResetCount, resetsBefore + 1);
  EXPECT_DOUBLE_EQ(plug->mResetRate, 96000.0);
  EXPECT_DOUBLE_EQ(plug->GetSampleRate(), 96000.0);
  EXPECT_EQ(plug->GetBlockSize(), 333);
}

TEST_F(WrapperTest, HostChangesReachOnParamChangeNotTheState) {
  const int before = plug->mParamChanges;
  ParamChanges changes;
  changes.Add(0, 0.1);
  changes.Add(3, 0.9);
  ProcessData flush{};
  flush.inputParameterChanges = &changes;
  ASSERT_EQ(processor->process(&flush), kResultOk);
  EXPECT_EQ(plug->mParamChanges, before + 2);
  EXPECT_DOUBLE_EQ(plug->mGain, 1.0);
  // The control bound to parameter 0 follows the host's value.
  EXPECT_DOUBLE_EQ(plug->mBoundControl->GetValue(), 0.1);
}

TEST_F(WrapperTest, InitializeRestoresPresetZero) {
  component->terminate();
  const int reads = plug->mStateReads;
  const int restores = plug->mPresetRestores;
  ASSERT_EQ(component->initialize(&context), kResultOk);
  EXPECT_EQ(plug->mStateReads, reads + 1);
  EXPECT_EQ(plug->mPresetRestores, restores + 1);
}

} // namespace

namespace {

// A handler whose calls wait until the audio thread has run two more blocks, the way a host
// that synchronises with its audio thread behaves. If the wrapper called it while holding the
// plug-in lock, the audio thread could not run and the wait would time out.
class WaitingHandler final : public HostObject<IComponentHandler> {
public:
  explicit WaitingHandler(std::atomic<int>& blocks) : mBlocks(blocks) {}
  tresult VST3_API queryInterface(const TUID iid, void** obj) override {
    if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIComponentHandlerIid)) {
      addRef();
      *obj = this;
      return kResultOk;
    }
    return kNoInterface;
  }
  tresult VST3_API beginEdit(ParamID) override { return Wait(); }
  tresult VST3_API performEdit(ParamID, ParamValue) override { return Wait(); }
  tresult VST3_API endEdit(ParamID) override { return Wait(); }
  tresult VST3_API restartComponent(int32) override { return kResultOk; }
  std::atomic<int> mTimeouts{0};
  std::atomic<int> mCalls{0};

private:
  tresult Wait() {
    ++mCalls;
    const int target = mBlocks.load() + 2;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mBlocks.load() < target) {
      if (std::chrono::steady_clock::now() > until) {
        ++mTimeouts;
        break;
      }
      std::this_thread::yield();
    }
    return kResultOk;
  }
  std::atomic<int>& mBlocks;
};

TEST_F(WrapperTest, HostIsNeverCalledWhileTheAudioThreadIsLockedOut) {
  std::atomic<int> blocks{0};
  std::atomic<bool> stop{false};
  WaitingHandler handler(blocks);
  ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
  std::thread audio([&] {
    float l[32] = {}, r[32] = {};
    float* ch[2] = {l, r};
    ParamChanges changes;
    changes.Add(1, 0.5);
    while (!stop.load()) {
      Process<float>(processor, ch, 2, ch, 2, 32, &changes);
      ++blocks;
    }
  });
  IMouseMod left(true);
  const int x = testplug::kBoundControlRect.L + 5, y = testplug::kBoundControlRect.T + 5;
  for (int i = 0; i < 5; ++i) {
    Gui()->OnMouseDown(x, y, &left);
    Gui()->OnMouseUp(x, y, &left);
    plug->SetParameterFromGUI(0, 0.1 * i);
  }
  stop.store(true);
  audio.join();
  EXPECT_EQ(handler.mCalls.load(), 20);
  EXPECT_EQ(handler.mTimeouts.load(), 0);
  controller->setComponentHandler(nullptr);
}

// The factory linked directly: instances it could not hand out are destroyed at once, and
// overlapping first requests share one factory.
FUnknown* CreatePlug(void*) {
  return (new Plug(IPlugInstanceInfo{}))->GetVST3Unknown();
}
void RegisterPlug(PluginFactory& f) {
  PClassInfo2 info{};
  std::memcpy(info.cid, testplug::ClassId().bytes, 16);
  CopyText8(info.category, sizeof(info.category), kVstAudioEffectClass);
  f.registerClass(info, &CreatePlug, nullptr);
}

TEST(Vst3Factory, InstanceWithoutTheWantedInterfaceIsDestroyed) {
  const int live = Plug::sLiveInstances.load();
  IPluginFactory* f = PluginFactory::Obtain(PFactoryInfo{}, &RegisterPlug);
  ASSERT_NE(f, nullptr);
  const Uid connectionPoint = Uid::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  void* obj = nullptr;
  EXPECT_EQ(f->createInstance(testplug::ClassId().data(), connectionPoint.data(), &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(Plug::sLiveInstances.load(), live);
  ASSERT_EQ(f->createInstance(testplug::ClassId().data(), kIEditControllerIid.data(), &obj),
            kResultOk);
  EXPECT_EQ(Plug::sLiveInstances.load(), live + 1);
  static_cast<FUnknown*>(obj)->release();
  EXPECT_EQ(Plug::sLiveInstances.load(), live);
  f->release();
  EXPECT_FALSE(PluginFactory::Exists());
}

TEST(Vst3Factory, OverlappingFirstRequestsShareOneFactory) {
  constexpr int kThreads = 8;
  IPluginFactory* got[kThreads] = {};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      while (!go.load())
        std::this_thread::yield();
      got[i] = PluginFactory::Obtain(PFactoryInfo{}, &RegisterPlug);
    });
  go.store(true);
  for (auto& t : threads)
    t.join();
  for (int i = 0; i < kThreads; ++i)
    EXPECT_EQ(got[i], got[0]);
  EXPECT_EQ(got[0]->countClasses(), 1);
  for (int i = 0; i < kThreads; ++i)
    got[i]->release();
  EXPECT_FALSE(PluginFactory::Exists());
}

} // namespace
