// The VST 2 wrapper linked directly, for the paths a host cannot reach without an editor window:
// editor-side parameter gestures reaching the host, the lock being free while the host is
// called, the editor rectangle of an attached surface, Reset callers, the entry's last steps and
// records that are not the wrapper's own.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/igraphics/IGraphics.h"
#include "framework/vst2/IPlugVST.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "tests/testplug/TestPlug.h"
#include "tests/vst2/GuardedBuffers.h"

namespace {

using Plug = testplug::TestPlug<IPlugVST>;

struct Call {
  vst2::Int32 opcode, index;
  float opt;
};

// A host that records calls and, on every automation call, checks from another thread that the
// audio path is not blocked by a lock the plug-in holds while calling it.
struct RecordingHost {
  std::mutex mutex;
  std::vector<Call> calls;
  bool checkAudioWhileCalled = false;
  int audioBlocked = 0;
  std::vector<std::thread> late; // audio threads that did not finish in time

  static RecordingHost* sCurrent;

  static vst2::IntPtr Callback(vst2::Effect* e, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr,
                               void*, float opt) {
    RecordingHost* host = sCurrent;
    if (!host) return 0;
    {
      std::lock_guard<std::mutex> lock(host->mutex);
      host->calls.push_back({opcode, index, opt});
    }
    if (host->checkAudioWhileCalled && e) host->ProcessFromAnotherThread(e);
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
  }

  void ProcessFromAnotherThread(vst2::Effect* e) {
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto done = std::make_shared<bool>(false);
    std::thread audio([e, state, done] {
      vst2test::GuardedBuffers<float> in(2, 32), out(2, 32);
      e->processReplacing(e, in.Channels(), out.Channels(), 32);
      std::lock_guard<std::mutex> lock(state->first);
      *done = true;
      state->second.notify_all();
    });
    std::unique_lock<std::mutex> lock(state->first);
    // Generous: only a plug-in that holds its lock across the call makes this wait run out.
    const bool finished =
        state->second.wait_for(lock, std::chrono::seconds(20), [&] { return *done; });
    lock.unlock();
    if (finished) {
      audio.join();
    } else {
      ++audioBlocked;
      late.push_back(std::move(audio));
    }
  }

  ~RecordingHost() {
    for (auto& t : late)
      t.join();
  }
};
RecordingHost* RecordingHost::sCurrent = nullptr;

class Vst2Wrapper : public ::testing::Test {
protected:
  void SetUp() override {
    RecordingHost::sCurrent = &host;
    IPlugInstanceInfo info;
    info.mVSTHostCallback = &RecordingHost::Callback;
    plug = new Plug(info);
    e = plug->PrepareForHost();
  }
  void TearDown() override {
    if (e) e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
    RecordingHost::sCurrent = nullptr;
  }
  vst2::IntPtr Dispatch(vst2::Int32 op, vst2::Int32 index = 0, vst2::IntPtr value = 0,
                        void* ptr = nullptr, float opt = 0.0f) {
    return e->dispatcher(e, op, index, value, ptr, opt);
  }
  RecordingHost host;
  Plug* plug = nullptr;
  vst2::Effect* e = nullptr;
};

} // namespace

TEST_F(Vst2Wrapper, EditorGestureReachesTheHostInOrder) {
  host.checkAudioWhileCalled = true;
  plug->BeginInformHostOfParamChange(0);
  plug->SetParameterFromGUI(0, 0.25);
  plug->SetParameterFromGUI(0, 2.0); // stored clamped, reported clamped
  plug->EndInformHostOfParamChange(0);
  ASSERT_EQ(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0].opcode, vst2::audioMasterBeginEdit);
  EXPECT_EQ(host.calls[0].index, 0);
  EXPECT_EQ(host.calls[1].opcode, vst2::audioMasterAutomate);
  EXPECT_EQ(host.calls[1].index, 0);
  EXPECT_FLOAT_EQ(host.calls[1].opt, 0.25f);
  EXPECT_EQ(host.calls[2].opcode, vst2::audioMasterAutomate);
  EXPECT_FLOAT_EQ(host.calls[2].opt, 1.0f);
  EXPECT_EQ(host.calls[3].opcode, vst2::audioMasterEndEdit);
  EXPECT_EQ(host.calls[3].index, 0);
  EXPECT_EQ(host.audioBlocked, 0) << "the host was called with the plug-in lock held";
  EXPECT_FLOAT_EQ(e->getParameter(e, 0), 1.0f);
}

TEST_F(Vst2Wrapper, BadGesturesAreNotForwarded) {
  plug->BeginInformHostOfParamChange(-1);
  plug->BeginInformHostOfParamChange(testplug::kNumParams);
  plug->InformHostOfParamChange(testplug::kNumParams, 0.5);
  plug->InformHostOfParamChange(0, std::nan(""));
  plug->InformHostOfParamChange(0, INFINITY);
  plug->EndInformHostOfParamChange(1000);
  EXPECT_TRUE(host.calls.empty());
  // Host automation is stored but never echoed back to the host.
  e->setParameter(e, 1, 1.0f);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Vst2Wrapper, HostAutomationReachesTheParameterNotTheSound) {
  vst2test::GuardedBuffers<double> in(2, 64), before(2, 64), after(2, 64);
  in.FillPattern(1);
  e->processDoubleReplacing(e, in.Channels(), before.Channels(), 64);
  const int changesBefore = plug->mParamChanges;
  for (int i = 0; i < testplug::kNumParams; ++i)
    e->setParameter(e, i, 0.0f);
  EXPECT_EQ(plug->mParamChanges, changesBefore + testplug::kNumParams);
  e->processDoubleReplacing(e, in.Channels(), after.Channels(), 64);
  EXPECT_EQ(before.Snapshot(), after.Snapshot());
  // The callback scribbles over its inputs: the host's stay as they were.
  for (int i = 0; i < 64; ++i)
    EXPECT_NE(in[0][i], Plug::kScribble);
}

TEST_F(Vst2Wrapper, ResetCallers) {
  struct Case {
    vst2::Int32 opcode;
    vst2::IntPtr value;
    float opt;
    bool resets;
    double rateAfter;
  };
  const Case cases[] = {
      {vst2::effSetSampleRate, 0, 48000.0f, true, 48000.0},
      {vst2::effSetSampleRate, 0, 0.0f, false, 48000.0},
      {vst2::effSetSampleRate, 0, NAN, false, 48000.0},
      {vst2::effSetSampleRate, 0, -96000.0f, false, 48000.0},
      {vst2::effSetBlockSize, 256, 0.0f, true, 48000.0},
      {vst2::effSetBlockSize, 0, 0.0f, false, 48000.0},
      {vst2::effSetBlockSize, static_cast<vst2::IntPtr>(1) << 40, 0.0f, false, 48000.0},
      {vst2::effMainsChanged, 1, 0.0f, false, 48000.0},
      {vst2::effMainsChanged, 0, 0.0f, true, 48000.0},
      {vst2::effMainsChanged, 0, 0.0f, true, 48000.0}, // off again, without an on between
      {vst2::effSetBlockSizeAndSampleRate, 512, 96000.0f, true, 96000.0},
      {vst2::effStartProcess, 0, 0.0f, false, 96000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "opcode " << c.opcode << " value " << c.value << " opt " << c.opt);
    const int before = plug->mResetCount;
    Dispatch(c.opcode, 0, c.value, nullptr, c.opt);
    EXPECT_EQ(plug->mResetCount > before, c.resets);
    EXPECT_EQ(plug->GetSampleRate(), c.rateAfter);
    if (c.resets) {
      EXPECT_EQ(plug->mResetRate, c.rateAfter);
    }
  }
  EXPECT_EQ(plug->GetBlockSize(), 512);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Vst2Wrapper, SurfaceAnnouncesItsEditorAndOpensNoWindowWithoutParent) {
  EXPECT_NE(e->flags & vst2::kFlagHasEditor, 0);
  vst2::Rect* rect = nullptr;
  ASSERT_NE(Dispatch(vst2::effEditGetRect, 0, 0, &rect), 0);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->right, testplug::kEditorWidth);
  EXPECT_EQ(rect->bottom, testplug::kEditorHeight);
  // No window where the host's window does not exist (no display here, or no such window on
  // it): open answers no; close is harmless.
  EXPECT_EQ(Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(0x42)), 0);
  EXPECT_EQ(Dispatch(vst2::effEditClose), 0);
  EXPECT_TRUE(host.calls.empty());

  // A plug-in without a surface has no editor; one attached later announces its size.
  auto* bare = new IPlugVST(IPlugInstanceInfo{}, 1, "1-1 2-2", 1, "E", "", "M", 0x00010502,
                            0x51656C34, 0x51656C74, 0, false, true, false);
  vst2::Effect* be = bare->PrepareForHost();
  EXPECT_EQ(be->flags & vst2::kFlagHasEditor, 0);
  rect = nullptr;
  EXPECT_EQ(be->dispatcher(be, vst2::effEditGetRect, 0, 0, &rect, 0.0f), 0);
  EXPECT_EQ(rect, nullptr);
  bare->AttachGraphics(new IGraphics(bare, 730, 609));
  EXPECT_NE(be->flags & vst2::kFlagHasEditor, 0);
  ASSERT_NE(be->dispatcher(be, vst2::effEditGetRect, 0, 0, &rect, 0.0f), 0);
  EXPECT_EQ(rect->right, 730);
  EXPECT_EQ(rect->bottom, 609);
  be->dispatcher(be, vst2::effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(Vst2Wrapper, EveryPressReachesTheControl) {
  // VST 2 offers no host context menu: a right-button press over a bound control is the
  // control's, and the change goes to the host as one gesture.
  host.checkAudioWhileCalled = true;
  IGraphics* gui = plug->GetGUI();
  ASSERT_NE(gui, nullptr);
  const IRECT r = testplug::kBoundControlRect;
  const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right button" : "left button");
    host.calls.clear();
    const int presses = plug->mBoundControl->mPresses;
    IMouseMod mod(!right, right);
    gui->OnMouseDown(x, y, &mod);
    gui->OnMouseUp(x, y, &mod);
    EXPECT_EQ(plug->mBoundControl->mPresses, presses + 1);
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].opcode, vst2::audioMasterBeginEdit);
    EXPECT_EQ(host.calls[1].opcode, vst2::audioMasterAutomate);
    EXPECT_FLOAT_EQ(host.calls[1].opt, static_cast<float>(testplug::kPressValue));
    EXPECT_EQ(host.calls[2].opcode, vst2::audioMasterEndEdit);
    for (const Call& c : host.calls)
      EXPECT_EQ(c.index, 0);
  }
  EXPECT_EQ(host.audioBlocked, 0) << "the host was called with the plug-in lock held";
  EXPECT_FLOAT_EQ(e->getParameter(e, 0), static_cast<float>(testplug::kPressValue));
}

TEST_F(Vst2Wrapper, ForeignRecordsAreNotServed) {
  vst2::Effect copy = *e; // same object pointer, but not the object's own record
  EXPECT_EQ(copy.dispatcher(&copy, vst2::effGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
  copy.setParameter(&copy, 0, 0.0f);
  EXPECT_EQ(copy.getParameter(&copy, 0), 0.0f);
  EXPECT_NE(e->getParameter(e, 0), 0.0f);
  vst2::Effect zeroed{};
  zeroed.magic = vst2::kEffectMagic;
  EXPECT_EQ(e->dispatcher(&zeroed, vst2::effGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
  EXPECT_EQ(e->dispatcher(nullptr, vst2::effGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
  e->processReplacing(nullptr, nullptr, nullptr, 16);
  EXPECT_EQ(Dispatch(vst2::effGetVendorVersion), 10203);
}

TEST_F(Vst2Wrapper, CloseDestroysTheInstance) {
  const int live = Plug::sLiveInstances.load();
  Dispatch(vst2::effClose);
  e = nullptr;
  EXPECT_EQ(Plug::sLiveInstances.load(), live - 1);
}

TEST(Vst2WrapperEntry, EnsureDefaultPresetAndProgramCount) {
  struct Case {
    int presets;
    int programs;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.presets);
    auto* plug = new IPlugVST(IPlugInstanceInfo{}, 2, "1-1 2-2", c.presets, "E", "P", "M",
                              0x00010502, 0x51656C34, 0x51656C74, 0, false, true, false);
    vst2::Effect* e = plug->PrepareForHost();
    EXPECT_EQ(e->numPrograms, c.programs);
    EXPECT_EQ(e->version, 10502);
    EXPECT_EQ(e->uniqueID, 0x51656C34);
    for (int p = 0; p < c.presets; ++p) {
      char name[64] = {};
      EXPECT_EQ(e->dispatcher(e, vst2::effGetProgramNameIndexed, p, 0, name, 0.0f), 1);
      EXPECT_STREQ(name, "Empty");
      ASSERT_NE(plug->GetPreset(p), nullptr);
      EXPECT_TRUE(plug->GetPreset(p)->mInitialized);
    }
    // With no host callback every host-bound notification is dropped quietly.
    plug->BeginInformHostOfParamChange(0);
    plug->SetParameterFromGUI(0, 0.5);
    plug->EndInformHostOfParamChange(0);
    e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
  }
}
